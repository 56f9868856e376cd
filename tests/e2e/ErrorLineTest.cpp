// A run-time error names the line of the statement that failed, also in a loop over
// lines and after a jump back, and when the run came back into the middle of that
// line: after RETURN from a GOSUB or from an event trap, after NEXT, WEND or a WHILE or
// FOR that is passed over, after a jump to a label that stands after a statement, and
// after a DEF FN call; and RUN or CHAIN of a missing file names its own line, not the
// program's last, and so does RUN or CHAIN of a line or label that is not there. Each
// program runs through kivo-headless in both modes, with and without the fast paths;
// the screen line and the alert's "Line:" must both name the failing line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

struct TErrorLineCase {
    const char* name;
    const char* program;
    const char* screenLine;  // the error as the screen shows it
    int line;                // the line the alert names
    std::vector<std::string> args;
};

void PrintTo(const TErrorLineCase& c, std::ostream* out)
{
    *out << c.name;
}

const TErrorLineCase CASES[] = {
    {"ReturnFromGosub", "10 GOSUB 70:PRINT 1/0\n60 END\n70 A=2\n80 RETURN\n", "Division by zero in 10", 10, {}},
    {"ReturnFromNestedGosubs",
     "10 GOSUB 100:PRINT 1/0\n20 END\n100 GOSUB 200\n110 RETURN\n200 RETURN\n",
     "Division by zero in 10",
     10,
     {}},
    {"ReturnFromOnGosub",
     "10 ON 2 GOSUB 60,70:PRINT 1/0\n50 END\n60 RETURN\n70 A=2\n80 RETURN\n",
     "Division by zero in 10",
     10,
     {}},
    {"Next", "10 FOR I=1 TO 2:PRINT 1/(2-I)\n20 NEXT\n", "Division by zero in 10", 10, {}},
    {"NextOfAnInnerLoop",
     "10 FOR I=1 TO 2:FOR J=1 TO 2:PRINT 1/(2-J)\n20 NEXT:NEXT\n",
     "Division by zero in 10",
     10,
     {}},
    {"Wend", "10 WHILE I<2:PRINT 1/(1-I):I=I+1\n20 WEND\n", "Division by zero in 10", 10, {}},
    {"WhilePassedOver", "10 WHILE 0\n20 PRINT 1\n30 WEND:PRINT 1/0\n", "Division by zero in 30", 30, {}},
    {"ForPassedOver", "10 FOR I=2 TO 1\n20 PRINT 1\n30 NEXT:PRINT 1/0\n", "Division by zero in 30", 30, {}},
    {"ReturnToALine", "10 GOSUB 100\n20 END\n30 PRINT 1/0\n100 RETURN 30\n", "Division by zero in 30", 30, {}},
    {"ReturnToALabelAfterAStatement",
     "10 GOSUB 100\n20 END\n30 A=1:*BACK:PRINT 1/0\n100 RETURN *BACK\n",
     "Division by zero in 30",
     30,
     {}},
    {"GotoALabelAfterAStatement", "10 GOTO *MID\n20 END\n30 A=1:*MID:PRINT 1/0\n", "Division by zero in 30", 30, {}},
    {"GosubALabelAfterAStatement",
     "10 GOSUB *MID\n20 END\n30 A=1:*MID:PRINT 1/0:RETURN\n",
     "Division by zero in 30",
     30,
     {}},
    {"OnGotoALabelAfterAStatement",
     "10 ON 1 GOTO *MID\n20 END\n30 A=1:*MID:PRINT 1/0\n",
     "Division by zero in 30",
     30,
     {}},
    {"RunFromALabelAfterAStatement", "10 RUN *MID\n20 END\n30 A=1:*MID:PRINT 1/0\n", "Division by zero in 30", 30, {}},
    {"ReturnFromAKeyTrap",
     "10 ON KEY GOSUB 100:KEY(1) ON\n20 SLEEP 200:PRINT 1/0\n30 END\n100 A=1\n110 RETURN\n",
     "Division by zero in 20",
     20,
     {"--clock", "simulated", "--keys", "\\w{100}\\F1"}},
    {"InAUserFunctionsBody", "10 DEF FNA(X)=1/X\n20 A=1:PRINT FNA(0)\n", "Division by zero in 20", 20, {}},
    {"AfterAUserFunctionReturns",
     "10 DEF FNA(X)=X\n20 GOSUB 100:PRINT FNA(1)/0\n30 END\n100 RETURN\n",
     "Division by zero in 20",
     20,
     {}},
    {"StopAfterReturn", "10 GOSUB 70:STOP\n60 END\n70 RETURN\n", "Break in 10", 10, {}},
    {"RunOfAMissingFile", "10 RUN \"NONE.BAS\"\n20 END\n", "File not found in 10", 10, {}},
    {"ChainOfAMissingFileAfterReturn",
     "10 GOSUB 70:CHAIN \"NONE.BAS\"\n60 END\n70 RETURN\n",
     "File not found in 10",
     10,
     {}},
    {"UndefinedLineAfterReturn", "10 GOSUB 70:GOTO 500\n60 END\n70 RETURN\n", "Undefined line number in 10", 10, {}},
    {"RunOfAMissingLine", "10 RUN 999\n", "Undefined line number in 10", 10, {}},
    {"RunOfAMissingLineAfterReturn",
     "10 GOSUB 100:RUN 999\n20 END\n100 RETURN\n",
     "Undefined line number in 10",
     10,
     {}},
    {"RunOfAMissingLabel", "10 PRINT 1\n20 RUN *NOPE\n30 END\n", "Undefined label in 20", 20, {}},
    {"LoopOverLines", "10 FOR I=1 TO 2\n20 A=A+1\n30 PRINT 1/(2-I)\n40 NEXT I\n", "Division by zero in 30", 30, {}},
    {"LoopOverLinesFirstStatement",
     "10 FOR I%=1 TO 2\n20 PRINT 1/(2-I%)\n30 NEXT I%\n",
     "Division by zero in 20",
     20,
     {}},
    {"DoubleLoopToAVariable",
     "10 L#=2:FOR I#=1 TO L#\n20 A=A+1\n30 PRINT 1/(2-I#)\n40 NEXT\n",
     "Division by zero in 30",
     30,
     {}},
    {"AfterALoopOverLines", "10 FOR I=1 TO 2\n20 A=A+1\n30 NEXT I\n40 PRINT 1/0\n", "Division by zero in 40", 40, {}},
    {"GotoBackOverLines", "10 K=0\n20 K=K+1\n30 IF K<3 THEN 20\n40 PRINT 1/0\n", "Division by zero in 40", 40, {}},
    {"GotoALine", "10 GOTO 30\n20 END\n30 PRINT 1/0\n", "Division by zero in 30", 30, {}},
    {"StopInALoopOverLines", "10 FOR I=1 TO 3\n20 A=A+1\n30 IF I=2 THEN STOP\n40 NEXT\n", "Break in 30", 30, {}},
};

struct TRunWay {
    const char* mode;
    bool fusion;
};

void PrintTo(const TRunWay& way, std::ostream* out)
{
    *out << way.mode << (way.fusion ? "" : " --no-fusion");
}

class ChainedStart : public ::testing::TestWithParam<TRunWay> {};

class EndOfRun : public ::testing::TestWithParam<TRunWay> {};

class ErrorLine : public ::testing::TestWithParam<std::tuple<TErrorLineCase, TRunWay>> {};

TEST_P(ErrorLine, NamesTheLineOfTheFailingStatement)
{
    const auto& [c, way] = GetParam();
    const fs::path list =
        fs::temp_directory_path() / ("kivo-error-line-" + std::string(c.name) + "-" + way.mode +
                                     (way.fusion ? "-fused-" : "-plain-") + std::to_string(::getpid()) + ".bas");
    std::ofstream(list, std::ios::binary) << c.program;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--mode", way.mode});
    if (!way.fusion) args.push_back("--no-fusion");
    args.push_back(list.string());
    const THeadlessOutcome outcome = run_headless_process(args);
    std::error_code ignored;
    fs::remove(list, ignored);

    EXPECT_EQ(outcome.status, 1) << outcome.err;
    const std::string shown = std::string(c.screenLine) + "\nOk\n";
    ASSERT_GE(outcome.out.size(), shown.size()) << outcome.out;
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - shown.size()), shown) << outcome.out;
    if (std::string_view(c.screenLine).starts_with("Break in")) {
        // A STOP is a break, told on the screen alone, as the STOP key's is.
        EXPECT_EQ(outcome.err.find("Line: "), std::string::npos) << outcome.err;
        return;
    }
    const std::string alertLine = "Line: " + std::to_string(c.line) + "\n";
    EXPECT_NE(outcome.err.find(alertLine), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("Line: "), outcome.err.rfind("Line: ")) << "one alert, one line\n" << outcome.err;
}

// The missing start of a CHAIN is found only by the run of the chained list: its
// error still names the line of the CHAIN, on the screen as in the alert.
TEST_P(ChainedStart, AMissingStartNamesTheLineOfTheChain)
{
    const TRunWay way = GetParam();
    fixture_drives::TFixtureDrives drives;
    std::ofstream(drives.Drive(1) / "B.BAS", std::ios::binary) << "10 PRINT \"B\"\n20 *THERE:PRINT \"T\"\n";
    for (const std::string start : {"999", "*NOPE"}) {
        SCOPED_TRACE(start);
        const auto list = drives.Root / "list.bas";
        std::ofstream(list, std::ios::binary)
            << "10 PRINT \"A\"\n20 GOSUB 40:CHAIN \"B.BAS\"," << start << "\n30 END\n40 RETURN\n";
        std::vector<std::string> args = {"--drive", "1=" + drives.Drive(1).string(), "--mode", way.mode};
        if (!way.fusion) args.push_back("--no-fusion");
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process(args);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        const std::string error = start == "999" ? "Undefined line number in 20" : "Undefined label in 20";
        EXPECT_EQ(outcome.out, "A\n" + error + "\nOk\n") << "no Ok before the chained list runs";
        EXPECT_NE(outcome.err.find("Line: 20\n"), std::string::npos) << outcome.err;
    }
}

// A write-out that fails when the run has left the program (a file-size limit stands in
// for a full disk) names the line the run left from: the END's, or the last line's when
// the run ran off the end; the file and what it lost follow. Only the last item of the
// last PRINT # (8,060 bytes before it, 8,260 after) passes the limit, so a timed write-out
// during the run, which a slow build may make, can fail only after the last write: its
// failure is then told at the END or the run's end all the same.
TEST_P(EndOfRun, AFailedWriteOutNamesTheLineTheRunLeftFrom)
{
    const TRunWay way = GetParam();
    const struct {
        const char* program;
        const char* error;
    } rows[] = {
        {"10 OPEN \"1:OUT.TXT\" FOR OUTPUT AS #1\n20 A$=STRING$(200,\"X\")\n25 FOR I=1 TO 30:PRINT #1,A$:NEXT\n"
         "27 PRINT #1,A$;A$;A$;A$;A$;A$;A$;A$;A$;A$;A$;\n30 END\n40 PRINT \"NEVER\"\n",
         "Disk I/O error in 30"},
        {"10 OPEN \"1:OUT.TXT\" FOR OUTPUT AS #1\n20 A$=STRING$(200,\"X\")\n30 FOR I=1 TO 30:PRINT #1,A$:NEXT\n"
         "35 PRINT #1,A$;A$;A$;A$;A$;A$;A$;A$;A$;A$;A$;\n40 I=0\n",
         "Disk I/O error in 40"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        fixture_drives::TFixtureDrives drives;
        const auto list = drives.Root / "list.bas";
        std::ofstream(list, std::ios::binary) << row.program;
        std::vector<std::string> args = {"--drive", "1=" + drives.Drive(1).string(), "--mode", way.mode};
        if (!way.fusion) args.push_back("--no-fusion");
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process_with_file_limit(args, 8192);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        // The error, then what the file lost, named (the counts are PrintedFile's).
        const std::string head = std::string(row.error) + "\n";
        const std::string tail = " bytes printed to 1:OUT.TXT could not be written\nOk\n";
        ASSERT_GT(outcome.out.size(), head.size() + tail.size()) << outcome.out;
        EXPECT_EQ(outcome.out.substr(0, head.size()), head) << outcome.out;
        EXPECT_EQ(outcome.out.substr(outcome.out.size() - tail.size()), tail) << outcome.out;
        const std::string lost = outcome.out.substr(head.size(), outcome.out.size() - head.size() - tail.size());
        EXPECT_TRUE(!lost.empty() && lost.find_first_not_of("0123456789") == std::string::npos && lost != "0")
            << outcome.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ChainedStart,
                         ::testing::Values(TRunWay{"disk", true}, TRunWay{"disk", false}, TRunWay{"dos", true},
                                           TRunWay{"dos", false}),
                         [](const auto& row) {
                             return std::string(row.param.mode) + (row.param.fusion ? "" : "_NoFusion");
                         });

INSTANTIATE_TEST_SUITE_P(Ways, EndOfRun,
                         ::testing::Values(TRunWay{"disk", true}, TRunWay{"disk", false}, TRunWay{"dos", true},
                                           TRunWay{"dos", false}),
                         [](const auto& row) {
                             return std::string(row.param.mode) + (row.param.fusion ? "" : "_NoFusion");
                         });

INSTANTIATE_TEST_SUITE_P(Ways, ErrorLine,
                         ::testing::Combine(::testing::ValuesIn(CASES),
                                            ::testing::Values(TRunWay{"disk", true}, TRunWay{"disk", false},
                                                              TRunWay{"dos", true}, TRunWay{"dos", false})),
                         [](const auto& row) {
                             const TErrorLineCase& c = std::get<0>(row.param);
                             const TRunWay& way = std::get<1>(row.param);
                             return std::string(c.name) + "_" + way.mode + (way.fusion ? "" : "_NoFusion");
                         });

}  // namespace

namespace {

// The error and "Ok" after it leave nothing of the rows they land on behind them, also
// where the message runs on into the next row: "Ok" takes a fresh row.
TEST(ErrorLineRows, OkAfterAWrappedErrorTakesAFreshRow)
{
    const fs::path list = fs::temp_directory_path() / ("kivo-error-rows-" + std::to_string(::getpid()) + ".bas");
    std::ofstream(list, std::ios::binary) << "10 CLS\n"
                                             "20 FOR I=0 TO 4:LOCATE 0,I:PRINT STRING$(79,\"x\");:NEXT\n"
                                             "30 LOCATE 60,1:PRINT \"abc\";\n"
                                             "40 A=1/0\n";
    const THeadlessOutcome outcome = run_headless_process({list.string()});
    std::error_code ignored;
    fs::remove(list, ignored);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    const std::string x79(79, 'x');
    const std::string shown = x79 + "\n" + std::string(60, 'x') + "abcDivision by zero\nin 40\nOk\n" + x79 + "\n";
    EXPECT_EQ(outcome.out.substr(0, shown.size()), shown) << outcome.out;
}

}  // namespace
