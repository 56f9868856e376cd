// What a run really holds stays near its memory budget: programs that keep much text
// run through kivo-headless with a small budget, and the driver's peak resident set,
// beyond that of a run that keeps nothing, stays under the budget and a half. Each
// program either ends normally or ends in "Out of memory" in the line that asked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Sanitizers.h"
#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

// The thread checker's shadow of every byte is several bytes: the resident set says
// nothing about the program's own memory there.
constexpr bool kMeasuresHeldMemory = !kThreadChecked;

// Where the resident set is not measured, what is checked is how each program ends:
// every program asks for more than the smaller budget too, so each ends the same with
// less than half the memory and the work, which a loaded machine under the thread
// checker otherwise pays many times over.
constexpr long kBudgetMib = kMeasuresHeldMemory ? 48 : 16;

// Blocks freed by the program are given back at once: the address checker otherwise
// holds them back (up to 256 MB), and that would be counted as the program's.
class QuarantineOff {
public:
    QuarantineOff()
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options != nullptr) mOld = options;
        const std::string changed = mOld.empty() ? "quarantine_size_mb=0" : mOld + ":quarantine_size_mb=0";
        ::setenv("ASAN_OPTIONS", changed.c_str(), 1);
    }
    ~QuarantineOff()
    {
        if (mOld.empty())
            ::unsetenv("ASAN_OPTIONS");
        else
            ::setenv("ASAN_OPTIONS", mOld.c_str(), 1);
    }

private:
    std::string mOld;
};

struct Case {
    const char* name;
    const char* list;
    int outOfMemoryLine;  // the line that ends in "Out of memory", or 0 for a normal end
};

const Case kCases[] = {
    // Joins of 9 parts grow their text by doubling, to 1.8 times its length.
    {"texts joined into array elements",
     "10 DIM S$(30000)\n20 A$=STRING$(255,\"Q\")\n30 FOR I=0 TO 30000\n40 S$(I)=A$+A$+A$+A$+A$+A$+A$+A$+A$\n50 NEXT\n",
     40},
    // T$ keeps the room of B$'s copy when it is emptied; the next store gives that
    // string back to the pool, and the copy of C$ takes it.
    {"a one-byte text after a long temporary",
     "10 DIM S$(20000)\n20 C$=\"A\":B$=STRING$(255,\"X\"):B$=B$+B$+B$+B$+B$+B$+B$+B$+B$+B$+B$+B$+B$+B$+B$\n"
     "30 FOR I=0 TO 20000\n40 T$=B$:T$=\"\"\n50 S$(I)=C$\n60 NEXT\n70 PRINT \"END\"\n",
     0},
    {"a doubling string", "10 A$=\"X\"\n20 FOR I=1 TO 40:A$=A$+A$:NEXT\n", 20},
    // A line of 24 MB, written by the program, read back whole.
    {"a long line read from a file",
     "10 A$=STRING$(255,\"L\"):FOR I=1 TO 8:A$=A$+A$:NEXT\n20 OPEN \"LONG\" FOR OUTPUT AS #1\n"
     "30 FOR I=1 TO 370:PRINT #1,A$;:NEXT\n40 CLOSE #1:A$=\"\"\n50 OPEN \"LONG\" FOR INPUT AS #1\n"
     "60 LINE INPUT #1,B$\n",
     60},
    // The same line read by INPUT$, which asks for more characters than it holds.
    {"the characters of a long line read from a file",
     "10 A$=STRING$(255,\"L\"):FOR I=1 TO 8:A$=A$+A$:NEXT\n20 OPEN \"LONG\" FOR OUTPUT AS #1\n"
     "30 FOR I=1 TO 370:PRINT #1,A$;:NEXT\n40 CLOSE #1:A$=\"\"\n50 OPEN \"LONG\" FOR INPUT AS #1\n"
     "60 B$=INPUT$(30000000,#1)\n",
     60},
    {"a string grown in place",
     "10 FOR I=1 TO 1000000:A$=A$+\"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF\":NEXT\n", 10},
};

class MemoryHeld : public ::testing::Test {
protected:
    // Runs the list with the small budget, or another.
    THeadlessOutcome Run(const std::string& list, long budgetMib = kBudgetMib)
    {
        const std::string path = (mFolder.Path() / "prog.bas").string();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << list;
        }
        return run_headless_process({"--memory-limit", std::to_string(budgetMib), "--drive",
                                     "1=" + (mFolder.Path() / "drive1").string(), "--timeout", "300", path});
    }
    void SetUp() override { std::filesystem::create_directories(mFolder.Path() / "drive1"); }

    QuarantineOff mQuarantineOff;
    TTempFolder mFolder{"kivo-memory-held"};
};

TEST_F(MemoryHeld, RunsThatKeepMuchTextStayNearTheBudget)
{
    const THeadlessOutcome empty = Run("10 PRINT \"END\"\n");
    ASSERT_EQ(empty.status, 0) << empty.err;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const THeadlessOutcome outcome = Run(c.list);
        if (c.outOfMemoryLine == 0) {
            EXPECT_EQ(outcome.status, 0) << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find("Out of memory."), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find("Line: " + std::to_string(c.outOfMemoryLine)), std::string::npos) << outcome.err;
        }
        if (kMeasuresHeldMemory) {
            EXPECT_LE(outcome.peakRssKib - empty.peakRssKib, kBudgetMib * 1024 * 3 / 2)
                << "peak " << outcome.peakRssKib << " KiB, an empty run's " << empty.peakRssKib << " KiB";
        }
    }
}

// The compiled program counts too: a list too large for the limit is a compile error.
TEST_F(MemoryHeld, AListTooLargeForTheLimitIsACompileError)
{
    std::string list;
    for (int line = 1; line <= 5000; ++line) list += std::to_string(line) + " A=A+1:B$=\"XY\"\n";
    const THeadlessOutcome outcome = Run(list, 1);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("Out of memory: the list is too large to compile"), std::string::npos) << outcome.err;
    EXPECT_EQ(Run(list).status, 0) << "the same list compiles with more room";
}

// The run's tables of the code are taken from the same budget: a list whose program
// alone would fit the limit, but not with them, is too large to compile.
TEST_F(MemoryHeld, TheRunsTablesOfTheCodeCountInTheCompile)
{
    std::string list;
    for (int line = 1; line <= 15000; ++line) list += std::to_string(line) + " A=A+1:B$=\"XY\"\n";
    const THeadlessOutcome outcome = Run(list, 8);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("Out of memory: the list is too large to compile"), std::string::npos) << outcome.err;
}

// Reading a list, and the copy the compiler reads, are charged as the compile is: a
// list too large for the limit beside its copy ends with the memory error before its
// first line is looked at, whether it is the driver's list or one a RUN names.
TEST_F(MemoryHeld, AListIsChargedFromItsReadingOn)
{
    std::string list = "10 PRINT \"" + std::string(600, 'A') + "\"\n";  // a line too long
    for (int line = 20; line < 1000000; line += 10) list += std::to_string(line) + " PRINT \"ABCDEFGH\"\n";
    ASSERT_GT(list.size(), size_t{2} << 20);
    std::ofstream((mFolder.Path() / "drive1" / "BIG.BAS").string(), std::ios::binary) << list;
    for (const std::string& run : {list, std::string("10 RUN \"BIG.BAS\"\n")}) {
        const THeadlessOutcome outcome = Run(run, 2);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("Out of memory: the list is too large to compile"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(outcome.err.find("Line too long"), std::string::npos) << outcome.err;
    }
}

// A binary-saved list is decoded within the budget too: one whose text does not fit
// beside it ends with the memory error, as the driver's list and by RUN, CHAIN and
// CHAIN MERGE.
TEST_F(MemoryHeld, ABinarySavedListIsDecodedWithinTheBudget)
{
    std::string list = "\xFE";
    const std::string body = "\xC0 12345:\xC0 6789";
    for (int n = 0; list.size() < (std::size_t{3} << 20); ++n) {
        const int length = static_cast<int>(body.size()) + 5;
        const int line = n % 65000 + 1;
        list += std::string{static_cast<char>(length), 0, static_cast<char>(line & 0xFF), static_cast<char>(line >> 8)};
        list += body + '\0';
    }
    list += '\x1A';
    std::ofstream((mFolder.Path() / "drive1" / "BIG.BAS").string(), std::ios::binary) << list;
    for (const std::string& run : {list, std::string("10 RUN \"BIG.BAS\"\n"), std::string("10 CHAIN \"BIG.BAS\"\n"),
                                   std::string("10 CHAIN MERGE \"BIG.BAS\"\n")}) {
        SCOPED_TRACE(run.substr(0, 24));
        const THeadlessOutcome outcome = Run(run, 4);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("Out of memory: the list is too large to compile"), std::string::npos)
            << outcome.err;
    }
}

}  // namespace
