/*
 * Builds a format-0 Standard MIDI File from timed events. Each event's microsecond time becomes a
 * tick count under the tempo in force and is written as a delta-time followed by its bytes in one
 * track. Each tempo event starts a new segment (its time and its tick), and later events are
 * measured from there. Finally the MThd header and the MTrk chunk length are placed before the
 * track.
 */
#include "machine/music/StandardMidiFile.h"

#include <algorithm>

namespace {

constexpr uint32_t kFileDefaultTempo = 500000;

void put_be(std::string& out, uint32_t value, int bytes)
{
    // Writes the most significant byte first: put_be(file, 6, 4) gives 00 00 00 06.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A variable-length quantity: seven bits a byte, the high bit set on all but the last.
void put_vlq(std::string& out, uint64_t value)
{
    // Ten groups of seven bits cover all 64 bits.
    char bytes[10];
    int count = 0;
    // The lowest group is built first without its high bit and the rest with it, and then all are
    // emitted in reverse. For 200 this gives 0x81 0x48.
    bytes[count++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) bytes[count++] = static_cast<char>(0x80 | (value & 0x7F));
    while (count > 0) out += bytes[--count];
}

}  // namespace

std::string standard_midi_file(const std::vector<TScoreEvent>& events)
{
    std::string track;
    uint32_t tempo = kFileDefaultTempo;
    int64_t tempoTime = 0;  // where the tempo took effect, in microseconds and in ticks
    int64_t tempoTick = 0;
    int64_t lastTick = 0;
    for (const TScoreEvent& event : events) {
        // At 500000 microseconds a quarter, an event at 1 second gives (1000000*4608 + 250000) /
        // 500000, so 9216 ticks. An event before the last tempo change is clamped to that change's
        // tick.
        const int64_t micros = std::max<int64_t>(event.Time - tempoTime, 0);
        // Rounded to the nearest tick, never before the event before it.
        const int64_t tick =
            std::max(tempoTick + (micros * kMidiFileDivision + tempo / 2) / static_cast<int64_t>(tempo), lastTick);
        // The max above keeps each delta at zero or more.
        put_vlq(track, static_cast<uint64_t>(tick - lastTick));
        lastTick = tick;
        switch (event.What) {
        case TScoreEvent::Kind::Channel: track.append(event.Bytes.begin(), event.Bytes.end()); break;
        case TScoreEvent::Kind::SystemExclusive:
            track += '\xF0';
            // The length counts the body plus the closing F7.
            put_vlq(track, event.Bytes.size() + 1);
            track.append(event.Bytes.begin(), event.Bytes.end());
            track += '\xF7';
            break;
        case TScoreEvent::Kind::Tempo:
            track += "\xFF\x51\x03";
            put_be(track, event.MicrosPerQuarter, 3);
            // A zero tempo falls back to the default, since it would divide by zero in the tick
            // formula.
            tempo = event.MicrosPerQuarter > 0 ? event.MicrosPerQuarter : kFileDefaultTempo;
            tempoTime = std::max(event.Time, tempoTime);
            tempoTick = tick;
            break;
        }
    }
    // The end-of-track meta event follows the last event with a delta of zero.
    put_vlq(track, 0);
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    put_be(file, 6, 4);
    put_be(file, 0, 2);  // format 0
    put_be(file, 1, 2);  // one track
    put_be(file, kMidiFileDivision, 2);
    file += "MTrk";
    put_be(file, static_cast<uint32_t>(track.size()), 4);
    return file + track;
}
