// kivo-headless follows RUN "file" and CHAIN as the editor does: the named list is
// loaded and run; what goes wrong in the next run belongs to that run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

class RunRequestFollow : public testing::Test {
protected:
    void SetUp() override
    {
        mDrive = fs::temp_directory_path() / ("kivo-e2e-follow-" + std::to_string(getpid()));
        fs::create_directories(mDrive);
    }
    void TearDown() override { fs::remove_all(mDrive); }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(mDrive / name, std::ios::binary) << text;
    }
    THeadlessOutcome Run(const std::string& name, const std::string& timeout = "10", bool oldListings = false)
    {
        std::vector<std::string> args = {"--drive", "1=" + mDrive.string(), "--timeout", timeout};
        if (oldListings) args.push_back("--old-listings");
        args.push_back((mDrive / name).string());
        return run_headless_process(args);
    }
    fs::path mDrive;
};

// A list that runs itself again never ends by itself; the one time-out of the
// whole chain stops it, by its file name or by RUN alone. How many rounds fit in
// the time depends on the machine's load, so only a second round is asked for:
// the chain went on past the first, and the time-out broke a later round.
TEST_F(RunRequestFollow, ListThatRunsItselfEndsAtTheTimeout)
{
    for (const char* list :
         {"10 PRINT \"#\";:RUN \"SELF.BAS\"\n", "10 PRINT \"#\";:RUN\n", "10 PRINT \"#\";:RUN 10\n"}) {
        Write("SELF.BAS", list);
        const THeadlessOutcome outcome = Run("SELF.BAS", "3");
        EXPECT_EQ(outcome.status, 3) << list;
        EXPECT_EQ(outcome.out.rfind('#', 0), 0u) << list << outcome.out;
        EXPECT_GE(std::count(outcome.out.begin(), outcome.out.end(), '#'), 2) << list << outcome.out;
        // How many marks the run prints before its time is up varies, so the break's
        // text may wrap at the row's end: the rows are read as one.
        std::string rows = outcome.out;
        std::erase(rows, '\n');
        EXPECT_NE(rows.find("Break"), std::string::npos) << list << outcome.out;
    }
}

// A program's RUN "file" and CHAIN go on into the next program with no "Ok" between,
// with the old-listings setting and without; the end of the last program shows it. A
// name without an extension is the .BAS file's.
TEST_F(RunRequestFollow, TheNextProgramFollowsWithNoOkBetween)
{
    Write("NEXT.BAS", "10 PRINT \"next\"\n");
    for (const char* statement : {"RUN \"NEXT.BAS\"", "CHAIN \"NEXT.BAS\"", "RUN \"NEXT\"", "CHAIN \"1:NEXT\""}) {
        for (const bool oldListings : {false, true}) {
            Write("FIRST.BAS", std::string("10 PRINT \"first\"\n20 ") + statement + "\n");
            const THeadlessOutcome outcome = Run("FIRST.BAS", "10", oldListings);
            EXPECT_EQ(outcome.status, 0) << statement << oldListings << outcome.err;
            EXPECT_EQ(outcome.out, "first\nnext\nOk\n") << statement << oldListings;
        }
    }
}

// The errors of the next run are its own: a compile error of the loaded list, a
// start line it does not have, a run-time error in it.
TEST_F(RunRequestFollow, ErrorsOfTheNextRunEndTheChain)
{
    struct Case {
        const char* what;
        std::string next;
        std::string chain;
        int status;
        std::string screen;
        std::string told = {};  // what the driver says besides
    };
    const Case cases[] = {
        {"compile error", "10 PRINT (\n", "CHAIN \"NEXT.BAS\"", 2, "firstOk\n"},
        {"missing start line", "10 PRINT 2\n", "CHAIN \"NEXT.BAS\",99", 1, "firstUndefined line number in 20\nOk\n"},
        {"RUN of a line the list lacks", "", "RUN 99", 1, "firstUndefined line number in 20\nOk\n"},
        {"RUN of a label the list lacks", "", "RUN *NOWHERE", 1, "firstUndefined label in 20\nOk\n"},
        {"binary-saved list that cannot be read", "\xFE\x04\x01\x0A\x0B\x1A", "RUN \"NEXT.BAS\"", 1, "firstOk\n"},
        {"run-time error", "10 PRINT 1/0\n", "RUN \"NEXT.BAS\"", 1, "firstDivision by zero in 10\nOk\n"},
        {"empty list run", "", "RUN \"NEXT.BAS\"", 2, "firstOk\n", "NEXT.BAS: the list holds no program"},
        {"empty list chained", "", "CHAIN \"NEXT.BAS\"", 2, "firstOk\n", "NEXT.BAS: the list holds no program"},
    };
    for (const Case& c : cases) {
        Write("NEXT.BAS", c.next);
        Write("FIRST.BAS", "10 PRINT \"first\";\n20 " + c.chain + "\n");
        const THeadlessOutcome outcome = Run("FIRST.BAS");
        EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.err;
        EXPECT_EQ(outcome.out, c.screen) << c.what;
        EXPECT_NE(outcome.err.find(c.told), std::string::npos) << c.what << ": " << outcome.err;
    }
}

// A drive without a folder: the screen says which one and how it gets one here; a
// program's ON ERROR (old listings) sees the same error, "Disk offline".
TEST_F(RunRequestFollow, AnOfflineDriveIsNamedWithHowToGiveItAFolder)
{
    struct Case {
        const char* list;
        bool oldListings;
        const char* screen;
    };
    const Case cases[] = {
        {"10 RUN \"3:B.BAS\"\n", false,
         "Disk offline: drive 3 has no folder (give it one with --drive 3=DIR) in 10\nOk\n"},
        {"10 ON ERROR GOTO 30\n20 CHAIN \"4:B.BAS\"\n30 PRINT ERR;ERL\n", true, " 70  20\nOk\n"},
    };
    for (const Case& c : cases) {
        Write("FIRST.BAS", c.list);
        EXPECT_EQ(Run("FIRST.BAS", "10", c.oldListings).out, c.screen) << c.list;
    }
}

// The keys of --keys go into the first run's key buffer; those it leaves unread
// are emptied with the buffer before the next run, as the run window does, so the
// next run waits for its INPUT until the time-out.
TEST_F(RunRequestFollow, UnreadKeysDoNotReachTheNextRun)
{
    Write("NEXT.BAS", "10 INPUT A$:PRINT \"[\";A$;\"]\"\n");
    Write("FIRST.BAS", "10 RUN \"NEXT.BAS\"\n");
    const THeadlessOutcome outcome = run_headless_process(
        {"--drive", "1=" + mDrive.string(), "--timeout", "3", "--keys", "xyz\\r", (mDrive / "FIRST.BAS").string()});
    EXPECT_EQ(outcome.status, 3) << outcome.err;
    EXPECT_EQ(outcome.out.find("[xyz]"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.substr(0, 2), "?\n") << outcome.out;
}

}  // namespace
