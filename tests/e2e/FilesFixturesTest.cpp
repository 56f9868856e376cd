// Programs that use files, run through kivo-headless with drive folders of their own,
// from tests/e2e/fixtures/files/. Beside NAME.bas:
//   NAME.screen  the text screen after the run
//   NAME.status  the exit status, when it is not 0
//   NAME.args    more arguments for the driver, one a line (before the list)
//   NAME.stderr  lines that must each appear among the alerts
//   NAME.in      files put into the drives before the run
//   NAME.files   every file in drives 1 and 2 after the run, exactly
//   NAME.printer what the run printed (LPRINT, LLIST under --old-listings); without
//                it the run must print nothing
//   NAME.midi    the MIDI log the run must write, line for line (--clock simulated
//                in its .args, so the stamps are exact)
// A .in or .files line is `N:NAME "content"`, the name and the content with the
// escapes \r \n \t \\ \" and \xHH.
//
// Each run gets a fresh folder: drive1/ and drive2/ start empty (but for NAME.in),
// drive3/ holds traps (a link to a file outside, an absolute link, a link to the
// folder above, a FIFO, a sub-folder), and outside.txt lies beside the drives.
// Whatever a program does, nothing outside drives 1 and 2 (and the printer folder)
// may change. Each program runs once more with the dispatch loop's fast paths off
// (--no-fusion), and must show and leave what the usual run did (FixtureRun.h; not
// under the thread checker, see kComparesPlainRuns).
//
// tests/e2e/fixtures/family/ holds, in the same form, random programs of the core that
// N88-BASIC shares with the Microsoft family, with the files python3-pcbasic wrote and
// the screen, equal to its, that Kivo showed; `scripts/family-differential KIVO
// --fixtures tests/e2e/fixtures/family --programs 500 --seed 7` makes them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/TestPaths.h"
#include "tests/e2e/FixtureRun.h"
#include "tests/e2e/FixtureText.h"

namespace {

namespace fs = std::filesystem;

// The fixtures of a folder of tests/e2e/fixtures/, each its path without the extension.
std::vector<std::string> fixture_bases(const char* folder)
{
    std::vector<std::string> bases;
    const fs::path dir = fs::path(test_paths::E2eFixtureDir()) / folder;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (is_fixture_start(entry.path())) bases.push_back((dir / entry.path().stem()).string());
    }
    std::sort(bases.begin(), bases.end());
    return bases;
}

class FilesFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(FilesFixture, ScreenAndDrivesWithAndWithoutFusion)
{
    const std::string base = GetParam();
    const std::string name = fs::path(base).stem().string();
    std::string text;
    std::string expectedScreen;
    ASSERT_TRUE(read_file(base + ".screen", expectedScreen)) << "missing " << name << ".screen";
    int expectedStatus = 0;
    if (read_file(base + ".status", text)) expectedStatus = std::stoi(text);

    const TFixtureRun run = run_fixture(base, true, true);
    if (run.LogsMidi) {
        std::string expectedMidi;
        read_file(base + ".midi", expectedMidi);
        EXPECT_TRUE(run.MidiWritten) << "no MIDI log written";
        EXPECT_EQ(run.Midi, expectedMidi);
    }
    EXPECT_EQ(run.Outcome.status, expectedStatus) << run.Outcome.err;
    EXPECT_EQ(run.Outcome.out, expectedScreen);
    if (read_file(base + ".stderr", text)) {
        for (const std::string& line : lines_of(text)) EXPECT_NE(run.Outcome.err.find(line), std::string::npos) << line;
    }
    if (read_file(base + ".files", text)) {
        EXPECT_EQ(run.Files, text);
    }
    std::string printed;
    read_file(base + ".printer", printed);
    EXPECT_EQ(run.Printed, printed);
    EXPECT_TRUE(run.SurroundingsKept) << "something outside drives 1 and 2 changed";
    if (kComparesPlainRuns) expect_plain_leaves_what_fused_leaves(run_fixture(base, true, false), run);
}

std::string fixture_name(const ::testing::TestParamInfo<std::string>& testInfo)
{
    return fs::path(testInfo.param).stem().string();
}

INSTANTIATE_TEST_SUITE_P(E2EFiles, FilesFixture, ::testing::ValuesIn(fixture_bases("files")), fixture_name);
INSTANTIATE_TEST_SUITE_P(E2EFamily, FilesFixture, ::testing::ValuesIn(fixture_bases("family")), fixture_name);

}  // namespace
