// Doubles that a single cannot tell apart, compared, copied and stored by the blocks as
// the codes do: two values equal as singles and not as doubles, in elements and in
// variables. A block that reads a double as a single finds them equal where the codes
// do not, and its IF takes the other way.

#include <gtest/gtest.h>

#include <string>

#include "machine/runplan/RunKinds.h"
#include "platform/Locale.h"
#include "tests/machine/runplan/BothRunsExpect.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/PlannedKinds.h"

namespace {

class FusedDoubles : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

// A#(0) and P# hold the larger of the two, A#(1) and Q# the smaller; as singles both
// are 1. B#(1) is the double next above 1, B#(0) is 1.
const std::string DOUBLES_SETUP = "10 DIM A#(3),B#(3):J%=1:A#(0)=1.000000001#:A#(1)=1#:P#=A#(0):Q#=A#(1):"
                                  "B#(0)=1#:B#(1)=1.0000000000000002#\n";

const char* const COMPARISONS[] = {"=", "<>", "<", "<=", ">", ">="};

// Runs `program` fused and plain and expects both to print `screen`, with no error.
void expect_doubles_shown(const std::string& program, const std::string& screen)
{
    expect_both_runs(program, false, screen, "");
}

// Each comparison of the larger with the smaller, each way round, in an IF of its own
// line that prints the comparison when it holds.
TEST_F(FusedDoubles, ACompareOfDoublesEqualAsSinglesTellsThemApart)
{
    struct TRow {
        const char* larger;
        const char* smaller;
        TRunKind kind;  // what the IF on them plans
    };
    const TRow rows[] = {
        {"A#(J%-1)", "A#(J%)", rkElementsCompareFJmp},
        {"B#(J%)", "B#(J%-1)", rkElementsCompareFJmp},
        {"P#", "Q#", rkGeDoubleFJmp},
        {"P#", "A#(J%)", rkLoadElement},
        {"P#+0", "Q#", rkGeDoubleFJmp},
    };
    for (const TRow& row : rows)
        for (const bool largerFirst : {true, false}) {
            const std::string left = largerFirst ? row.larger : row.smaller;
            const std::string right = largerFirst ? row.smaller : row.larger;
            std::string program = DOUBLES_SETUP;
            int line = 20;
            for (const char* compare : COMPARISONS) {
                program +=
                    std::to_string(line) + " IF " + left + compare + right + " THEN PRINT \"" + compare + "\";\n";
                line += 10;
            }
            expect_doubles_shown(program, largerFirst ? "<>>>=Ok\n" : "<><<=Ok\n");
            EXPECT_TRUE(plan_holds(program, row.kind)) << program << " plans no " << RUN_KIND_ROWS[row.kind].name;
        }
}

// Copies and stores of the elements and variables keep every bit: the variables left are
// compared to their last digit, and the program compares what was copied with A#(0).
TEST_F(FusedDoubles, ACopyOrStoreOfADoubleKeepsEveryBit)
{
    struct TRow {
        const char* statement;
        TRunKind kind;
    };
    const TRow rows[] = {
        {"V#=A#(J%-1)", rkCopyElement},       {"A#(J%+1)=P#", rkStoreVarElement}, {"A#(J%+1)=A#(J%-1)", rkMoveElement},
        {"A#(J%+1)=P#*1", rkStoreElementRef}, {"V#=V#+A#(J%-1)", rkLoadElement},
    };
    for (const TRow& row : rows) {
        const std::string program = DOUBLES_SETUP + "20 " + row.statement + "\n30 PRINT A#(J%+1)=A#(0);V#=A#(0)\n";
        const bool intoV = row.statement[0] == 'V';
        expect_doubles_shown(program, intoV ? " 0 -1\nOk\n" : "-1  0\nOk\n");
        EXPECT_TRUE(plan_holds(program, row.kind)) << program << " plans no " << RUN_KIND_ROWS[row.kind].name;
    }
}

// A FOR loop with a constant step counts as its body would count by hand: the counter
// after the loop equals a sum of the same steps stored one by one in a variable of its
// type. A fixed step that went through a single on the way would leave a double counter
// off in its last digits.
TEST_F(FusedDoubles, AFixedStepLoopCountsInItsCountersType)
{
    const char* const rows[] = {
        "10 FOR D#=0 TO 1 STEP .1#:NEXT\n20 E#=0:FOR K%=1 TO 11:E#=E#+.1#:NEXT\n",
        "10 FOR D#=1 TO 0 STEP -.1#:NEXT\n20 E#=1:FOR K%=1 TO 11:E#=E#-.1#:NEXT\n",
        "10 FOR D#=5 TO 1 STEP -1.3#:NEXT\n20 E#=5:FOR K%=1 TO 4:E#=E#-1.3#:NEXT\n",
    };
    for (const char* row : rows) {
        const std::string counter = std::string(row).substr(7, 2);
        const std::string program = std::string(row) + "30 PRINT " + counter + "=E" + counter.substr(1) + "\n";
        expect_doubles_shown(program, "-1\nOk\n");
    }
}

}  // namespace
