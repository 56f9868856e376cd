// A list that writes one number on more than one line: every line runs where it is
// written, a jump reaches the last of them, and the debugger names each line so that
// the view can tell them apart ("clnc 10/1": a line 10 with one more line 10 after it).

#include "tests/debugger/DebuggerTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Rows 0 and 2 are both line 10; the jump in line 30 reaches row 2.
const char* const REPEATED = "10 A=A+1\n"
                             "20 PRINT A\n"
                             "10 B=B+1\n"
                             "30 IF B<2 THEN 10\n"
                             "40 END\n";

struct TRepeatCase {
    const char* name;
    int32_t later;  // of the break point on 10
    Lines run;      // the lines begun and the breaks, in order
};

class DebuggerRepeatedLines : public DebuggerTest, public ::testing::WithParamInterface<TRepeatCase> {};

// Each break is let go on at once; a break the case does not expect ends the run.
TEST_P(DebuggerRepeatedLines, BeginAndBreakOnTheLineThatRuns)
{
    const TRepeatCase& c = GetParam();
    Load(REPEATED);
    machine->AddBreakPoint(10, c.later);
    Start();
    size_t at = 0;
    for (const std::string& line : c.run) {
        if (line.rfind("dbbr", 0) != 0) continue;
        ASSERT_TRUE(sink->WaitFor(line, at)) << "no " << line;
        at = sink->IndexAfter(line, at);
        machine->SetDebugRunMode(DRM_RUN);
        machine->Unbreak();
    }
    const std::string next = sink->WaitForPrefix("db", at);
    if (next != "dbed") machine->Terminate();
    EXPECT_EQ(next, "dbed") << "a break the case does not expect";
    WaitEnd();
    Lines seen;
    for (const std::string& line : sink->Lines())
        if (line.rfind("clnc", 0) == 0 || line.rfind("dbbr", 0) == 0) seen.push_back(line);
    EXPECT_EQ(seen, c.run);
}

INSTANTIATE_TEST_SUITE_P(Lists, DebuggerRepeatedLines,
                         ::testing::Values(TRepeatCase{"TheFirstLineStopsOnce",
                                                       1,
                                                       {"clnc 10/1", "dbbr 10/1", "clnc 20", "clnc 10", "clnc 30",
                                                        "clnc 10", "clnc 30", "clnc 40"}},
                                           TRepeatCase{"TheLastLineStopsAtEachJump",
                                                       0,
                                                       {"clnc 10/1", "clnc 20", "clnc 10", "dbbr 10", "clnc 30",
                                                        "clnc 10", "dbbr 10", "clnc 30", "clnc 40"}},
                                           TRepeatCase{"TheNumberAloneStopsAtEveryLine",
                                                       TBreakPointSet::EVERY_LINE,
                                                       {"clnc 10/1", "dbbr 10/1", "clnc 20", "clnc 10", "dbbr 10",
                                                        "clnc 30", "clnc 10", "dbbr 10", "clnc 30", "clnc 40"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A pause after a RETURN stops in the middle of the line the GOSUB stands on: the
// break names that line, not the one begun last.
TEST_F(DebuggerTest, APauseInTheMiddleOfARepeatedLineNamesIt)
{
    Load("10 GOSUB 100:A=1\n"
         "10 B=2\n"
         "20 END\n"
         "100 RETURN\n");
    machine->AddBreakPoint(100);
    Start();
    ASSERT_TRUE(sink->WaitFor("dbbr 100"));
    size_t at = sink->IndexAfter("dbbr 100");
    std::string pause = "dbbr 100";
    // One code at a time, until the RETURN has run.
    for (int step = 0; step < 20 && pause == "dbbr 100"; ++step) {
        machine->SetDebugRunMode(DRM_STOP);
        machine->Unbreak();
        pause = sink->WaitForPrefix("dbbr", at);
        at = sink->IndexAfter(pause, at);
    }
    EXPECT_EQ(pause, "dbbr 10/1");
    machine->Terminate();
    WaitEnd();
}

}  // namespace
