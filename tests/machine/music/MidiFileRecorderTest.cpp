// The music recorded as a Standard MIDI File: the file's bytes (header, variable-length
// times, tempo, exclusive messages), and what a recording opens and closes with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/music/MidiFileRecorder.h"
#include "machine/music/StandardMidiFile.h"

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values) text += static_cast<char>(value);
    return text;
}

// The track's events, after the 22 bytes of the header and the track's own.
std::string track_of(const std::string& file)
{
    return file.substr(22);
}

TScoreEvent channel(int64_t time, std::vector<uint8_t> message)
{
    TScoreEvent event;
    event.Time = time;
    event.Bytes = std::move(message);
    return event;
}

TScoreEvent tempo(int64_t time, uint32_t micros)
{
    TScoreEvent event;
    event.Time = time;
    event.What = TScoreEvent::Kind::Tempo;
    event.MicrosPerQuarter = micros;
    return event;
}

TEST(StandardMidiFile, HeaderTrackAndTimesInTicksOfTheTempo)
{
    TScoreEvent reset;
    reset.What = TScoreEvent::Kind::SystemExclusive;
    reset.Bytes = {0x7E, 0x7F, 0x09, 0x01};
    const std::vector<TScoreEvent> events = {
        reset,
        tempo(0, 460800),                        // 100 microseconds a tick
        channel(0, {0x91, 60, 64}),              // at 0
        channel(12800, {0x81, 60, 64}),          // 128 ticks: two bytes of time
        channel(12850, {0xC1, 5}),               // half a tick after: rounded up
        tempo(20000, 921600),                    // at tick 200, then 200 microseconds a tick
        channel(20000 + 200 * 3, {0x90, 1, 2}),  // 3 ticks on
    };
    const std::string file = standard_midi_file(events);
    EXPECT_EQ(file.substr(0, 22),
              bytes({'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                     1,   0x12, 0x00, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<int>(file.size() - 22)}));
    EXPECT_EQ(track_of(file), bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,  // exclusive, its length
                                     0x00, 0xFF, 0x51, 0x03, 0x07, 0x08, 0x00,        // tempo 460800
                                     0x00, 0x91, 60,   64,                            //
                                     0x81, 0x00, 0x81, 60,   64,                      // 128
                                     0x01, 0xC1, 5,                                   // 1
                                     0x47, 0xFF, 0x51, 0x03, 0x0E, 0x10, 0x00,        // 71, tempo 921600
                                     0x03, 0x90, 1,    2,                             //
                                     0x00, 0xFF, 0x2F, 0x00}));
}

TEST(MidiFileRecorder, ARecordingFromTheNextNoteOpensWithTheProgramsAndTheTempo)
{
    TMidiFileRecorder recorder(500000);
    // Before the recording: only followed.
    recorder.SystemExclusive({0x7E, 0x7F, 0x09, 0x01}, 0);
    recorder.ProgramChange(1, 5, 1000);
    recorder.ProgramChange(3, 40, 1000);
    recorder.TempoChange(460800, 1500);
    recorder.NoteOn(1, 60, 64, 1600);
    recorder.NoteOff(1, 60, 64, 1700);
    recorder.Start();
    EXPECT_TRUE(recorder.Recording());
    EXPECT_FALSE(recorder.Begun());
    recorder.ProgramChange(2, 7, 1800);  // before the first note: in the opening
    recorder.NoteOn(1, 62, 64, 10000);
    EXPECT_TRUE(recorder.Begun());
    recorder.NoteOff(1, 62, 64, 10000 + 100 * 4608);
    recorder.NoteOn(3, 64, 64, 10000 + 100 * 4607);  // sent after, due before: put first
    const std::string file = recorder.Finish();
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(track_of(file), bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,  //
                                     0x00, 0xFF, 0x51, 0x03, 0x07, 0x08, 0x00,        //
                                     0x00, 0xC1, 5,                                   //
                                     0x00, 0xC2, 7,                                   //
                                     0x00, 0xC3, 40,                                  //
                                     0x00, 0x91, 62,   64,                            //
                                     0xA3, 0x7F, 0x93, 64,   64,                      // 4607 ticks
                                     0x01, 0x81, 62,   64,                            // a quarter: 4608 ticks
                                     0x00, 0x83, 64,   0,                             // still on: ended
                                     0x00, 0xFF, 0x2F, 0x00}));
}

TEST(MidiFileRecorder, ARecordingFromAGivenTimeKeepsTheSilenceBeforeTheFirstNote)
{
    TMidiFileRecorder recorder(460800);
    recorder.Start(1000000);
    EXPECT_TRUE(recorder.Begun());
    recorder.NoteOn(0, 81, 127, 1000000 + 100 * 10);
    recorder.ControlChange(0, 123, 0, 0);  // at once: at the latest time
    recorder.NoteOff(0, 81, 127, 1000000 + 100 * 20);
    EXPECT_EQ(track_of(recorder.Finish()), bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0x08, 0x00,  //
                                                  0x0A, 0x90, 81,   127,                     //
                                                  0x00, 0xB0, 123,  0,                       //
                                                  0x0A, 0x80, 81,   127,                     //
                                                  0x00, 0xFF, 0x2F, 0x00}));
    // A recording without a note is a file without one.
    recorder.Start();
    EXPECT_EQ(track_of(recorder.Finish()), bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0x08, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

}  // namespace
