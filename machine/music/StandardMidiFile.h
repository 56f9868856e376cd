#pragma once
// The bytes of a Standard MIDI File of format 0: one track holding every channel, its
// times in ticks of kMidiFileDivision to the quarter note, placed by the tempo changes
// among the events.

#include <cstdint>
#include <string>
#include <vector>

// The music player's own resolution, so that a note of the player lands on a whole tick.
inline constexpr uint16_t kMidiFileDivision = 4608;

struct TScoreEvent {
    enum class Kind { Channel, SystemExclusive, Tempo };

    int64_t Time = 0;  // microseconds from the start of the file
    Kind What = Kind::Channel;
    // A channel message with its status byte; the body of an exclusive message without
    // F0 and F7; for a tempo, empty.
    std::vector<uint8_t> Bytes;
    uint32_t MicrosPerQuarter = 0;  // a tempo's
};

// The file of `events`, which come in the order of their times (equal times keep their
// order). Before the first tempo change the tempo is 500000 microseconds a quarter.
std::string standard_midi_file(const std::vector<TScoreEvent>& events);
