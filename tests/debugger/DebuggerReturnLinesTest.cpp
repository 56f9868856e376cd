// Back in the middle of a line after RETURN or NEXT, the debugger names that line:
// where a pause stops, where a run-time error is shown and where a call is made.

#include "tests/debugger/DebuggerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A pause stops before every instruction: those of line 80, then the first one the
// RETURN comes back to, which lies in line 10.
TEST_F(DebuggerTest, PauseAfterAReturnStopsInTheCallingLine)
{
    Load("10 GOSUB 70:A=1\n"
         "60 END\n"
         "70 B=2\n"
         "80 RETURN\n");
    machine->AddBreakPoint(80);
    Start();
    size_t at = BreakThenGo(80, DRM_STOP);
    std::string pause;
    for (int step = 0; step < 10; ++step) {
        pause = sink->WaitForPrefix("dbbr", at);
        ASSERT_FALSE(pause.empty()) << "no pause after line 80";
        at = sink->IndexAfter(pause, at);
        if (pause != "dbbr 80") break;
        machine->SetDebugRunMode(DRM_STOP);
        machine->Unbreak();
    }
    EXPECT_EQ(pause, "dbbr 10");
    EXPECT_LT(sink->IndexAfter("rcsr"), at) << "the RETURN ran before this pause";
    machine->SetDebugRunMode(DRM_RUN);
    machine->Unbreak();
    EXPECT_EQ(WaitEnd(), 0) << alerts.Last();
}

struct TErrorLineCase {
    const char* name;
    const char* program;
};

void PrintTo(const TErrorLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class DebuggerErrorLine : public DebuggerTest, public ::testing::WithParamInterface<TErrorLineCase> {};

// Each program fails in line 10 after it came back into it.
TEST_P(DebuggerErrorLine, ShowsTheLineOfTheFailingStatement)
{
    Load(GetParam().program);
    Start();
    EXPECT_EQ(WaitEnd(), 1);
    const std::vector<std::string> lines = sink->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "sslr 10");
    EXPECT_EQ(lines.back(), "dbed failed");
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_NE(alerts.Last().find("Line: 10\n"), std::string::npos) << alerts.Last();
}

INSTANTIATE_TEST_SUITE_P(WaysBack, DebuggerErrorLine,
                         ::testing::Values(TErrorLineCase{"Return",
                                                          "10 GOSUB 70:PRINT 1/0\n60 END\n70 A=2\n80 RETURN\n"},
                                           TErrorLineCase{"Next", "10 FOR I=1 TO 2:PRINT 1/(2-I)\n20 NEXT\n"},
                                           TErrorLineCase{"Wend", "10 WHILE I<2:PRINT 1/(1-I):I=I+1\n20 WEND\n"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The call stack names the line a GOSUB is made from, also the second GOSUB of a line
// that the first one's RETURN came back to.
TEST_F(DebuggerTest, ACallAfterAReturnNamesItsOwnLine)
{
    Load("10 GOSUB 70:GOSUB 70\n"
         "20 END\n"
         "70 RETURN\n");
    Start();
    EXPECT_EQ(WaitEnd(), 0) << alerts.Last();
    Lines calls;
    for (const std::string& line : sink->Lines())
        if (line.rfind("acsr", 0) == 0) calls.push_back(line);
    EXPECT_EQ(calls, (Lines{"acsr 10", "acsr 10"}));
}

}  // namespace
