// Every program under tests/e2e/fixtures/ runs through kivo-headless, and what it
// shows is compared with the files beside it:
//   NAME.bas     the program list
//   NAME.list    instead of NAME.bas: the name of the fixture whose list this one runs
//                (the same list with other .args, such as the other mode)
//   NAME.screen  the text screen after the run, as the driver prints it
//   NAME.status  the exit status, when it is not 0
//   NAME.args    more arguments for the driver, one a line (before the list)
//   NAME.stderr  lines that must each appear among the alerts
//   NAME.midi    the MIDI log the run must write (--midi-log), line for line; such a
//                fixture names --clock simulated in its .args, so the stamps are exact
// Each program runs once more with the dispatch loop's fast paths off (--no-fusion),
// and must show and leave what the usual run did (FixtureRun.h; not under the thread
// checker, see kComparesPlainRuns).
// Fixtures named in PENDING wait for statements the compiler does not compile yet.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/TestPaths.h"
#include "tests/e2e/FixtureRun.h"
#include "tests/e2e/FixtureText.h"

namespace {

namespace fs = std::filesystem;

const fs::path FIXTURES = test_paths::E2eFixtureDir();

std::set<std::string> pending()
{
    std::string text;
    read_file(FIXTURES / "PENDING", text);
    std::set<std::string> names;
    for (const std::string& line : lines_of(text)) {
        if (line[0] != '#') names.insert(line);
    }
    return names;
}

std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FIXTURES)) {
        if (is_fixture_start(entry.path())) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, ShowsTheExpectedScreenWithAndWithoutFusion)
{
    const std::string name = GetParam();
    if (pending().count(name) != 0) GTEST_SKIP() << name << " waits for the compiler's statements";
    const fs::path base = FIXTURES / name;

    std::string expectedScreen;
    ASSERT_TRUE(read_file(base.string() + ".screen", expectedScreen)) << "missing " << name << ".screen";
    std::string text;
    int expectedStatus = 0;
    if (read_file(base.string() + ".status", text)) expectedStatus = std::stoi(text);

    const TFixtureRun run = run_fixture(base, false, true);
    if (run.LogsMidi) {
        std::string expectedMidi;
        read_file(base.string() + ".midi", expectedMidi);
        EXPECT_TRUE(run.MidiWritten) << "no MIDI log written";
        EXPECT_EQ(run.Midi, expectedMidi);
    }
    EXPECT_EQ(run.Outcome.status, expectedStatus) << run.Outcome.err;
    EXPECT_EQ(run.Outcome.out, expectedScreen);
    if (read_file(base.string() + ".stderr", text)) {
        for (const std::string& line : lines_of(text)) EXPECT_NE(run.Outcome.err.find(line), std::string::npos) << line;
    }
    if (kComparesPlainRuns) expect_plain_leaves_what_fused_leaves(run_fixture(base, false, false), run);
}

INSTANTIATE_TEST_SUITE_P(E2E, Fixture, ::testing::ValuesIn(fixture_names()),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) { return testInfo.param; });

}  // namespace
