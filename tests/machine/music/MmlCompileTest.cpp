// Music strings compiled into channel queues. The player thread is never started here,
// so the queues hold exactly what compilation produced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Common.h"
#include "machine/music/MMLPlayer.h"
#include "machine/music/MmlPrefs.h"
#include "machine/music/MmlTables.h"
#include "machine/music/MusicClock.h"

namespace {

// One queued command reduced to the four fields these tests compare; the defaulted equality
// compares all four, in declaration order.
struct Cmd {
    TPlayMidiCmd command;
    int data1;
    int data2;
    int64_t tick;

    bool operator==(const Cmd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cmd& cmd)
{
    // The names are looked up by the command's value, so their order has to follow the order of
    // TPlayMidiCmd's values for failure messages to name the right command.
    static const char* const kNames[] = {"on", "off", "program", "tempo", "marker"};
    return out << "{" << kNames[cmd.command] << " " << cmd.data1 << " " << cmd.data2 << " @" << cmd.tick << "}";
}

// The player is built on a manual clock and given its own prefs, so tests can change the SSG
// volume without touching the user preferences. The clock and prefs are declared before the
// player, so they are destroyed after it.
class MmlCompileTest : public ::testing::Test {
protected:
    MmlCompileTest() { player.SetPrefs(&prefs); }

    std::vector<Cmd> Commands(int channel) const
    {
        std::vector<Cmd> result;
        for (const TPlayData& data : player.Queued(channel)) {
            // Every entry in a channel's queue must carry that channel's number.
            EXPECT_EQ(data.Channel, channel);
            result.push_back({data.Command, data.Data1, data.Data2, data.Tick});
        }
        return result;
    }

    std::vector<Cmd> Compile(int channel, const std::string& text)
    {
        // SetMml must report that it took the text. The result is the channel's whole queue,
        // including what earlier calls queued, not only what this text added.
        EXPECT_TRUE(player.SetMml(static_cast<int16_t>(channel), text.c_str())) << text;
        return Commands(channel);
    }

    // Compiles a single note and gives the ticks from its note-on to its note-off and
    // to its closing marker.
    std::pair<int64_t, int64_t> NoteSpan(const std::string& text)
    {
        const std::vector<Cmd> cmds = Compile(1, text);
        EXPECT_EQ(cmds.size(), 3u) << text;
        // On a wrong count the span is -1, -1, so the caller's checks fail instead of indexing
        // past the end.
        if (cmds.size() != 3) return {-1, -1};
        EXPECT_EQ(cmds[0].command, pmcNoteOn);
        EXPECT_EQ(cmds[1].command, pmcNoteOff);
        EXPECT_EQ(cmds[2].command, pmcMarker);
        return {cmds[1].tick - cmds[0].tick, cmds[2].tick - cmds[0].tick};
    }

    TManualMusicClock clock;
    TMmlDefaultPrefs prefs;
    TMmlPlayer player{&clock};
};

TEST_F(MmlCompileTest, NotesAfterResetFollowOneAnotherWithGateSevenEighths)
// clang-format off
{
    // At reset a note is C at octave 4 (72) lasting a quarter of 4608 ticks. The note-off comes at
    // 7/8 of that (4032), and the marker at the full length, where the next note starts. Three
    // notes leave the position at 3 × 4608 = 13824.
    const std::vector<Cmd> expected{
        {pmcNoteOn, 72, 64, 0},     {pmcNoteOff, 72, 64, 4032},  {pmcMarker, 0, 0, 4608},
        {pmcNoteOn, 74, 64, 4608},  {pmcNoteOff, 74, 64, 8640},  {pmcMarker, 0, 0, 9216},
        {pmcNoteOn, 76, 64, 9216},  {pmcNoteOff, 76, 64, 13248}, {pmcMarker, 0, 0, 13824},
    };
    EXPECT_EQ(Compile(1, "CDE"), expected);
    EXPECT_EQ(player.Settings(1).CompilePosition, 13824);
    EXPECT_TRUE(player.Queued(2).empty());
}
// clang-format on

TEST_F(MmlCompileTest, LengthsOfNotes)
{
    struct Row {
        const char* text;
        int64_t toOff;
        int64_t toMarker;
    };
    // clang-format off
    const Row rows[] = {
        {"C", 4032, 4608},        {"C4.", 6048, 6912},      {"C4.^8", 9072, 10368},
        {"C4^8.", 9072, 10368},   {"C4 8", 6048, 6912},     {"C4^^8", 6048, 6912},
        {"C4^", 4032, 4608},      {"C.", 6048, 6912},       {"C.4", 6048, 6912},
        {"L5C", 3223, 3683},      {"C1", 16128, 18432},     {"C64", 252, 288},
        {"C5", 3223, 3683},       {"C4608", 3, 3},          {"C32767", 0, 0},
        {"Q8C", 4608, 4608},      {"Q1C", 576, 4608},       {"L8C", 2016, 2304},
        {"L8C.", 3024, 3456},     {"C16 16 16 16", 4032, 4608},
    };
    // clang-format on
    for (const Row& row : rows) {
        player.Clear();
        const auto [toOff, toMarker] = NoteSpan(row.text);
        EXPECT_EQ(toOff, row.toOff) << row.text;
        EXPECT_EQ(toMarker, row.toMarker) << row.text;
    }
}

TEST_F(MmlCompileTest, PitchesFollowOctaveAndAccidentals)
{
    struct Row {
        const char* text;
        int note;
    };
    // clang-format off
    const Row rows[] = {
        {"C", 72},     {"A", 81},     {"B", 83},       {"C+", 73},     {"C#", 73},
        {"C-", 71},    {"B+", 84},    {"O8C", 120},    {"O1C", 36},    {"O4C-", 71},
        {"O8G", 127},  {"<C", 60},    {">C", 84},      {"O1<<<<C", 12}, {"O1<<C-", 11},
        {"o2 e", 52},  {"O2\tD", 50}, {"O3\rF", 65},
        // Above the MIDI range: the same note in the highest octave that holds it.
        {"O8G+", 116}, {"O8A", 117},   {"O8B", 119},    {"O8B+", 120},   {"O8>C-", 119},
        {"O8>C", 120}, {"O8>G", 127},  {"O8>G+", 116},  {"O8>>>B+", 120}, {"O8{G+}", 116},
    };
    // clang-format on
    for (const Row& row : rows) {
        player.Clear();
        const std::vector<Cmd> cmds = Compile(1, row.text);
        ASSERT_FALSE(cmds.empty()) << row.text;
        EXPECT_EQ(cmds[0].data1, row.note) << row.text;
    }
}

// N of old listings: a note by its number, N1 being O1C, lasting the default length
// and its dots; N0 is a rest. Without the setting N is bad MML (below).
TEST_F(MmlCompileTest, NoteNumbersOfOldListings)
{
    struct Row {
        const char* text;
        int note;  // 0: a rest
        int64_t toMarker;
    };
    // clang-format off
    const Row rows[] = {
        {"N1", 36, 4608},   {"N48", 83, 4608},  {"N49", 84, 4608},   {"N92", 127, 4608},
        {"N93", 116, 4608}, {"N96", 119, 4608}, {"n 40", 75, 4608},  {"L8N40", 75, 2304},
        {"N40.", 75, 6912}, {"N40..", 75, 8064}, {"N40 16", 75, 4608}, {"O2N40", 75, 4608},
        {"N0", 0, 4608},    {"L2N0.", 0, 13824},
    };
    // clang-format on
    for (const Row& row : rows) {
        player.Clear();
        // The third argument allows N. Without it N is rejected, as in the bad strings below.
        ASSERT_TRUE(player.SetMml(1, row.text, true)) << row.text;
        const std::vector<Cmd> cmds = Commands(1);
        ASSERT_FALSE(cmds.empty()) << row.text;
        if (row.note == 0) {
            // A rest is a marker at its start and one at its end, with no note-on or note-off.
            EXPECT_EQ(cmds, (std::vector<Cmd>{{pmcMarker, 0, 0, 0}, {pmcMarker, 0, 0, row.toMarker}})) << row.text;
        } else {
            ASSERT_EQ(cmds.size(), 3u) << row.text;
            EXPECT_EQ(cmds[0], (Cmd{pmcNoteOn, row.note, 64, 0})) << row.text;
            // N takes the default length and its dots, N40.. being 4608 × 1.75 = 8064. A number
            // after the note is not a length: N40 16 still lasts 4608.
            EXPECT_EQ(cmds[2].tick, row.toMarker) << row.text;
        }
        // N leaves the octave as it was; only O2N40 sets an octave, to 2.
        EXPECT_EQ(player.Settings(1).Octave, row.text[0] == 'O' ? 2 : 4) << row.text;
    }
    // N alone, a number past 96, a note letter and a sign are each bad MML even with N allowed.
    for (const char* bad : {"N", "N97", "NC", "N-1"}) {
        EXPECT_THROW(player.SetMml(1, bad, true), const char*) << bad;
    }
}

TEST_F(MmlCompileTest, OctaveStaysWithinItsLimits)
{
    // Octave commands queue nothing, and the octave stays between -1 and 9.
    player.SetMml(1, "O8>>>");
    EXPECT_EQ(player.Settings(1).Octave, 9);
    player.SetMml(1, "O1<<<<");
    EXPECT_EQ(player.Settings(1).Octave, -1);
    EXPECT_TRUE(player.Queued(1).empty());
}

TEST_F(MmlCompileTest, BadStringsAreRejectedWithTheKey)
{
    const std::string tooLongNumber = "C" + std::string(500, '4');
    const std::string tooLongText(TMmlTokenizer::kMaxTextLength + 1, 'R');
    // clang-format off
    const std::string rows[] = {
        "C4..",        "{CD",       "{C{D}}", "}",    "CN",     "C&D",  "C\nD",
        "C$",          "T31",       "T256",   "@82",  "S15",    "V16",  "@V128",
        "L0",          "L65",       "Q0",     "Q9",   "O0",     "O9",   "C0",
        "C32768",      "C65536",    "C40000", "H",    "I",      "J",    "N",
        "U",           "W",         "X",      "+",    "#",      "-C",   ".",
        "^",           "C^8",       "N40",    "MN",   "\x80",   "C\xE3\x81\x82",
        "L",           "T",         "TC",     "@",    "\"3",    "\"",   "L-4",
        tooLongNumber, tooLongText,
    };
    // clang-format on
    for (const std::string& text : rows) {
        // Each bad text must throw, and what is thrown must be the runtime error key for bad MML.
        try {
            player.SetMml(1, text.c_str());
            ADD_FAILURE() << "accepted: " << text.substr(0, 40);
        } catch (const char* key) {
            EXPECT_STREQ(key, "@Runtime_Err_Bad_MML@") << text.substr(0, 40);
        }
    }
}

TEST_F(MmlCompileTest, LimitsThatAreAccepted)
{
    // A number of exactly kMaxDigits digits, with leading zeros, and a text of exactly
    // kMaxTextLength characters are the largest accepted, one past the lengths rejected above.
    const std::string longestNumber = "C" + std::string(TMmlTokenizer::kMaxDigits - 1, '0') + "4";
    const std::string longestText(TMmlTokenizer::kMaxTextLength, ' ');
    const std::string rows[] = {"T32", "T255", "@81", "@0", "S14", "V15",    "V0",          "@V127",    "L1",
                                "L64", "Q1",   "Q8",  "O1", "O8",  "C32767", longestNumber, longestText};
    for (const std::string& text : rows) EXPECT_NO_THROW(player.SetMml(1, text.c_str())) << text.substr(0, 40);
}

TEST_F(MmlCompileTest, CommandsWithoutEffect)
{
    const char* const rows[] = {"Y1,2", "M100", "K3", "_5", "@W5", "!",  "*",  "Z1,2,3",
                                "M1,2", "4",    ",",  "Y",  "K",   "Z1", "@W", "MC"};
    // Each of these is consumed without queuing anything and without moving the position or
    // changing octave, length, gate or velocity from their reset values.
    for (const char* text : rows) {
        player.Clear();
        player.SetMml(1, text);
        EXPECT_TRUE(player.Queued(1).empty()) << text;
        const TMmlPlayer::ChannelSettings settings = player.Settings(1);
        EXPECT_EQ(settings.CompilePosition, 0) << text;
        EXPECT_EQ(settings.Octave, 4) << text;
        EXPECT_EQ(settings.Length, 4) << text;
        EXPECT_EQ(settings.Gate, 7) << text;
        EXPECT_EQ(settings.Velocity, 64) << text;
    }
}

TEST_F(MmlCompileTest, EmptyTextCompilesNothing)
{
    // SetMml reports false for an empty or null text and for a channel outside the player's range,
    // and queues nothing on any channel.
    EXPECT_FALSE(player.SetMml(1, ""));
    EXPECT_FALSE(player.SetMml(1, nullptr));
    EXPECT_FALSE(player.SetMml(7, "C"));
    EXPECT_FALSE(player.SetMml(-1, "C"));
    for (int channel = 0; channel < TMmlPlayer::kChannels; ++channel) EXPECT_TRUE(player.Queued(channel).empty());
}

TEST_F(MmlCompileTest, ProgramChangesComeOneTickBeforeTheirPosition)
{
    struct Row {
        const char* text;
        int program;
    };
    // Program numbers pass through gMmlVoiceTable (@81 is 45) and S numbers through gMmlSsgTable
    // (S8 is 81). At the start of a channel the change lands at tick -1, before anything at tick
    // 0.
    const Row rows[] = {{"@81", 45}, {"@0", 6},   {"@13", 0}, {"@55", 123},
                        {"S8", 81},  {"S12", 81}, {"S7", 80}, {"S0", 80}};
    for (const Row& row : rows) {
        player.Clear();
        const std::vector<Cmd> expected{{pmcProgramChange, row.program, 0, -1}};
        EXPECT_EQ(Compile(2, row.text), expected) << row.text;
    }
    player.Clear();
    const std::vector<Cmd> cmds = Compile(1, "C@1D");
    ASSERT_EQ(cmds.size(), 7u);
    // The change after C lands at 4607, one tick before the marker and D's note-on at 4608, so it
    // takes effect before D sounds.
    EXPECT_EQ(cmds[2], (Cmd{pmcProgramChange, 58, 0, 4607}));
    EXPECT_EQ(cmds[3], (Cmd{pmcMarker, 0, 0, 4608}));
    EXPECT_EQ(cmds[4], (Cmd{pmcNoteOn, 74, 64, 4608}));
}

TEST_F(MmlCompileTest, TablesHoldTheirPrograms)
{
    EXPECT_EQ(gMmlVoiceTable[0], 6);
    EXPECT_EQ(gMmlVoiceTable[29], 26);
    EXPECT_EQ(gMmlVoiceTable[47], 112);
    EXPECT_EQ(gMmlVoiceTable[81], 45);
    // The SSG table holds 81 at indexes 8 and 12 and 80 at every other index.
    for (size_t i = 0; i < gMmlSsgTable.size(); ++i) EXPECT_EQ(gMmlSsgTable[i], (i == 8 || i == 12) ? 81 : 80) << i;
}

TEST_F(MmlCompileTest, VelocityFollowsVolumeCommandsAndTheSsgVolume)
{
    struct Row {
        int channel;
        int ssgVolume;
        const char* text;
        int velocity;
    };
    // clang-format off
    const Row rows[] = {
        {1, 80, "V15C", 127}, {1, 80, "V0C", 0},     {1, 80, "V8C", 67},   {1, 200, "V15C", 127},
        {4, 80, "V15C", 101}, {4, 80, "V0C", 0},     {4, 80, "@V100C", 80}, {4, 200, "V15C", 127},
        {4, 200, "@V127C", 127}, {6, 150, "@V80C", 120}, {4, 0, "V15C", 0}, {1, 80, "@V99C", 99},
    };
    // clang-format on
    for (const Row& row : rows) {
        prefs.SetSsgVolume(row.ssgVolume);
        player.Clear();
        const std::vector<Cmd> cmds = Compile(row.channel, row.text);
        ASSERT_EQ(cmds.size(), 3u) << row.text;
        EXPECT_EQ(cmds[0].data2, row.velocity) << row.channel << " " << row.text << " " << row.ssgVolume;
        // The note-off carries the same velocity as its note-on.
        EXPECT_EQ(cmds[1].data2, row.velocity) << row.text;
    }
}

TEST_F(MmlCompileTest, ChannelResetValues)
{
    prefs.SetSsgVolume(80);
    player.Clear();
    // Channel 0 starts at program 81 with velocity 127, channels 1 to 3 at program 6 with velocity
    // 64, and channels 4 to 6 at program 80 with 64 scaled by the SSG volume, 64 × 80 / 100 = 51.
    const int programs[] = {81, 6, 6, 6, 80, 80, 80};
    const int velocities[] = {127, 64, 64, 64, 51, 51, 51};
    for (int channel = 0; channel < TMmlPlayer::kChannels; ++channel) {
        const TMmlPlayer::ChannelSettings settings = player.Settings(channel);
        EXPECT_EQ(settings.Program, programs[channel]) << channel;
        EXPECT_EQ(settings.Velocity, velocities[channel]) << channel;
        EXPECT_FALSE(settings.Background);
        EXPECT_EQ(settings.Gate, 7);
        EXPECT_EQ(settings.Length, 4);
        EXPECT_EQ(settings.Octave, 4);
        EXPECT_EQ(settings.CompilePosition, 0);
    }
    prefs.SetSsgVolume(200);
    // Clear reads the SSG volume again: 64 × 200 / 100 = 128 is capped at 127.
    player.Clear();
    EXPECT_EQ(player.Settings(5).Velocity, 127);
}

TEST_F(MmlCompileTest, SettingsOutliveTheStringAndClearResetsThem)
{
    // Settings made by one string apply to the next. L8 O5 Q4 V15 makes C note 84 at velocity 127,
    // going off at 2304 × 4 / 8 = 1152.
    player.SetMml(2, "L8O5Q4V15MB");
    player.SetMml(2, "C");
    const std::vector<Cmd> cmds = Commands(2);
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], (Cmd{pmcNoteOn, 84, 127, 0}));
    EXPECT_EQ(cmds[1], (Cmd{pmcNoteOff, 84, 127, 1152}));
    EXPECT_TRUE(player.Settings(2).Background);
    player.SetMml(2, "MF");
    EXPECT_FALSE(player.Settings(2).Background);
    player.SetMml(2, "MB");
    // Clear empties the queue and puts back reset settings, Background included.
    player.Clear();
    EXPECT_TRUE(player.Queued(2).empty());
    EXPECT_FALSE(player.Settings(2).Background);
    EXPECT_EQ(player.Settings(2).Octave, 4);
}

TEST_F(MmlCompileTest, GroupsShareOneLength)
{
    struct Row {
        const char* text;
        std::vector<int> notes;
        int64_t each;
    };
    // A group shares one length among its notes: {CDE}4 gives 4608 / 3 = 1536 each. Without a
    // length after it, the group takes the default length. {C D}2. gives 13824 / 2 = 6912, and
    // lengths inside the group do not change each note's share.
    const Row rows[] = {
        {"{CDE}4", {72, 74, 76}, 1536}, {"{CRD}8", {72, 74}, 1152},    {"{C>D}", {72, 74}, 2304},
        {"O5{C4D8}", {84, 86}, 2304},   {"{CDE}", {72, 74, 76}, 1536}, {"{C D}2.", {72, 74}, 6912},
    };
    for (const Row& row : rows) {
        player.Clear();
        const std::vector<Cmd> cmds = Compile(1, row.text);
        ASSERT_EQ(cmds.size(), row.notes.size() * 3) << row.text;
        for (size_t i = 0; i < row.notes.size(); ++i) {
            EXPECT_EQ(cmds[i * 3].data1, row.notes[i]) << row.text;
            EXPECT_EQ(cmds[i * 3].tick, static_cast<int64_t>(i) * row.each) << row.text;
            EXPECT_EQ(cmds[i * 3 + 2].tick, static_cast<int64_t>(i + 1) * row.each) << row.text;
        }
    }
    player.Clear();
    // An empty group and a group holding only a rest queue nothing and leave the position at 0.
    player.SetMml(1, "{}4{R}");
    EXPECT_TRUE(player.Queued(1).empty());
    EXPECT_EQ(player.Settings(1).CompilePosition, 0);
}

TEST_F(MmlCompileTest, RestsAreMarkersAndIgnoreTheGate)
{
    const std::vector<Cmd> expected{{pmcMarker, 0, 0, 0},
                                    {pmcMarker, 0, 0, 2304},
                                    {pmcNoteOn, 72, 64, 2304},
                                    {pmcNoteOff, 72, 64, 6336},
                                    {pmcMarker, 0, 0, 6912}};
    EXPECT_EQ(Compile(1, "R8C"), expected);
    player.Clear();
    // P makes a rest like R; P4. ends at 1.5 × 4608 = 6912.
    EXPECT_EQ(Compile(1, "P4.").back(), (Cmd{pmcMarker, 0, 0, 6912}));
}

TEST_F(MmlCompileTest, TempoIsQueuedAndTakesEffectOnlyWhenPlayed)
{
    const std::vector<Cmd> expected{{pmcTempo, 150, 0, 0}};
    EXPECT_EQ(Compile(1, "T150"), expected);
    // Compiling T150 queues the tempo but leaves the player's time per tick at tempo 120's value
    // until the command is played.
    EXPECT_EQ(player.TimePerTick(), 108u);
    EXPECT_EQ(TMmlPlayer::TimePerTickOf(120), 108u);
    // The result is 60000000 / tempo / 4608, cut down: tempo 120 gives 108.5, so 108; tempo 32
    // gives 406.9, so 406; and tempo 255 gives 51.06, so 51.
    EXPECT_EQ(TMmlPlayer::TimePerTickOf(32), 406u);
    EXPECT_EQ(TMmlPlayer::TimePerTickOf(255), 51u);
}

TEST_F(MmlCompileTest, AFailingStringKeepsWhatWasQueuedBeforeTheError)
{
    EXPECT_THROW(player.SetMml(1, "L8CDR4X"), const char*);
    // C and D queue three commands each before X fails, and L8 and the position of two eighths
    // (4608) stay set.
    EXPECT_EQ(player.Queued(1).size(), 6u);
    EXPECT_EQ(player.Settings(1).Length, 8);
    EXPECT_EQ(player.Settings(1).CompilePosition, 4608);
    // A note whose length cannot be read queues nothing, so no note is left sounding
    // without its note-off.
    EXPECT_THROW(player.SetMml(1, "E0"), const char*);
    EXPECT_THROW(player.SetMml(1, "EX"), const char*);
    // Neither failing note adds to the six commands already queued.
    EXPECT_EQ(player.Queued(1).size(), 6u);
}

TEST_F(MmlCompileTest, CommandsOfOneTickKeepTheOrderTheyWereMadeIn)
{
    const std::vector<Cmd> cmds = Compile(1, "Q8CD");
    // With Q8 the note-off and the marker share tick 4608. They stay in the order they were made,
    // before the next note-on at that tick.
    const std::vector<Cmd> expected{{pmcNoteOn, 72, 64, 0},    {pmcNoteOff, 72, 64, 4608}, {pmcMarker, 0, 0, 4608},
                                    {pmcNoteOn, 74, 64, 4608}, {pmcNoteOff, 74, 64, 9216}, {pmcMarker, 0, 0, 9216}};
    EXPECT_EQ(cmds, expected);
}

TEST_F(MmlCompileTest, BeepCommands)
{
    // A plain beep: the program once, then half a second at tempo 120 (500000 / 108 ticks).
    std::vector<Cmd> expected{{pmcProgramChange, 81, 0, -1}, {pmcNoteOn, 81, 127, 1}, {pmcNoteOff, 81, 127, 4630}};
    // The beep plays on channel 0 from tick 1. 500000 / 108 is 4629 ticks when cut down, so the
    // note-off falls at 1 + 4629 = 4630.
    EXPECT_EQ(Compile(0, "\"2"), expected);
    EXPECT_EQ(player.Settings(0).CompilePosition, 4630);
    expected.push_back({pmcNoteOn, 81, 127, 4630});
    expected.push_back({pmcNoteOff, 81, 127, 9259});
    // A second beep follows the first: 4630 + 4629 = 9259.
    EXPECT_EQ(Compile(0, "\"2"), expected);

    // Beep on and off: 1000 microseconds each (9 ticks), each kind at most once a millisecond.
    player.Clear();
    expected = {{pmcProgramChange, 81, 0, -1}, {pmcNoteOn, 81, 127, 1}};
    // A repeated beep-on within the same millisecond of the clock queues nothing.
    EXPECT_EQ(Compile(0, "\"1"), expected);
    EXPECT_EQ(Compile(0, "\"1"), expected);
    expected.push_back({pmcNoteOff, 81, 127, 10});
    // 1000 / 108 is 9 ticks when cut down, so the note-off falls at 1 + 9 = 10 and the position
    // moves on to 19.
    EXPECT_EQ(Compile(0, "\"0"), expected);
    EXPECT_EQ(Compile(0, "\"0"), expected);
    EXPECT_EQ(player.Settings(0).CompilePosition, 19);
    // Once a millisecond has passed on the manual clock, a beep-on is queued again, at the
    // position 19.
    clock.Advance(1000);
    expected.push_back({pmcNoteOn, 81, 127, 19});
    EXPECT_EQ(Compile(0, "\"1"), expected);
}

TEST_F(MmlCompileTest, BeepInAPlayStringMovesTheBeepChannelsPosition)
{
    const std::vector<Cmd> cmds = Compile(2, "\"2");
    // The playing string's channel gets the program and a note-on and note-off at its own
    // position, 0. Only channel 0's position moves by the beep's length.
    const std::vector<Cmd> expected{{pmcProgramChange, 81, 0, -1}, {pmcNoteOn, 81, 127, 0}, {pmcNoteOff, 81, 127, 0}};
    EXPECT_EQ(cmds, expected);
    EXPECT_EQ(player.Settings(0).CompilePosition, 4630);
    EXPECT_EQ(player.Settings(2).CompilePosition, 0);
}

TEST_F(MmlCompileTest, IdleChannelsStartAtThePlayPosition)
{
    player.SetMml(1, "C");
    // Channel 1's position stays at 4608 and idle channel 2's at 0.
    player.ClearCompileLastTick();  // play position 0: nothing moves
    EXPECT_EQ(player.Settings(1).CompilePosition, 4608);
    EXPECT_EQ(player.Settings(2).CompilePosition, 0);
    // A queued command keeps the buffer from counting as empty until Clear.
    EXPECT_FALSE(player.IsBufferEmpty());
    player.Clear();
    EXPECT_TRUE(player.IsBufferEmpty());
}

}  // namespace

namespace {

TEST(MmlPlayerPrefs, WithoutOwnPrefsThePlayerReadsTheUserPreferences)
{
    const int32_t saved = gPrefs.SoundVolume.load();
    gPrefs.SoundVolume.store(50);
    TManualMusicClock clock;
    TMmlPlayer player(&clock);
    player.SetMml(5, "V15C");
    // The volume is restored before any assertion, so a failing assertion cannot leave it changed
    // for other tests.
    gPrefs.SoundVolume.store(saved);
    const std::vector<TPlayData> queued = player.Queued(5);
    ASSERT_FALSE(queued.empty());
    // With no SetPrefs the player reads gPrefs: V15 on channel 5 at volume 50 is 127 × 50 / 100 =
    // 63.
    EXPECT_EQ(queued[0].Data2, 63);  // 127 * 50 / 100
}

}  // namespace
