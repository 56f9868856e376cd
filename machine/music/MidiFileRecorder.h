#pragma once
// A MIDI output that records the music into a Standard MIDI File: the session tees the
// player's output into one (session/RunSession.h). Between recordings it only follows
// the programs, the tempo and the General MIDI reset sent, so that a recording begun
// in the middle of the music opens with them.
//
// A recording starts at a given time of the music clock, or at the next note on; what
// was sent before that time is placed at its start. It ends with Finish, which sounds
// off every note still on. Every call may come from any thread.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "machine/music/StandardMidiFile.h"
#include "platform/MidiOutput.h"

class TMidiFileRecorder : public TMidiOutput {
public:
    static constexpr int kChannels = 16;

    // `microsPerQuarter`: the tempo until the first tempo change comes (the player's own
    // at its start).
    explicit TMidiFileRecorder(uint32_t microsPerQuarter) : mTempo(microsPerQuarter) {}

    // Starts a new recording, dropping one in progress: from `origin` (microseconds of
    // the music clock) on, or from the next note on when none is given.
    void Start(std::optional<int64_t> origin = std::nullopt);
    // True from Start to Finish.
    bool Recording() const;
    // True once the recording has begun: its origin given, or its first note come.
    bool Begun() const;
    // Ends the recording: the bytes of its file (one that holds no note when none came).
    std::string Finish();

    void NoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override;
    void NoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int64_t when) override;
    void ProgramChange(uint8_t channel, uint8_t program, int64_t when) override;
    void ControlChange(uint8_t channel, uint8_t control, uint8_t value, int64_t when) override;
    void SystemExclusive(const std::vector<uint8_t>& data, int64_t when) override;
    void TempoChange(uint32_t microsPerQuarter, int64_t when) override;

private:
    enum class State { Idle, Armed, Running };

    // The time of a message: a stamp of 0 means at once, the latest time seen.
    int64_t TimeOf(int64_t when);
    void BeginAt(int64_t origin);
    void Add(int64_t when, TScoreEvent event);
    void AddChannel(int64_t when, std::vector<uint8_t> bytes);

    mutable std::mutex mLock;
    State mState = State::Idle;
    int64_t mOrigin = 0;
    int64_t mLatest = 0;
    // What a recording opens with.
    std::array<int, kChannels> mPrograms = [] {
        std::array<int, kChannels> none{};
        none.fill(-1);
        return none;
    }();
    uint32_t mTempo;
    std::optional<std::vector<uint8_t>> mReset;  // the last General MIDI reset (exclusive body)
    std::vector<TScoreEvent> mEvents;
    std::map<std::pair<int, int>, int> mSounding;  // (channel, note) -> notes on not yet off
};
