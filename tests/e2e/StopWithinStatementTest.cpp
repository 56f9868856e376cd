// A stop (a signal to kivo-headless, or its time-out) that comes while a statement
// works on a long text: the statement either runs whole or not at all. Each program
// writes records for ever, each record made by one expression over a text of megabytes
// whose work takes most of the loop's time, so that the stop nearly always comes in
// the middle of it. A join of two megabytes runs to its end and its record is written
// as it should be; a search of eight megabytes, which asks for the stop as it goes,
// gives up and writes nothing. Either way no record holds what a cut-short join or
// search would have given.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

constexpr double RUN_LIMIT_SECONDS = 30;

struct TLongWork {
    const char* name;
    const char* list;
    // The record of the loop's pass `i`, without its line end.
    std::function<std::string(long)> record;
};

// Line 10 makes A$ of 255 × 2^n bytes of "#" ending in "Z".
const TLongWork WORKS[] = {
    {"JoinOfTwoMegabytes",
     "10 A$=STRING$(255,\"#\"):FOR K=1 TO 13:A$=A$+A$:NEXT:A$=A$+\"Z\"\n"
     "20 OPEN \"RECS.DAT\" FOR OUTPUT AS #1\n"
     "30 I=I+1:PRINT #1,RIGHT$(A$+STR$(I),9):GOTO 30\n",
     [](long i) {
         const std::string joined = std::string(9, '#') + "Z " + std::to_string(i);
         return joined.substr(joined.size() - 9);
     }},
    {"SearchOfEightMegabytes",
     "10 A$=STRING$(255,\"#\"):FOR K=1 TO 15:A$=A$+A$:NEXT:A$=A$+\"Z\"\n"
     "20 OPEN \"RECS.DAT\" FOR OUTPUT AS #1\n"
     "30 I=I+1:PRINT #1,INSTR(A$,\"Z\")-LEN(A$)+I:GOTO 30\n",
     [](long i) { return " " + std::to_string(i) + " "; }},
};

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first of `seen`'s records that is not the one its pass should have written, or
// "" when they are all whole and right; at least one record is wanted.
std::string first_wrong_record(const TLongWork& work, const std::string& seen)
{
    if (seen.empty()) return "(no record)";
    size_t at = 0;
    for (long i = 1; at < seen.size(); ++i) {
        const std::string expected = work.record(i) + "\r\n";
        if (seen.compare(at, expected.size(), expected) != 0)
            return "record " + std::to_string(i) + ": " + seen.substr(at, 40);
        at += expected.size();
    }
    return "";
}

TEST(StopWithinStatementRecords, AreReadExactly)
{
    const TLongWork& join = WORKS[0];
    const TLongWork& search = WORKS[1];
    EXPECT_EQ(join.record(7), "######Z 7");
    EXPECT_EQ(join.record(123456), "#Z 123456");
    EXPECT_EQ(first_wrong_record(join, "######Z 1\r\n######Z 2\r\n"), "");
    EXPECT_NE(first_wrong_record(join, ""), "");
    EXPECT_NE(first_wrong_record(join, "######Z 1\r\n########Z\r\n"), "");   // a join cut short
    EXPECT_NE(first_wrong_record(join, "######Z 1\r\n######Z 2"), "");       // no line end
    EXPECT_NE(first_wrong_record(join, "######Z 1\r\n######Z 2\r\n#"), "");  // a record begun
    EXPECT_NE(first_wrong_record(join, "######Z 2\r\n"), "");                // out of order
    EXPECT_EQ(first_wrong_record(search, " 1 \r\n 2 \r\n"), "");
    EXPECT_NE(first_wrong_record(search, " 1 \r\n-2097151 \r\n"), "");  // a search cut short
}

class StopWithinStatement : public ::testing::TestWithParam<TLongWork> {};

TEST_P(StopWithinStatement, LeavesEveryRecordRight)
{
    const TLongWork& work = GetParam();
    // Each stop lands in the long work with a high chance, not a certainty: a few runs
    // make a statement cut short all but sure to be seen.
    for (int pass = 0; pass < 3; ++pass) {
        for (const bool bySignal : {true, false}) {
            SCOPED_TRACE(std::string(bySignal ? "SIGTERM" : "time-out") + ", pass " + std::to_string(pass));
            TTempFolder drive("kivo-stop-within");
            const std::filesystem::path list = drive.Path() / "RECS.BAS";
            std::ofstream(list, std::ios::binary) << work.list;
            const std::filesystem::path out = drive.Path() / "RECS.DAT";
            THeadlessOutcome outcome;
            if (bySignal) {
                const auto writing = [&out] {
                    std::error_code ec;
                    return std::filesystem::file_size(out, ec) > 0 && !ec;
                };
                outcome = run_headless_process_signalled(
                    {"--drive", "1=" + drive.Path().string(), "--timeout", "600", list.string()}, writing, SIGTERM,
                    RUN_LIMIT_SECONDS);
                EXPECT_EQ(outcome.endSignal, SIGTERM) << "status " << outcome.status << ": " << outcome.err;
            } else {
                // A time-out that comes before the loop (a slow start on a loaded
                // machine) is given again, longer.
                for (const char* timeout : {"1", "4", "16"}) {
                    outcome = run_headless_process(
                        {"--drive", "1=" + drive.Path().string(), "--timeout", timeout, list.string()},
                        RUN_LIMIT_SECONDS);
                    EXPECT_EQ(outcome.status, 3) << outcome.err;
                    if (!file_text(out).empty()) break;
                }
            }
            EXPECT_TRUE(outcome.out.ends_with("Break in 30\nOk\n")) << outcome.out;
            EXPECT_EQ(first_wrong_record(work, file_text(out)), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(E2E, StopWithinStatement, ::testing::ValuesIn(WORKS),
                         [](const ::testing::TestParamInfo<TLongWork>& workInfo) { return workInfo.param.name; });

}  // namespace
