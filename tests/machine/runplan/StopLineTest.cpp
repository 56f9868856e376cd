// A stop (the STOP key, Kill, the time-out) names the same line fused and plain. The
// plain run reads the stop request before every code; the fused one after jumps and
// handlers only, so it may see a request after the jump that follows it, where the run
// has landed in another line, or on the code after a line's beginning that it passes
// without a code of its own. It then names the line of the code that jumped, or of the
// handler, as the plain run does. Here the request comes at a chosen assignment, as a
// key pressed at that moment, so that both runs meet it at the same place.

#include <gtest/gtest.h>

#include <string>

#include "tests/machine/runplan/FusedPlainRun.h"

namespace {

// A machine that asks itself to stop at its run's `stopAt`th assignment.
class TMachineStoppedAt : public TVMachine {
public:
    TMachineStoppedAt(long stopAt, TMidCode* mid, TBasicRsrc* rsrc)
        : TVMachine("Virtual Machine", mid, rsrc, nullptr, nullptr, nullptr), mStopAt(stopAt)
    {
        WatchesVarAccess = true;
    }

protected:
    void RegisterVarAccess(int, TVarInfo*, long) override
    {
        if (++mAssignments == mStopAt) Terminate();
    }

private:
    long mStopAt;
    long mAssignments = 0;
};

struct TStopRow {
    const char* name;
    const char* program;
    long stopAt;  // the assignment at which the stop is asked
    const char* error;
};

const TStopRow ROWS[] = {
    // The request comes just before the jump back; the fused run meets it after the jump.
    {"GotoBackToALine", "10 A=0\n20 A=A+1\n30 B=B+1\n40 C=C+1:GOTO 20\n", 4, "Break in 40"},
    {"GotoBackToALabel", "10 A=0\n20 *TOP:A=A+1\n30 B=B+1\n40 C=C+1:GOTO *TOP\n", 4, "Break in 40"},
    {"IfBackToALine", "10 A=0\n20 A=A+1\n30 B=B+1\n40 C=C+1:IF C<9 THEN 20\n", 4, "Break in 40"},
    {"GosubALine", "10 A=1:GOSUB 100\n20 END\n100 B=1\n110 RETURN\n", 1, "Break in 10"},
    {"GosubALabel", "10 A=1:GOSUB *SUB\n20 END\n100 *SUB:B=1\n110 RETURN\n", 1, "Break in 10"},
    {"ReturnToALinesEnd", "10 GOSUB 100\n20 A=1\n30 END\n100 B=1:RETURN\n", 1, "Break in 100"},
    {"ReturnIntoALine", "10 GOSUB 100:A=1\n30 END\n100 B=1:RETURN\n", 1, "Break in 100"},
    {"NextOverLines", "10 FOR I=1 TO 9\n20 A=A+1\n30 B=B+1:NEXT\n", 3, "Break in 30"},
    // The request comes in a handler at a line's end: the next line has not begun.
    {"AHandlerAtALinesEnd", "10 READ A\n20 B=1\n30 DATA 5\n", 1, "Break in 10"},
    {"AHandlerBeforeAJump", "10 A=0\n20 B=B+1\n30 READ A:GOTO 20\n40 DATA 1,2,3\n", 3, "Break in 30"},
};

TEST(StopLine, AStopAfterAJumpOrAtALinesEndNamesTheSameLineFusedAndPlain)
{
    for (const TStopRow& row : ROWS) {
        for (const bool oldListings : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (oldListings ? " (old listings)" : " (setting off)"));
            const auto run = [&row, oldListings](bool fusion) {
                return compile_and_run(
                    row.program,
                    [&row, fusion, oldListings](TMidCode& mid, int32_t mode) {
                        TBasicRsrc rsrc;
                        TMachineStoppedAt machine(row.stopAt, &mid, &rsrc);
                        machine.SetRuntimeCompatiMode(mode);
                        machine.SetFusion(fusion);
                        machine.SetOldListings(oldListings);
                        if (!machine.SetStartPos(TRunRequest{})) return not_started();
                        machine.Execute();
                        TRunShown shown;
                        shown.ended = true;
                        shown.error = machine.ErrorText();
                        return shown;
                    },
                    oldListings);
            };
            const TRunShown plain = run(false);
            const TRunShown fused = run(true);
            ASSERT_TRUE(plain.ended && fused.ended);
            EXPECT_EQ(plain.error, row.error);
            EXPECT_EQ(fused.error, row.error);
        }
    }
}

}  // namespace
