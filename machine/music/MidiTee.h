#pragma once
// A MIDI output that sends every message to two: the output the music plays through,
// which may be changed at any time and may be none, and a second one fixed for the
// tee's life (the session's MIDI file recorder). How many destinations the tee
// reaches is the first output's count alone: a file is no MIDI destination.

#include <atomic>

#include "platform/MidiOutput.h"

class TMidiTee : public TMidiOutput {
public:
    explicit TMidiTee(TMidiOutput& second) : mSecond(second) {}

    // Borrowed; null sends to the second output alone.
    void SetFirst(TMidiOutput* output) { mFirst.store(output, std::memory_order_release); }
    TMidiOutput* First() const { return mFirst.load(std::memory_order_acquire); }

    void NoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->NoteOn(channel, note, velocity, when);
        mSecond.NoteOn(channel, note, velocity, when);
    }
    void NoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->NoteOff(channel, note, velocity, when);
        mSecond.NoteOff(channel, note, velocity, when);
    }
    void ProgramChange(uint8_t channel, uint8_t program, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->ProgramChange(channel, program, when);
        mSecond.ProgramChange(channel, program, when);
    }
    void ControlChange(uint8_t channel, uint8_t control, uint8_t value, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->ControlChange(channel, control, value, when);
        mSecond.ControlChange(channel, control, value, when);
    }
    void SystemExclusive(const std::vector<uint8_t>& data, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->SystemExclusive(data, when);
        mSecond.SystemExclusive(data, when);
    }
    void TempoChange(uint32_t microsPerQuarter, int64_t when) override
    {
        if (TMidiOutput* first = First()) first->TempoChange(microsPerQuarter, when);
        mSecond.TempoChange(microsPerQuarter, when);
    }
    int32_t Connections() const override
    {
        const TMidiOutput* first = First();
        return first != nullptr ? first->Connections() : 0;
    }

private:
    std::atomic<TMidiOutput*> mFirst{nullptr};
    TMidiOutput& mSecond;
};
