// The music of a run as a Standard MIDI File (--midi-file): a packaged reader (mido,
// through /usr/bin/python3) loads it, its notes and programs on every channel fall at
// the times of the MIDI log of the same run, and the simulated clock gives the same
// file on every run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/TestPaths.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr char kReader[] = "/usr/bin/python3";

// Two voices and a chord on three channels, two programs each, two tempos and a beep.
constexpr char kMusic[] = "10 PLAY \"T150 @5 O4 L8 CDEFG R4 >C4\"\n"
                          "20 PLAY ,\"@20 O3 L4 C E G\",\"O5 L16 @30 C R16 D\"\n"
                          "30 PLAY \"T90 C2\",\"@21 C8.\",\"O5 @40 G4 E4\"\n"
                          "40 BEEP 1:SLEEP 0:BEEP 0\n"
                          "50 PLAY \"T200 @6 L32 CDEFGAB\"\n";

struct TEvent {
    int64_t time;
    std::string what;  // "note-on 1 72 64" and the like
};

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Note and program events of log lines, by channel, in their order.
std::map<int, std::vector<TEvent>> by_channel(std::istream& lines)
{
    std::map<int, std::vector<TEvent>> channels;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int64_t time;
        std::string kind;
        int channel;
        if (!(fields >> time >> kind >> channel)) continue;
        if (kind != "note-on" && kind != "note-off" && kind != "program") continue;
        channels[channel].push_back({time, line.substr(line.find(' ') + 1)});
    }
    return channels;
}

int64_t first_note_time(const std::map<int, std::vector<TEvent>>& channels)
{
    int64_t first = INT64_MAX;
    for (const auto& [channel, events] : channels)
        for (const TEvent& event : events)
            if (event.what.rfind("note-on", 0) == 0) first = std::min(first, event.time);
    return first;
}

class HeadlessMidiFile : public testing::Test {
protected:
    void SetUp() override { std::ofstream(mDir / "music.bas") << kMusic; }

    THeadlessOutcome Run(const std::string& midiFile, const std::string& log)
    {
        return run_headless_process({"--clock", "simulated", "--midi-file", (mDir / midiFile).string(), "--midi-log",
                                     (mDir / log).string(), (mDir / "music.bas").string()});
    }

    // What the reader makes of the file; skips the test without the reader.
    std::string ReadWithMido(const std::string& midiFile)
    {
        if (!fs::exists(kReader)) return Skip();
        const std::string command = std::string(kReader) + " " +
                                    test_paths::InSource("tests/e2e/tools/midi_events.py") + " " +
                                    (mDir / midiFile).string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return Skip();
        std::string text;
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
        const int status = ::pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return Skip();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader refused the file: " << text;
        return text;
    }

    std::string Skip()
    {
        mSkipped = true;
        return {};
    }

    TTempFolder mFolder{"kivo-e2e-midifile"};
    const fs::path mDir = mFolder.Path();
    bool mSkipped = false;
};

TEST_F(HeadlessMidiFile, TwoSimulatedRunsWriteTheSameFile)
{
    ASSERT_EQ(Run("a.mid", "a.log").status, 0);
    ASSERT_EQ(Run("b.mid", "b.log").status, 0);
    const std::string file = read_file(mDir / "a.mid");
    ASSERT_GT(file.size(), 22u);
    EXPECT_EQ(file.substr(0, 4), "MThd");
    EXPECT_EQ(file, read_file(mDir / "b.mid"));
}

TEST_F(HeadlessMidiFile, AStandardReaderFindsTheNotesAndProgramsOfTheLog)
{
    const THeadlessOutcome outcome = Run("music.mid", "music.log");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string read = ReadWithMido("music.mid");
    if (mSkipped) GTEST_SKIP() << "no MIDI reader: " << kReader << " with the module mido (python3-mido)";
    ASSERT_EQ(read.rfind("format 0 tracks 1\n", 0), 0u) << read;

    std::istringstream fileLines(read);
    std::ifstream logLines(mDir / "music.log");
    const auto inFile = by_channel(fileLines);
    const auto inLog = by_channel(logLines);
    // BEEP on 0, the three PLAY channels on 1 to 3.
    ASSERT_EQ(inLog.size(), 4u);
    ASSERT_EQ(inFile.size(), inLog.size());
    const int64_t fileStart = first_note_time(inFile);
    const int64_t logStart = first_note_time(inLog);
    for (const auto& [channel, logged] : inLog) {
        const std::vector<TEvent>& filed = inFile.at(channel);
        ASSERT_EQ(filed.size(), logged.size()) << "channel " << channel;
        for (size_t i = 0; i < logged.size(); ++i) {
            EXPECT_EQ(filed[i].what, logged[i].what) << "channel " << channel << ", event " << i;
            // Within a tick of the fastest tempo here (T200: 65 microseconds).
            EXPECT_NEAR(filed[i].time - fileStart, logged[i].time - logStart, 65)
                << "channel " << channel << ", event " << i << ": " << logged[i].what;
        }
    }
}

}  // namespace
