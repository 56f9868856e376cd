// The driver's own behaviour: arguments, the prepared list, exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "foundation/MemoryLimit.h"
#include "session/RunSession.h"
#include "tests/TestPaths.h"
#include "tests/e2e/HeadlessProcess.h"
#include "tools/headless/HeadlessOptions.h"
#include "tools/headless/HeadlessRun.h"

namespace {

// One parse takes every option at once. The keys argument as the parser sees it is A\r\x41\\\e,
// and it becomes A, CR, A, a backslash and ESC. --memory-limit counts MiB, so 64 becomes 64 << 20
// bytes.
TEST(HeadlessOptions, Accepted)
{
    THeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse_headless_options({"--drive",        "2=/tmp", "--keys",         "A\\r\\x41\\\\\\e",
                                        "--mode",         "dos",    "--timeout",      "0.5",
                                        "--page",         "p.png",  "--midi-log",     "m.log",
                                        "--midi-file",    "m.mid",  "--pipe",         "--no-fusion",
                                        "--memory-limit", "64",     "--old-listings", "prog.bas"},
                                       o, error))
        << error;
    EXPECT_EQ(o.Drives.at(2), "/tmp");
    EXPECT_EQ(o.Keys, "A\rA\\\x1b");
    EXPECT_EQ(o.CompatModePref, 3);
    EXPECT_EQ(o.TimeoutSeconds, 0.5);
    EXPECT_EQ(*o.PagePng, "p.png");
    EXPECT_EQ(*o.MidiLog, "m.log");
    EXPECT_EQ(*o.MidiFile, "m.mid");
    EXPECT_TRUE(o.Pipe);
    EXPECT_TRUE(o.KeysGiven);
    EXPECT_FALSE(o.Fusion);
    EXPECT_EQ(o.MemoryLimit, size_t{64} << 20);
    EXPECT_TRUE(o.OldListings);
    EXPECT_EQ(o.ListPath, "prog.bas");
    // Only the list is given here, so every option keeps its default.
    THeadlessOptions plain;
    ASSERT_TRUE(parse_headless_options({"prog.bas"}, plain, error)) << error;
    EXPECT_FALSE(plain.OldListings) << "today's dialect is the default";
}

// The fields follow struct tm. The year counts from 1900, so 2028 becomes 128, and months count
// from 0, so February becomes 1. 2028 is a leap year, which is why 29 February is accepted here
// and 2026-02-29 is refused below.
TEST(HeadlessOptions, SimulatedClockAndLocalTime)
{
    THeadlessOptions o;
    std::string error;
    EXPECT_FALSE(o.SimulatedClock);
    ASSERT_TRUE(
        parse_headless_options({"--clock", "simulated", "--local-time", "2028-02-29T23:59:58", "p.bas"}, o, error))
        << error;
    EXPECT_TRUE(o.SimulatedClock);
    ASSERT_TRUE(o.LocalTime);
    EXPECT_EQ(o.LocalTime->tm_year, 128);
    EXPECT_EQ(o.LocalTime->tm_mon, 1);
    EXPECT_EQ(o.LocalTime->tm_mday, 29);
    EXPECT_EQ(o.LocalTime->tm_hour, 23);
    EXPECT_EQ(o.LocalTime->tm_min, 59);
    EXPECT_EQ(o.LocalTime->tm_sec, 58);
    THeadlessOptions real;
    ASSERT_TRUE(parse_headless_options({"--clock", "real", "p.bas"}, real, error)) << error;
    EXPECT_FALSE(real.SimulatedClock);
    EXPECT_TRUE(real.Fusion) << "the fast paths are on unless --no-fusion is given";
}

TEST(HeadlessOptions, Rejected)
{
    // The list must be a single trailing path, and drive numbers 0 and 15 are refused. Other
    // refusals cover a bad escape or wait, a non-numeric or negative timeout, an option missing
    // its value, a malformed or impossible local time, and --local-time without the simulated
    // clock. Memory limits of 0, 1025, a unit suffix and a negative number are refused too.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.bas", "b.bas"},
        {"--drive", "15=/tmp", "a.bas"},
        {"--drive", "0=/tmp", "a.bas"},
        {"--drive", "1", "a.bas"},
        {"--drive", "x=/tmp", "a.bas"},
        {"--keys", "\\q", "a.bas"},
        {"--keys", "\\x4", "a.bas"},
        {"--keys", "abc\\", "a.bas"},
        {"--mode", "zaro", "a.bas"},
        {"--timeout", "-1", "a.bas"},
        {"--timeout", "1s", "a.bas"},
        {"--timeout", "nan", "a.bas"},
        {"--color", "a.bas"},
        {"a.bas", "--timeout"},
        {"--clock", "manual", "a.bas"},
        {"--clock", "simulated", "--local-time", "2026-02-29T00:00:00", "a.bas"},
        {"--clock", "simulated", "--local-time", "2026-03-08 09:05:00", "a.bas"},
        {"--clock", "simulated", "--local-time", "2026-03-08T24:00:00", "a.bas"},
        {"--clock", "simulated", "--local-time", "2026-3-8T09:05:00", "a.bas"},
        {"--local-time", "2026-03-08T09:05:00", "a.bas"},  // without the simulated clock
        {"--keys", "\\w", "a.bas"},
        {"--keys", "\\w100", "a.bas"},
        {"--keys", "\\w{}", "a.bas"},
        {"--keys", "\\w{-5}", "a.bas"},
        {"--keys", "\\w{1x}", "a.bas"},
        {"--keys", "\\w{100", "a.bas"},
        {"--keys", "\\w{86400001}", "a.bas"},
        {"--memory-limit", "0", "a.bas"},
        {"--memory-limit", "1025", "a.bas"},
        {"--memory-limit", "64M", "a.bas"},
        {"--memory-limit", "-5", "a.bas"},
    };
    for (const auto& args : cases) {
        // Each case gets fresh options and a fresh error, so every case must set its own message.
        THeadlessOptions o;
        std::string error;
        EXPECT_FALSE(parse_headless_options(args, o, error)) << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

// The default budget is the run session's: the usage names it, and --memory-limit
// takes it as its largest value and refuses one more.
TEST(HeadlessOptions, TheMemoryLimitsDefaultIsTheSessions)
{
    // kDefaultMemoryLimit is in bytes, and shifting by 20 gives the MiB figure that the usage and
    // --memory-limit use.
    const size_t defaultMib = kDefaultMemoryLimit >> 20;
    EXPECT_EQ(TRunSessionSettings{}.MemoryLimit, kDefaultMemoryLimit);
    EXPECT_NE(headless_usage().find("the default is " + std::to_string(defaultMib) + ")"), std::string::npos)
        << headless_usage();
    THeadlessOptions options;
    std::string error;
    ASSERT_TRUE(parse_headless_options({"--memory-limit", std::to_string(defaultMib), "a.bas"}, options, error))
        << error;
    EXPECT_EQ(options.MemoryLimit, kDefaultMemoryLimit);
    // The same options are reused, and only the refusal is checked. Default + 1 being refused
    // shows the default is the largest accepted value.
    EXPECT_FALSE(parse_headless_options({"--memory-limit", std::to_string(defaultMib + 1), "a.bas"}, options, error));
}

TEST(HeadlessOptions, HoldEscapeKeepsItsMilliseconds)
{
    std::string keys, error;
    ASSERT_TRUE(unescape_keys("\\w{0}a\\w{250}\\F2", keys, error)) << error;
    // The explicit length 13 is needed because the keys hold NUL bytes. Each \w{MS} becomes NUL,
    // 'w', the digits and ';', and \F2 becomes NUL and 0x02. That gives 4 + 1 + 6 + 2 bytes.
    EXPECT_EQ(keys, std::string("\0w0;a\0w250;\0\x02", 13));
}

// --help prints the usage, which tells of every option and escape, and runs nothing.
TEST(HeadlessDriver, HelpPrintsTheUsage)
{
    // Help must exit with 0 and write nothing to stderr. The usage is also matched against the
    // library's headless_usage() text.
    const THeadlessOutcome outcome = run_headless_process({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, headless_usage());
    EXPECT_EQ(outcome.err, "");
    for (const char* word : {"--keys", "\\w{MS}", "--clock", "--help", "--timeout", "--memory-limit"})
        EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
}

TEST(HeadlessDriver, BadArgumentsAndUnreadableLists)
{
    // Status 4 is shared by three failures: no arguments, a list that cannot be loaded, and a
    // drive folder that does not exist.
    EXPECT_EQ(run_headless_process({}).status, 4);
    const THeadlessOutcome missing = run_headless_process({"/nonexistent/list.bas"});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(missing.err, "kivo-headless: The list /nonexistent/list.bas cannot be loaded: there is no such file.\n");
    EXPECT_EQ(
        run_headless_process({"--drive", "2=/nonexistent/folder", test_paths::E2eFixtureDir() + "/empty_program.bas"})
            .status,
        4);
}

// --page writes the displayed page as a 640 by 400 PNG (signature and header checked).
TEST(HeadlessDriver, PageIsWrittenAsPng)
{
    namespace fs = std::filesystem;
    // The process id keeps the folder apart from other test processes. The whole folder is removed
    // at the end.
    const fs::path dir = fs::temp_directory_path() / ("kivo-e2e-page-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path list = dir / "box.bas";
    std::ofstream(list) << "10 LINE (0,0)-(99,49),2,BF\n";
    const fs::path png = dir / "page.png";
    const THeadlessOutcome outcome = run_headless_process({"--page", png.string(), list.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 24 bytes cover the 8-byte signature, the IHDR length and type, and the big-endian width at
    // 16 and height at 20.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Each char goes through uint8_t first, so bytes above 0x7F are not sign-extended into the
    // high bits.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 400u);

    // A page that cannot be written is reported, and the run counts as failed.
    const THeadlessOutcome bad = run_headless_process({"--page", (dir / "missing" / "p.png").string(), list.string()});
    EXPECT_EQ(bad.status, 4);
    EXPECT_NE(bad.err.find("cannot write the page"), std::string::npos);
    fs::remove_all(dir);
}

// On the real clock the stamps of one piece of music are still exact relative to one
// another: the player schedules by computation from its wake-up, not by reading the
// clock at each note (tempo 120: 108 microseconds a tick, a quarter note 4608 ticks,
// sounding 7/8 of it).
TEST(HeadlessDriver, RealClockStampsKeepTheirDistances)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kivo-e2e-midi-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path list = dir / "cde.bas";
    // Three notes are played at the default tempo, and the log must hold an on and an off line for
    // each.
    std::ofstream(list) << "10 PLAY \"CDE\"\n";
    const fs::path log = dir / "midi.log";
    const THeadlessOutcome outcome = run_headless_process({"--midi-log", log.string(), list.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream in(log);
    std::vector<std::pair<int64_t, std::string>> notes;
    // Each log line starts with its stamp and a space. Only the note lines are kept, split there
    // into the stamp and the rest.
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (line.find("note-") != std::string::npos)
            notes.emplace_back(std::stoll(line.substr(0, space)), line.substr(space + 1));
    }
    fs::remove_all(dir);
    // Six lines means three notes of two events each, with MIDI numbers 72, 74 and 76.
    ASSERT_EQ(notes.size(), 6u);
    const char* expected[] = {"note-on 1 72 64",  "note-off 1 72 64", "note-on 1 74 64",
                              "note-off 1 74 64", "note-on 1 76 64",  "note-off 1 76 64"};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].second, expected[i]);
        // i / 2 picks the note and i % 2 adds the sounding length for an off. For example, i = 3
        // gives 4608 * 108 + 4032 * 108 = 497664 + 435456 = 933120 after the first note-on.
        EXPECT_EQ(notes[i].first - notes[0].first, static_cast<int64_t>(i / 2) * 4608 * 108 + (i % 2) * 4032 * 108)
            << i;
    }
}

TEST(HeadlessDriver, EmptyListIsAnErrorNotACrash)
{
    const std::filesystem::path list =
        std::filesystem::temp_directory_path() / ("kivo-e2e-empty-" + std::to_string(getpid()) + ".bas");
    // Closing at once leaves a file of zero bytes.
    std::ofstream(list).close();
    const THeadlessOutcome outcome = run_headless_process({list.string()});
    // The file is removed before the checks, so a failing expectation does not leave it behind.
    std::filesystem::remove(list);
    // An empty text compiles without an error message but gives no program: the
    // driver reports the failed compile and shows an empty screen.
    EXPECT_EQ(outcome.status, HEADLESS_COMPILE_ERROR) << outcome.err;
    EXPECT_NE(outcome.err.find("the list holds no program"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

// STOP is a break, as the STOP key's is: the screen says "Break in N" and no alert
// calls it an error, in either dialect and under an error handler; a real error in
// the same place is still alerted.
TEST(HeadlessDriver, StopIsABreakWithoutAnAlert)
{
    namespace fs = std::filesystem;
    // One file name serves all the cases. Each case rewrites the file, because ofstream truncates
    // it.
    const fs::path list = fs::temp_directory_path() / ("kivo-e2e-stop-" + std::to_string(getpid()) + ".bas");
    struct Case {
        const char* program;
        bool oldListings;
        const char* screen;
        bool alerted;
    };
    // clang-format off
    const Case cases[] = {
        {"10 PRINT \"a\"\n20 STOP\n30 PRINT \"b\"\n",                           false, "a\nBreak in 20\nOk\n",   false},
        {"10 PRINT \"a\"\n20 STOP\n30 PRINT \"b\"\n",                           true,  "a\nBreak in 20\nOk\n",   false},
        {"10 ON ERROR GOTO 100\n20 STOP\n30 END\n100 PRINT \"caught\":RESUME NEXT\n", true, "Break in 20\nOk\n", false},
        {"10 PRINT \"a\"\n20 A=1/0\n30 PRINT \"b\"\n", false, "a\nDivision by zero in 20\nOk\n", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        std::ofstream(list) << c.program;
        std::vector<std::string> args;
        if (c.oldListings) args.push_back("--old-listings");
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process(args);
        // A break and a runtime error both end the run with status 1. Only the alerts tell them
        // apart.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, c.screen);
        // The third case shows that ON ERROR does not catch STOP: "caught" never appears on the
        // screen.
        EXPECT_EQ(outcome.err.find("Runtime Error") != std::string::npos, c.alerted) << outcome.err;
        if (!c.alerted) {
            // For a break, stderr must be empty, not merely free of the words "Runtime Error".
            EXPECT_EQ(outcome.err, "");
        }
    }
    fs::remove(list);
}

}  // namespace
