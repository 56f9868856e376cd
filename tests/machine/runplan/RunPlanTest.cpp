// Which run kinds a line gets: one row per fast path, so that a change to the compiler's
// code shapes or to the planner that loses a fast path fails here, not only in the
// benchmark. And what the stream of run codes guarantees: every code has its plain run
// code, each block stands before the plain run codes of its span and falls back to
// them, and the jumps go to the first run code of the code they name.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/AlertSink.h"
#include "language/Compiler.h"
#include "language/MidCode.h"
#include "language/TokenKind.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"
#include "machine/runplan/RunPlanner.h"
#include "machine/runplan/RunRooms.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/RunSpans.h"

namespace {

const char* kind_name(uint8_t kind)
{
    return kind < std::size(RUN_KIND_ROWS) ? RUN_KIND_ROWS[kind].name : "?";
}

struct TPlanned {
    TMidCode code;
    TRunPlan plan;
};

void plan_program(const std::string& text, bool fusable, TPlanned& out)
{
    TRecordingAlertSink alerts;
    int32_t compatMode = 0;
    TCompiler compiler(&out.code, &alerts);
    ASSERT_TRUE(compiler.Compile(text.c_str(), &compatMode)) << alerts.Last();
    std::optional<TRunPlan> plan = plan_run(
        out.code, [fusable](TVMCodeCmd) { return fusable; }, [] { return false; });
    ASSERT_TRUE(plan.has_value());
    out.plan = std::move(*plan);
}

bool is_plain(uint8_t kind);

// The run code the one at r falls back to: the next one of its code's chain.
size_t fall_back_of(const TRunPlan& plan, size_t r)
{
    const size_t data = RUN_KIND_ROWS[plan.run[r].kind].data;
    return data == 0 ? r + 1 : static_cast<size_t>(plan.run[r + FALL_BACK_ENTRY].code);
}

// The places of the run codes of each code in the code's order, each code's chain from its
// first run code to its plain one, and then the end: every run code but the resumes. A
// code whose first run code is the next code's has none of its own (a line's beginning).
std::vector<size_t> run_codes(const TRunPlan& plan)
{
    std::vector<size_t> places;
    for (size_t k = 0; k + 1 < plan.runIndex.size(); ++k) {
        if (plan.runIndex[k] == plan.runIndex[k + 1]) continue;
        for (size_t r = static_cast<size_t>(plan.runIndex[k]);; r = fall_back_of(plan, r)) {
            if (r >= plan.run.size() || places.size() > plan.run.size()) {
                ADD_FAILURE() << "the chain of code " << k << " runs off the stream";
                return places;
            }
            places.push_back(r);
            if (is_plain(plan.run[r].kind)) break;
        }
    }
    places.push_back(static_cast<size_t>(plan.runIndex.back()));
    return places;
}

std::vector<std::string> kind_names(const TRunPlan& plan)
{
    std::vector<std::string> names;
    for (const size_t r : run_codes(plan)) names.emplace_back(kind_name(plan.run[r].kind));
    return names;
}

// The place of the first run code of `kind`; the stream's size when there is none.
size_t place_of(const TRunPlan& plan, TRunKind kind)
{
    for (const size_t r : run_codes(plan))
        if (plan.run[r].kind == kind) return r;
    return plan.run.size();
}

// A plain run code: a single code or a pair, with nothing left off, holding what its code
// holds (the blocks of NEXT and GOTO span a pair too, and leave nothing).
bool is_plain(uint8_t kind)
{
    // A code's own kind holds what the code holds (its operand, a jump's target, the label
    // a conditional jump expects): PlainHead writes those structs and no other.
    bool ownOperands = false;
    with_operands_type(kind, [&](auto type) {
        using T = typename decltype(type)::type;
        ownOperands = IS_OWN_OPERAND<T> || std::is_same_v<T, TCodeOperand> || std::is_same_v<T, TJumpOperands> ||
                      std::is_same_v<T, TFalseJumpOperands>;
    });
    const TRunKindRow& row = RUN_KIND_ROWS[kind];
    return (row.width == 1 || row.width == 2) && row.left == 0 && ownOperands;
}

struct TFastPath {
    const char* program;
    std::vector<TRunKind> kinds;  // each must be given to some code of the program
};

const TFastPath FAST_PATHS[] = {
    {"10 A=B\n", {rkLoadPlainVar, rkSkipVarRef, rkStorePlain}},
    {"10 A$=INKEY$\n", {rkPushVarRef}},
    {"10 DIM A(3):A(1)=B*2+ABS(C)\n", {rkNumberFunction}},
    {"10 DIM A(3):A(1)=RND(1)+SQR(C)^2:X=RND+Y^X\n", {rkRnd, rkSqrSingle, rkPowSingle}},
    {"10 GOTO 20\n20 END\n", {rkJump, rkGotoLine}},
    {"10 GOSUB 30\n20 END\n30 RETURN\n", {rkCall, rkReturn}},
    {"10 FOR I=1 TO 10:C=C+1:NEXT\n", {rkForStep, rkForTest, rkNextStep, rkNextSingle}},
    {"10 FOR I=1 TO 10:NEXT\n", {rkNextStep, rkNextSingleIdle}},
    {"10 FOR I%=1 TO 10 STEP 2:C=C+1:NEXT\n", {rkNextStep, rkNextWhole}},
    {"10 FOR I%=1 TO 10 STEP 2:NEXT\n", {rkNextStep, rkNextWholeIdle}},
    {"10 FOR I#=1 TO 10 STEP 0.5#:C=C+1:NEXT\n", {rkNextStep, rkNextDouble}},
    {"10 FOR I#=1 TO 10 STEP 0.5#:NEXT\n", {rkNextStep, rkNextDoubleIdle}},
    {"10 FOR I=1 TO N*J:NEXT\n", {rkNextStep, rkNextSingleBy}},
    {"10 FOR I%=1 TO N%*2 STEP 3:NEXT\n", {rkNextStep, rkNextWholeBy}},
    {"10 FOR I#=1 TO N#*2:NEXT\n", {rkNextStep, rkNextDoubleBy}},
    {"10 FOR I%=1 TO N%:C=C+1:NEXT\n", {rkNextStep, rkNextWholeTo}},
    {"10 FOR I%=1 TO N%:NEXT\n", {rkNextStep, rkNextWholeToIdle}},
    {"10 FOR I=1 TO N STEP 0.5:C=C+1:NEXT\n", {rkNextStep, rkNextSingleTo}},
    {"10 FOR I=1 TO N STEP 0.5:NEXT\n", {rkNextStep, rkNextSingleToIdle}},
    {"10 FOR I#=1 TO N#:C=C+1:NEXT\n", {rkNextStep, rkNextDoubleTo}},
    {"10 FOR I#=1 TO N#:NEXT\n", {rkNextStep, rkNextDoubleToIdle}},
    {"10 FOR I=9 TO 1 STEP -1:C=C+1:NEXT\n", {rkNextStep, rkNextSingleDown}},
    {"10 FOR I=9 TO 1 STEP -1:NEXT\n", {rkNextStep, rkNextSingleIdleDown}},
    {"10 FOR I%=9 TO 1 STEP -2:C=C+1:NEXT\n", {rkNextStep, rkNextWholeDown}},
    {"10 FOR I%=9 TO 1 STEP -2:NEXT\n", {rkNextStep, rkNextWholeIdleDown}},
    {"10 FOR I#=9 TO 1 STEP -0.5#:C=C+1:NEXT\n", {rkNextStep, rkNextDoubleDown}},
    {"10 FOR I#=9 TO 1 STEP -0.5#:NEXT\n", {rkNextStep, rkNextDoubleIdleDown}},
    {"10 FOR I=9 TO N*J STEP -1:NEXT\n", {rkNextStep, rkNextSingleByDown}},
    {"10 FOR I%=9 TO N%*2 STEP -3:NEXT\n", {rkNextStep, rkNextWholeByDown}},
    {"10 FOR I#=9 TO N#*2 STEP -1:NEXT\n", {rkNextStep, rkNextDoubleByDown}},
    {"10 FOR I%=9 TO N% STEP -1:C=C+1:NEXT\n", {rkNextStep, rkNextWholeToDown}},
    {"10 FOR I%=9 TO N% STEP -1:NEXT\n", {rkNextStep, rkNextWholeToIdleDown}},
    {"10 FOR I=9 TO N STEP -0.5:C=C+1:NEXT\n", {rkNextStep, rkNextSingleToDown}},
    {"10 FOR I=9 TO N STEP -0.5:NEXT\n", {rkNextStep, rkNextSingleToIdleDown}},
    {"10 FOR I#=9 TO N# STEP -1:C=C+1:NEXT\n", {rkNextStep, rkNextDoubleToDown}},
    {"10 FOR I#=9 TO N# STEP -1:NEXT\n", {rkNextStep, rkNextDoubleToIdleDown}},
    {"10 FOR I%=1 TO N%-M%:NEXT\n", {rkNextStep, rkNextWholeToPair}},
    {"10 FOR I=1 TO N-J STEP 0.5:NEXT\n", {rkNextStep, rkNextSingleToPair}},
    {"10 FOR I#=1 TO N#+J#:NEXT\n", {rkNextStep, rkNextDoubleToPair}},
    {"10 FOR I%=9 TO N%+M% STEP -1:NEXT\n", {rkNextStep, rkNextWholeToPairDown}},
    {"10 FOR I=9 TO N-J STEP -0.5:NEXT\n", {rkNextStep, rkNextSingleToPairDown}},
    {"10 FOR I#=9 TO N#-J# STEP -1:NEXT\n", {rkNextStep, rkNextDoubleToPairDown}},
    {"10 FOR J%=1 TO 2000-I%:NEXT\n", {rkNextStep, rkNextWholeToOffset}},
    {"10 FOR I=1 TO N-1 STEP 0.5:NEXT\n", {rkNextStep, rkNextSingleToOffset}},
    {"10 FOR I#=1 TO 1.5+N#:NEXT\n", {rkNextStep, rkNextDoubleToOffset}},
    {"10 FOR I%=9 TO N%+1 STEP -1:NEXT\n", {rkNextStep, rkNextWholeToOffsetDown}},
    {"10 FOR I=9 TO 1-N STEP -0.5:NEXT\n", {rkNextStep, rkNextSingleToOffsetDown}},
    {"10 FOR I#=9 TO N#-2 STEP -1:NEXT\n", {rkNextStep, rkNextDoubleToOffsetDown}},
    {"10 FOR I=1 TO 3\n20 FOR J%=1 TO 3:NEXT J%\n30 NEXT I\n", {rkForStep, rkForTest, rkNextStep}},
    {"10 FOR I=1 TO N STEP S:NEXT\n", {rkForStep, rkForTest}},
    {"10 FOR I=1 TO LEN(A$):NEXT\n", {rkCmpForFJmp}},
    {"10 IF A%=B% THEN 10\n", {rkEqualIntFJmp}},
    {"10 IF A%<>B% THEN 10\n", {rkNoteqIntFJmp}},
    {"10 IF A%<B% THEN 10\n", {rkLtIntFJmp}},
    {"10 IF A%<=B% THEN 10\n", {rkLeIntFJmp}},
    {"10 IF A%>B% THEN 10\n", {rkGtIntFJmp}},
    {"10 IF A%>=B% THEN 10\n", {rkGeIntFJmp}},
    {"10 IF A%=3 THEN 10\n", {rkEqualIntConstFJmp}},
    {"10 IF A%<>3 THEN 10\n", {rkNoteqIntConstFJmp}},
    {"10 IF A%+B%<3 THEN 10\n", {rkLtIntConstFJmp}},
    {"10 DIM F%(9):IF F%(J%)<=0 THEN 10\n", {rkLeIntConstFJmp}},
    {"10 IF A%>3 THEN 10\n", {rkGtIntConstFJmp}},
    {"10 IF A%>=3 THEN PRINT 1 ELSE 10\n", {rkGeIntConstFJmp}},
    {"10 IF A%=3 THEN 10\n", {rkEqualVarConstFJmp}},
    {"10 IF A%<>3 THEN 10\n", {rkNoteqVarConstFJmp}},
    {"10 IF A%<3 THEN 10\n", {rkLtVarConstFJmp}},
    {"10 IF A%<=32767 THEN 10\n", {rkLeVarConstFJmp}},
    {"10 IF A%>3 THEN 10\n", {rkGtVarConstFJmp}},
    {"10 IF A%>=3 THEN PRINT 1 ELSE 10\n", {rkGeVarConstFJmp}},
    {"10 DIM F%(9):IF F%(J%)<=0 THEN 10\n", {rkElementConstCompareFJmp}},
    {"10 DIM F%(9):IF F%(J-1)=0 THEN 10\n", {rkElementConstCompareFJmp}},
    {"10 DIM A(9):IF A(J)>A(J+1) THEN 10\n", {rkElementsCompareFJmp}},
    {"10 DIM A%(9):IF A%(J%-1)<>A%(J%+1) THEN 10\n", {rkElementsCompareFJmp}},
    {"10 DIM A#(9):IF A#(J+2)<=A#(J) THEN 10\n", {rkElementsCompareFJmp}},
    {"10 IF A!=B! THEN 10\n", {rkEqualSingleFJmp}},
    {"10 IF A!<>B! THEN 10\n", {rkNoteqSingleFJmp}},
    {"10 IF A!<B! THEN 10\n", {rkLtSingleFJmp}},
    {"10 IF A!<=B! THEN 10\n", {rkLeSingleFJmp}},
    {"10 IF A!>B! THEN 10\n", {rkGtSingleFJmp}},
    {"10 IF A!>=B! THEN 10\n", {rkGeSingleFJmp}},
    {"10 IF A#=B# THEN 10\n", {rkEqualDoubleFJmp}},
    {"10 IF A#<>B# THEN 10\n", {rkNoteqDoubleFJmp}},
    {"10 IF A#<B# THEN 10\n", {rkLtDoubleFJmp}},
    {"10 IF A#<=B# THEN 10\n", {rkLeDoubleFJmp}},
    {"10 IF A#>B# THEN 10\n", {rkGtDoubleFJmp}},
    {"10 IF A#>=B# THEN 10\n", {rkGeDoubleFJmp}},
    {"10 N%=A%-B%:N%=A%\\B%+A% MOD B%:A!=B!/C!\n", {rkSubInt, rkIdivInt, rkModInt, rkDivSingle}},
    {"10 A#=B#*C#/D#+1.25#\n", {rkMulDouble, rkDivDouble, rkPushDouble}},
    {"10 X=X+1\n", {rkUpdatePlain, rkCountSingle}},
    {"10 X!=X!-1.5\n", {rkCountSingle}},
    {"10 X%=X%-1:X%=X%+32767\n", {rkCountWhole}},
    {"10 X%=X%+1\n", {rkUpdatePlain}},
    {"10 X%=X%*3\n", {rkUpdatePlain}},
    {"10 X#=X#-1\n", {rkUpdatePlain}},
    {"10 X!=X!+1.5\n", {rkUpdatePlain}},
    {"10 X=X-Y\n", {rkUpdateByVar}},
    {"10 X%=X%+Y%\n", {rkUpdateByVar}},
    {"10 A$=A$+\"AB\"\n", {rkAppendPlain}},
    {"10 A$=B$+C$\n", {rkJoinPlain}},
    {"10 A$=A$+STR$(I)\n", {rkAppendLater, rkAppendStore}},
    {"10 A$=A$+CHR$(65)\n", {rkAppendLater, rkAppendStore, rkAppendChr}},
    {"10 N=LEN(A$)\n", {rkLenOfText}},
    {"10 B$=LEFT$(A$,I+1)\n", {rkReadTextLater, rkStringFunc}},
    {"10 B$=C$+MID$(A$,I,1)\n", {rkReadTextLater, rkStringFuncJoin}},
    {"10 N=INSTR(A$,B$)\n", {rkInstrOfTexts}},
    {"10 N=KINSTR(A$,B$)\n", {rkInstrOfTexts}},
    {"10 N=KINSTR(A$,\"X\")\n", {rkReadTextLater, rkStringFunc}},
    {"10 B$=LEFT$(A$,I)+RIGHT$(A$,3)\n", {rkCountedSpan, rkCountedSpanJoin, rkReadTextLater, rkStringFuncJoin}},
    {"10 B$=C$+MID$(A$,I%,2)+MID$(A$,I)\n", {rkCountedSpanJoin}},
    {"10 N=INSTR(I,A$,\"BA\")+KINSTR(2,A$,\"X\")\n", {rkCountedInstr}},
    {"10 B$=LEFT$(A$,I)+MID$(C$,2,J%)+RIGHT$(A$,3)\n", {rkStoreSpans, rkCountedSpan, rkCountedSpanJoin}},
    {"10 A$=RIGHT$(A$,40)+LEFT$(B$,4)\n", {rkStoreSpans}},
    {"10 DIM A(9):N=A(J)+A(J+1)\n", {rkLoadElement}},
    {"10 DIM A(9):N=A(J+1)\n", {rkLoadElement}},
    {"10 DIM A%(9):N%=A%(J%+1)\n", {rkLoadElement}},
    {"10 DIM A%(9):A%(J%+1)=N%\n", {rkStoreElementRef, rkStoreElement}},
    {"10 DIM A(9):A(J)=1\n", {rkStoreConstIntoElement, rkStoreElementRef, rkStoreElement, rkStoreConstElement}},
    {"10 DIM A%(9):A%(J%+1)=5\n", {rkStoreConstIntoElement}},
    {"10 DIM A(9):A(J)=A(J+1)\n", {rkMoveElement, rkStoreElementRef, rkLoadElement, rkStoreElement}},
    {"10 DIM A%(9),B%(9):A%(J%-1)=B%(J%)\n", {rkMoveElement}},
    {"10 DIM A(9):A(J-1)=A(J)*2\n", {rkStoreElementRef, rkStoreElement, rkLoadElement}},
    {"10 DIM A(9):T=A(J):T=A(J+1)\n", {rkCopyElement, rkLoadElement, rkPushVarRef, rkAssignArray}},
    {"10 DIM A(9):A(J+1)=T:A(J)=T\n", {rkStoreVarElement, rkStoreElementRef, rkStoreElement}},
};

TEST(RunPlan, EachFastPathIsGivenToItsLine)
{
    for (const TFastPath& row : FAST_PATHS) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const std::vector<std::string> names = kind_names(planned.plan);
        for (const TRunKind kind : row.kinds)
            EXPECT_NE(std::find(names.begin(), names.end(), kind_name(kind)), names.end())
                << kind_name(kind) << " missing";
    }
}

// The kinds that span more than their own code, or leave entries off the stack for a
// later kind to take: the pairs and blocks.
bool fuses_codes(uint8_t kind)
{
    return RUN_KIND_ROWS[kind].width != 1 || RUN_KIND_ROWS[kind].left != 0;
}

// A new pair or block kind needs a row above: the kind table says which kinds fuse codes.
TEST(RunPlan, EveryPairAndBlockKindHasAFastPathRow)
{
    for (uint8_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        if (!fuses_codes(kind)) continue;
        const bool listed = std::any_of(std::begin(FAST_PATHS), std::end(FAST_PATHS), [&](const TFastPath& path) {
            return std::find(path.kinds.begin(), path.kinds.end(), kind) != path.kinds.end();
        });
        EXPECT_TRUE(listed) << kind_name(kind) << " has no line in FAST_PATHS";
    }
}

// The table of kinds names no kind that nothing plans: each is given to some line above.
TEST(RunPlan, EveryKindOfTheTableIsPlannedForALine)
{
    std::vector<bool> planned(std::size(RUN_KIND_ROWS));
    for (const TFastPath& row : FAST_PATHS) {
        TPlanned program;
        plan_program(row.program, true, program);
        const std::vector<TRunCode>& run = program.plan.run;
        for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data) planned[run[r].kind] = true;
    }
    for (uint8_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind)
        EXPECT_TRUE(planned[kind]) << kind_name(kind)
                                   << " is never planned: every kind of the table is given to a line of FAST_PATHS";
}

// Each pass says what it needs from the passes before it; moved ahead of any of it, the
// planner refuses the order and names the pass.
TEST(RunPlan, APassMovedBeforeWhatItNeedsIsRefused)
{
    const std::vector<TPlanPass>& passes = TRunPlanner::Passes();
    EXPECT_EQ(misplaced_pass(passes.data(), passes.size()), "");
    for (size_t p = 1; p < passes.size(); ++p) {
        if (passes[p].needs == 0) continue;
        std::vector<TPlanPass> moved = passes;
        std::rotate(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(p),
                    moved.begin() + static_cast<std::ptrdiff_t>(p) + 1);
        const std::string refused = misplaced_pass(moved.data(), moved.size());
        EXPECT_NE(refused.find(std::string("pass ") + passes[p].name + " runs before what it needs"), std::string::npos)
            << refused;
    }
}

// Sets the constant's type of an element block, as the planner sets it.
void set_constant_type(TRunCode& block, TRunNumber type)
{
    switch (block.kind) {
    case rkLoadElement: set_flag<rkLoadElement>(block, type); return;
    case rkStoreElementRef: set_flag<rkStoreElementRef>(block, type); return;
    case rkCopyElement: set_flag<rkCopyElement>(block, type); return;
    case rkStoreVarElement: set_flag<rkStoreVarElement>(block, type); return;
    default: ADD_FAILURE() << kind_name(block.kind) << " holds no constant type";
    }
}

// The kinds whose bodies read their constant as a whole number without asking its type
// are never given another: a stream in which one says a single or a double is refused,
// while the element blocks that read the type may hold any.
TEST(RunPlan, AKindThatReadsItsConstantAsAWholeNumberIsGivenNoOther)
{
    TPlanned planned;
    plan_program("10 DIM A(9):J=1:V=5:A(J+1)=V:A(J-2)=V+1:A(J+2.5)=V:A(J-1#)=V+1:W=A(J+1.5):PRINT A(J+2)\n", true,
                 planned);
    const std::vector<TRunCode>& run = planned.plan.run;
    EXPECT_EQ(misheld_constant(run), "");
    std::vector<bool> changed(std::size(RUN_KIND_ROWS));
    for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data) {
        const auto kind = static_cast<TRunKind>(run[r].kind);
        if (!reads_whole_constant(kind) && kind != rkLoadElement && kind != rkCopyElement) continue;
        changed[kind] = true;
        for (const TRunNumber type : {TRunNumber::None, TRunNumber::Int, TRunNumber::Single, TRunNumber::Double}) {
            std::vector<TRunCode> given = run;
            set_constant_type(given[r], type);
            const std::string refused = misheld_constant(given);
            SCOPED_TRACE(std::string(kind_name(kind)) + " given type " + std::to_string(static_cast<int>(type)));
            if (!reads_whole_constant(kind) || type == TRunNumber::None || type == TRunNumber::Int)
                EXPECT_EQ(refused, "");
            else
                EXPECT_NE(refused.find(std::string(kind_name(kind)) + " was given a constant that is not a whole"),
                          std::string::npos)
                    << refused;
        }
    }
    for (const TRunKind kind : WHOLE_CONSTANT_KINDS) EXPECT_TRUE(changed[kind]) << kind_name(kind);
    EXPECT_TRUE(changed[rkLoadElement] || changed[rkCopyElement]);
}

// The operator and the constant's type of a block whose op and flag say them: an
// update's or an element's.
std::pair<TRunArith, TRunNumber> arith_and_type(const TRunCode& block)
{
    switch (block.kind) {
    case rkUpdatePlain: return {run_op<rkUpdatePlain>(block), run_flag<rkUpdatePlain>(block)};
    case rkLoadElement: return {run_op<rkLoadElement>(block), run_flag<rkLoadElement>(block)};
    case rkStoreElementRef: return {run_op<rkStoreElementRef>(block), run_flag<rkStoreElementRef>(block)};
    case rkCopyElement: return {run_op<rkCopyElement>(block), run_flag<rkCopyElement>(block)};
    case rkStoreVarElement: return {run_op<rkStoreVarElement>(block), run_flag<rkStoreVarElement>(block)};
    default: ADD_FAILURE() << kind_name(block.kind) << " holds no operator and constant type"; return {};
    }
}

// The blocks that compute on a constant and an operator hold what the planner decoded
// of them: the operator in its type, and the constant in its own. A division is no
// block's arithmetic: no block computes what can fail.
TEST(RunPlan, BlocksHoldTheOperandsTheyDecoded)
{
    struct TRow {
        const char* program;
        TRunKind block;
        TRunArith op;
        TRunNumber type;
        double constant;
    };
    const TRow rows[] = {
        {"10 X%=X%+1\n", rkUpdatePlain, TRunArith::AddInt, TRunNumber::Int, 1},
        {"10 X!=X!*1.5\n", rkUpdatePlain, TRunArith::MulSingle, TRunNumber::Single, 1.5},
        {"10 X#=X#-1.25#\n", rkUpdatePlain, TRunArith::SubDouble, TRunNumber::Double, 1.25},
        {"10 DIM A%(9):N%=A%(J%+1)\n", rkLoadElement, TRunArith::AddInt, TRunNumber::Int, 1},
        {"10 DIM A(9):N=A(J+2.5#)\n", rkLoadElement, TRunArith::AddDouble, TRunNumber::Double, 2.5},
        {"10 DIM A(9):N=A(J)\n", rkLoadElement, TRunArith::None, TRunNumber::None, 0},
        {"10 DIM A%(9):A%(J%-3)=N%\n", rkStoreElementRef, TRunArith::SubInt, TRunNumber::Int, 3},
        {"10 DIM A%(9):N%=A%(J%-2)\n", rkCopyElement, TRunArith::SubInt, TRunNumber::Int, 2},
        {"10 DIM A(9):N=A(J)\n", rkCopyElement, TRunArith::None, TRunNumber::None, 0},
        {"10 DIM A%(9):A%(J%+4)=N%\n", rkStoreVarElement, TRunArith::AddInt, TRunNumber::Int, 4},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const TRunPlan& plan = planned.plan;
        const size_t at = place_of(plan, row.block);
        ASSERT_LT(at, plan.run.size()) << kind_name(row.block) << " missing";
        const TRunCode& block = plan.run[at];
        EXPECT_EQ(arith_and_type(block).first, row.op);
        EXPECT_EQ(arith_and_type(block).second, row.type);
        TRunConstant constant;
        visit_operands(&planned.plan.run[at], [&](const auto& operands) {
            if constexpr (requires { TRunConstant{operands.constant}; }) constant = operands.constant;
        });
        switch (row.type) {
        case TRunNumber::Int: EXPECT_EQ(constant.As<TRunNumber::Int>(row.type), row.constant); break;
        case TRunNumber::Single: EXPECT_EQ(constant.As<TRunNumber::Single>(row.type), row.constant); break;
        case TRunNumber::Double: EXPECT_EQ(constant.As<TRunNumber::Double>(row.type), row.constant); break;
        case TRunNumber::None: break;
        }
    }
    for (const char* division : {"10 X!=X!/4\n", "10 X#=X#/4#\n", "10 X%=X%\\4\n", "10 X%=X% MOD 4\n"}) {
        SCOPED_TRACE(division);
        TPlanned planned;
        plan_program(division, true, planned);
        EXPECT_EQ(place_of(planned.plan, rkUpdatePlain), planned.plan.run.size());
    }
}

// An IF's block over elements holds each element's whole offset from J, what J must be,
// the comparison and its type; elements of two arrays or two subscripts, or an offset
// that is not whole, keep the blocks it would span.
TEST(RunPlan, ElementCompareBlocksHoldTheirOffsets)
{
    struct TRow {
        const char* program;
        TRunKind block;
        TRunArith j;  // AddInt: J whole, its offsets whole; AddSingle: J and its offsets single
        TRunNumber type;
        double first;
        double second;  // the constant compared with, for one element
        TRunCompare compare;
    };
    const TRow rows[] = {
        {"10 DIM A(9):IF A(J)>A(J+1) THEN 10\n", rkElementsCompareFJmp, TRunArith::AddSingle, TRunNumber::Single, 0, 1,
         TRunCompare::Gt},
        {"10 DIM A%(9):IF A%(J%-1)<>A%(J%+1) THEN 10\n", rkElementsCompareFJmp, TRunArith::AddInt, TRunNumber::Int, -1,
         1, TRunCompare::Noteq},
        {"10 DIM A#(9):IF A#(J+2)<=A#(J) THEN 10\n", rkElementsCompareFJmp, TRunArith::AddSingle, TRunNumber::Double, 2,
         0, TRunCompare::Le},
        {"10 DIM A(9):IF A(J%)=A(J%) THEN 10\n", rkElementsCompareFJmp, TRunArith::AddInt, TRunNumber::Single, 0, 0,
         TRunCompare::Equal},
        {"10 DIM F%(9):IF F%(J-3)>=7 THEN 10\n", rkElementConstCompareFJmp, TRunArith::AddSingle, TRunNumber::None, -3,
         7, TRunCompare::Ge},
        {"10 DIM F%(9):IF F%(I%)<0 THEN 10\n", rkElementConstCompareFJmp, TRunArith::AddInt, TRunNumber::None, 0, 0,
         TRunCompare::Lt},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const size_t at = place_of(planned.plan, row.block);
        ASSERT_LT(at, planned.plan.run.size()) << kind_name(row.block) << " missing";
        const TRunCode& block = planned.plan.run[at];
        const auto offset = [&](TSubscriptStep step) {
            return row.j == TRunArith::AddSingle ? static_cast<double>(step.In<TRunArith::AddSingle>())
                                                 : static_cast<double>(step.In<TRunArith::AddInt>());
        };
        if (row.block == rkElementsCompareFJmp) {
            EXPECT_EQ(run_op<rkElementsCompareFJmp>(block), row.j);
            EXPECT_EQ(run_flag<rkElementsCompareFJmp>(block), row.type);
            const TElementsCompareOperands compare = operands_of<rkElementsCompareFJmp>(&block);
            EXPECT_EQ(offset(compare.first), row.first);
            EXPECT_EQ(offset(compare.second), row.second);
            EXPECT_EQ(compare.compare, row.compare);
        } else {
            EXPECT_EQ(run_op<rkElementConstCompareFJmp>(block), row.j);
            const TElementConstCompareOperands compare = operands_of<rkElementConstCompareFJmp>(&block);
            EXPECT_EQ(offset(compare.offset), row.first);
            EXPECT_EQ(compare.constant, row.second);
            EXPECT_EQ(compare.compare, row.compare);
        }
    }
    for (const char* other : {"10 DIM A(9),B(9):IF A(J)>B(J) THEN 10\n", "10 DIM A(9):IF A(I)>A(J) THEN 10\n",
                              "10 DIM A(9):IF A(J+1.5)>A(J) THEN 10\n", "10 DIM A(9):IF A(J*2)>A(J) THEN 10\n",
                              "10 DIM A(9):IF A(J)>0 THEN 10\n"}) {
        SCOPED_TRACE(other);
        TPlanned planned;
        plan_program(other, true, planned);
        EXPECT_EQ(place_of(planned.plan, rkElementsCompareFJmp), planned.plan.run.size());
        EXPECT_EQ(place_of(planned.plan, rkElementConstCompareFJmp), planned.plan.run.size());
    }
}

// NEXT of a whole-number counter with a constant limit tests it against the whole number
// that bounds the limit: its floor going up, its ceiling going down (a negated constant,
// `STEP -1`, is the constant it makes, as one written in hexadecimal is). Going up past
// the largest whole number or down past the smallest every value passes; past the range
// on the other side no whole number stands for the limit, which is then computed at
// every pass.
TEST(RunPlan, NextOfAWholeCounterTestsAgainstTheLimitsWholeBound)
{
    struct TRow {
        const char* program;
        TRunKind next;  // the kind up of the NEXT's pair
        int32_t bound;  // rkNextWhole's
        bool upward;
    };
    const TRow rows[] = {
        {"10 FOR I%=1 TO 10:C=C+1:NEXT\n", rkNextWhole, 10, true},
        {"10 FOR I%=1 TO 2.5:C=C+1:NEXT\n", rkNextWhole, 2, true},
        {"10 FOR I%=1 TO 3000000000#:C=C+1:NEXT\n", rkNextWhole, INT32_MAX, true},
        {"10 FOR I%=9 TO 1 STEP &HFFFFFFFF:C=C+1:NEXT\n", rkNextWhole, 1, false},
        {"10 FOR I%=9 TO 2.5 STEP &HFFFFFFFE:C=C+1:NEXT\n", rkNextWhole, 3, false},
        {"10 FOR I%=9 TO &HFFFFFFFD STEP &HFFFFFFFF:C=C+1:NEXT\n", rkNextWhole, -3, false},
        {"10 FOR I%=9 TO &H80000000 STEP &HFFFFFFFF:C=C+1:NEXT\n", rkNextWhole, INT32_MIN, false},
        {"10 FOR I%=9 TO 3000000000# STEP &HFFFFFFFF:C=C+1:NEXT\n", rkNextWholeBy, 0, false},
        {"10 FOR I%=3 TO 1 STEP -1:C=C+1:NEXT\n", rkNextWhole, 1, false},
        {"10 FOR I%=3 TO -2.5 STEP -2:C=C+1:NEXT\n", rkNextWhole, -2, false},
        {"10 FOR I%=9 TO -3000000000# STEP -1:C=C+1:NEXT\n", rkNextWhole, INT32_MIN, false},
        {"10 FOR I%=9 TO -3000000000# STEP 1:C=C+1:NEXT\n", rkNextWholeBy, 0, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const TRunPlan& plan = planned.plan;
        // The kind of the loop's direction, and not the other of its pair.
        const TRunKind next = next_kind_for(row.next, row.upward);
        const size_t at = place_of(plan, next);
        ASSERT_LT(at, plan.run.size()) << kind_name(next) << " missing";
        EXPECT_EQ(place_of(plan, next_kind_for(row.next, !row.upward)), plan.run.size());
        if (row.next == rkNextWhole) {
            EXPECT_EQ(operands_of<rkNextWhole>(&plan.run[at]).limit, row.bound);
        } else {
            EXPECT_EQ(place_of(plan, rkNextWhole), plan.run.size());
            EXPECT_EQ(place_of(plan, rkNextWholeDown), plan.run.size());
        }
    }
}

// Every kind's operands struct goes into the stream a field a word and comes back the
// same, and its data entries are those its fields need: what the stream writes for any
// kind, new ones included.
TEST(RunPlan, EachKindsOperandsTakeAWordAFieldAndComeBackTheSame)
{
    for (uint8_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        SCOPED_TRACE(kind_name(kind));
        with_operands_type(kind, [&](auto type) {
            using T = typename decltype(type)::type;
            T operands{};
            int32_t next = 1;
            size_t fields = 0;
            for_each_field(operands, [&](auto& field) {
                using F = std::remove_cvref_t<decltype(field)>;
                TRunValue word{};
                word.l = next++;
                field = from_word<F>(word);
                ++fields;
            });
            std::vector<TRunCode> stream(1 + RUN_KIND_ROWS[kind].data);
            EXPECT_EQ(stream.size(), std::max<size_t>(fields, 1));
            write_operands(stream.data(), operands);
            const T back = read_operands<T>(stream.data());
            int32_t expected = 1;
            for_each_field(back, [&](const auto& field) { EXPECT_EQ(to_word(field).l, expected++); });
            EXPECT_EQ(static_cast<size_t>(expected - 1), fields);
        });
    }
}

// What codes do to the value stack, followed from a statement's beginning: each entry
// is a variable reference's start marker or anything else. The depth counts from where
// the following began, and goes below it when codes pop what lay there.
class TStackModel {
public:
    // Follows one code; false for a code the model does not know, or a reference whose
    // marker lies below where the following began.
    bool Run(const TVMCode& code)
    {
        const TVMCodeCmd cmd = code.Cmd;
        const bool flag = (code.Operand.Raw & 0xFF) != 0;
        switch (cmd) {
        case vcBLineBegin: return true;
        case vcBPushInt:
        case vcBPushFloat:
        case vcBPushDouble:
        case vcBPushString:
        case vcBPushVar: return Effect(0, 1);
        case vcBPushSpecial:
            if (code.Operand.Long != tkVar) return Effect(0, 1);
            Push(true);
            return true;
        case vcBLoadArray: return PopReference() && Effect(0, 1);
        case vcBAssignArray: return Effect(2, 0) && PopReference();
        case vcBCmpFor: return Effect(3, 1);
        case vcBAddFor: return Effect(2, 1);
        case vcBFJmp: return Effect(2, 0);
        case vcBJmp: return Effect(1, 0);
        case vcBCall: return Effect(1, 1);
        case vcBRet: return Effect(1, 0);
        case vcLen:
        case vcChrDl:
        case vcStrDl:
        case vcHexDl:
        case vcOctDl:
        case vcSpaceDl: return Effect(1, 1);
        case vcLeftDl:
        case vcRightDl: return Effect(2, 1);
        case vcMidDlFunc:
        case vcInstr:
        case vcKinstr: return Effect(flag ? 3 : 2, 1);
        default: break;
        }
        if (const int operands = number_function_operands(cmd); operands != 0) return Effect(operands, 1);
        // The typed operators, binary but for negation and NOT.
        if (cmd >= vcBAddInt && cmd < vcBAddInt + 4 * 20) {
            const auto op = static_cast<TVMOperator>((cmd - vcBAddInt) / 4);
            return op == vopNega || op == vopNot ? Effect(1, 1) : Effect(2, 1);
        }
        return false;
    }
    // Since the last start.
    int Depth() const { return mTop - mStart; }
    int Lowest() const { return mLowest - mStart; }
    int Highest() const { return mHighest - mStart; }
    // Counts on from here, as a new start, what lies below known as before.
    void Restart() { mStart = mLowest = mHighest = mTop; }

private:
    bool Effect(int pops, int pushes)
    {
        for (int k = 0; k < pops; ++k) Pop();
        for (int k = 0; k < pushes; ++k) Push(false);
        return true;
    }
    void Push(bool marker)
    {
        if (mTop >= 0) {
            mMarkers.resize(static_cast<size_t>(mTop));
            mMarkers.push_back(marker);
        }
        ++mTop;
        mHighest = std::max(mHighest, mTop);
    }
    // Whether the entry popped is a marker; what lay below the statement is not.
    bool Pop()
    {
        --mTop;
        mLowest = std::min(mLowest, mTop);
        return mTop >= 0 && mMarkers[static_cast<size_t>(mTop)];
    }
    // The subscripts and the marker below them, which must lie within the statement.
    bool PopReference()
    {
        while (mTop > 0)
            if (Pop()) return true;
        return false;
    }

    std::vector<bool> mMarkers;  // the statement's entries, from its start
    int mTop = 0;                // below 0 when codes popped what lay before the statement
    int mStart = 0;
    int mLowest = 0;
    int mHighest = 0;
};

// What a run code holds besides its kind, against what its codes say.
void check_operands(const TPlanned& planned, size_t r)
{
    const TRunPlan& plan = planned.plan;
    const TRunCode& entry = plan.run[r];
    const std::vector<TVMCode>& codes = planned.code.Codes;
    const auto first_of = [&](int32_t place) {
        ASSERT_GE(place, 0);
        ASSERT_LT(static_cast<size_t>(place), plan.run.size());
        const int32_t code = plan.run[static_cast<size_t>(place)].code;
        EXPECT_EQ(plan.runIndex[static_cast<size_t>(code)], place) << "a jump lands on the first run code of its code";
    };
    // The first run code of the code a jump names (a line's beginning shares the next
    // code's).
    const auto landing = [&](int32_t code) {
        return code >= 0 && static_cast<size_t>(code) < plan.runIndex.size() ? plan.runIndex[static_cast<size_t>(code)]
                                                                             : -1;
    };
    switch (entry.kind) {
    case rkJump:
    case rkCall: {
        const int32_t target = read_operands<TJumpOperands>(&entry).target.at;
        first_of(target);
        EXPECT_EQ(target, landing(static_jump_target(planned.code, codes[entry.code])));
        break;
    }
    case rkNextStep: {
        // The jump's own target is the increment of the loop whose step it runs.
        const TNextStepOperands next = operands_of<rkNextStep>(&entry);
        ASSERT_LT(static_cast<size_t>(next.loop), plan.forLoops.size());
        const TForLoop& loop = plan.forLoops[static_cast<size_t>(next.loop)];
        EXPECT_EQ(static_jump_target(planned.code, codes[static_cast<size_t>(entry.code)]), loop.increment);
        EXPECT_EQ(next.body.at, loop.runs.body.at);
        break;
    }
    case rkEqualIntConstFJmp:
    case rkNoteqIntConstFJmp:
    case rkLtIntConstFJmp:
    case rkLeIntConstFJmp:
    case rkGtIntConstFJmp:
    case rkGeIntConstFJmp: {
        // The constant pushed, the label the jump expects and the label's run code.
        const auto k = static_cast<size_t>(entry.code);
        const TConstCompareOperands compare = read_operands<TConstCompareOperands>(&entry);
        EXPECT_EQ(codes[k].Cmd, vcBPushInt);
        EXPECT_EQ(compare.constant, codes[k].Operand.Long);
        EXPECT_EQ(codes[k + 2].Cmd, vcBFJmp);
        ASSERT_NE(compare.label, nullptr);
        first_of(compare.target.at);
        EXPECT_EQ(compare.target.at, landing(plan.operandLabels.Find(compare.label)));
        break;
    }
    case rkEqualVarConstFJmp:
    case rkNoteqVarConstFJmp:
    case rkLtVarConstFJmp:
    case rkLeVarConstFJmp:
    case rkGtVarConstFJmp:
    case rkGeVarConstFJmp: {
        // The label pushed, the variable read, the constant and the label's run code.
        const auto k = static_cast<size_t>(entry.code);
        const TVarCompareOperands compare = read_operands<TVarCompareOperands>(&entry);
        EXPECT_EQ(codes[k].Cmd, vcBPushString);
        EXPECT_EQ(compare.var, codes[k + 2].Operand.Var);
        EXPECT_EQ(codes[k + 3].Cmd, vcBPushInt);
        EXPECT_EQ(compare.constant, codes[k + 3].Operand.Long);
        EXPECT_EQ(codes[k + 5].Cmd, vcBFJmp);
        first_of(compare.target.at);
        EXPECT_EQ(compare.target.at, landing(plan.operandLabels.Find(codes[k].Operand.Text)));
        break;
    }
    case rkElementsCompareFJmp:
    case rkElementConstCompareFJmp: {
        // The label pushed, and the label's run code.
        const auto k = static_cast<size_t>(entry.code);
        const int32_t target = entry.kind == rkElementsCompareFJmp
                                   ? read_operands<TElementsCompareOperands>(&entry).target.at
                                   : read_operands<TElementConstCompareOperands>(&entry).target.at;
        EXPECT_EQ(codes[k].Cmd, vcBPushString);
        first_of(target);
        EXPECT_EQ(target, landing(plan.operandLabels.Find(codes[k].Operand.Text)));
        break;
    }
    case rkForStep:
    case rkForTest: {
        const int32_t index = read_operands<TLoopOperands>(&entry).loop;
        ASSERT_LT(static_cast<size_t>(index), plan.forLoops.size());
        const TForLoop& loop = plan.forLoops[static_cast<size_t>(index)];
        EXPECT_EQ(entry.kind == rkForTest, loop.test == entry.code);
        EXPECT_EQ(entry.kind == rkForStep, loop.increment == entry.code);
        EXPECT_EQ(plan.run[static_cast<size_t>(loop.runs.increment.at)].kind, rkForStep) << "a NEXT lands on the step";
        EXPECT_EQ(loop.runs.increment.at, plan.runIndex[static_cast<size_t>(loop.increment)]);
        EXPECT_EQ(codes[static_cast<size_t>(loop.last)].Cmd, vcBFJmp);
        EXPECT_EQ(loop.runs.test.at, plan.runIndex[static_cast<size_t>(loop.test)]);
        EXPECT_EQ(loop.runs.body.at, plan.runIndex[static_cast<size_t>(loop.last) + 1]);
        EXPECT_EQ(loop.runs.exit.at, plan.runIndex[static_cast<size_t>(loop.exit)]);
        break;
    }
    default:
        // A conditional jump's target is its label's first run code.
        with_operands_type(entry.kind, [&](auto type) {
            if constexpr (std::is_same_v<typename decltype(type)::type, TFalseJumpOperands>) {
                const TFalseJumpOperands jump = read_operands<TFalseJumpOperands>(&entry);
                if (jump.label == nullptr) return;
                first_of(jump.target.at);
                EXPECT_EQ(jump.target.at, landing(plan.operandLabels.Find(jump.label)));
            }
        });
        break;
    }
}

// Every planned kind against its row: the codes it spans do what its stack effect
// says, with what it leaves off or takes up; what it holds is what its codes say; each
// code's run codes are its heads and then its plain run code; and stepping over the
// codes from run code to run code, as the loop does when every fast path holds, reaches
// every line's beginning and the end, with nothing left off between lines.
void check_against_rows(const TPlanned& planned, std::vector<bool>& checked, std::vector<bool>& roomChecked)
{
    const std::vector<TVMCode>& codes = planned.code.Codes;
    const TRunPlan& plan = planned.plan;
    const size_t n = codes.size();
    ASSERT_EQ(plan.runIndex.size(), n + 1);
    ASSERT_EQ(plan.run[static_cast<size_t>(plan.runIndex[n])].kind, rkEnd);
    // A line's beginning, and nothing else, is passed without a run code of its own.
    for (size_t k = 1; k < n; ++k)
        EXPECT_EQ(plan.runIndex[k] == plan.runIndex[k + 1], codes[k].Cmd == vcBLineBegin) << "code " << k;
    // The run codes of each code's chain are at the code, and each run code of the
    // stream is in one chain, or is a resume: the end of a stretch laid out away from the
    // line, which goes on at its code's first run code.
    std::vector<int> chains(plan.run.size());
    for (const size_t r : run_codes(plan)) {
        EXPECT_NE(plan.run[r].kind, rkResume);
        ++chains[r];
    }
    for (size_t k = 0; k <= n; ++k)
        for (size_t r = static_cast<size_t>(plan.runIndex[k]); r != static_cast<size_t>(plan.runIndex[k + (k < n)]);
             r = fall_back_of(plan, r)) {
            EXPECT_EQ(plan.run[r].code, static_cast<int32_t>(k)) << "code " << k;
            if (is_plain(plan.run[r].kind) || k == n) break;
        }
    for (size_t r = 0; r < plan.run.size(); r += 1 + RUN_KIND_ROWS[plan.run[r].kind].data) {
        if (plan.run[r].kind == rkResume) {
            EXPECT_EQ(chains[r], 0);
            EXPECT_EQ(operands_of<rkResume>(&plan.run[r]).next.at,
                      plan.runIndex[static_cast<size_t>(plan.run[r].code)]);
            continue;
        }
        EXPECT_EQ(chains[r], 1) << "run code " << r << " " << kind_name(plan.run[r].kind) << " in one chain";
        // A block with data entries goes on to the run code right after them.
        if (RUN_KIND_ROWS[plan.run[r].kind].data != 0 && !is_plain(plan.run[r].kind)) {
            EXPECT_EQ(plan.run[r].skip, 1 + RUN_KIND_ROWS[plan.run[r].kind].data);
        }
    }
    TStackModel model;
    bool known = true;
    for (const size_t r : run_codes(plan)) {
        const TRunCode& entry = plan.run[r];
        const size_t i = static_cast<size_t>(entry.code);
        if (entry.kind == rkEnd || i == 0) continue;
        const TRunKindRow& row = RUN_KIND_ROWS[entry.kind];
        SCOPED_TRACE(std::string("code ") + std::to_string(i) + " " + kind_name(entry.kind));
        if (static_cast<size_t>(plan.runIndex[i]) == r &&
            (codes[i].Cmd == vcBLineBegin || planned.code.StatementBeginSet.count(static_cast<int32_t>(i)) != 0)) {
            model = TStackModel{};
            known = true;
        }
        const size_t span = span_of(plan, r);
        ASSERT_GE(span, 1u);
        ASSERT_LE(i + span, n);
        if (row.width != SPAN_OWN) {
            EXPECT_EQ(span, row.width);
        }
        if (known && row.pops != OWN) {
            TStackModel block = model;
            block.Restart();
            bool followed = true;
            for (size_t k = i; k < i + span && followed; ++k) followed = block.Run(codes[k]);
            if (followed) {
                const int pops = -block.Lowest();
                const int pushes = block.Depth() - block.Lowest();
                EXPECT_EQ(pops, row.pops + std::max(0, -row.left)) << "pops";
                EXPECT_EQ(pushes, row.pushes + std::max(0, static_cast<int>(row.left))) << "pushes";
                checked[entry.kind] = true;
            }
        }
        // A block's room holds its codes at their deepest: up to and with the kind that
        // takes up what it leaves off (RunRooms.h).
        if (known && fuses_codes(entry.kind) && !is_plain(entry.kind) && row.left >= 0) {
            size_t end = i + span;
            for (int left = row.left; left > 0 && end < n;) {
                const auto taker = static_cast<size_t>(plan.runIndex[end]);
                left += RUN_KIND_ROWS[plan.run[taker].kind].left;
                end += span_of(plan, taker);
            }
            TStackModel block = model;
            block.Restart();
            bool followed = true;
            for (size_t k = i; k < end && followed; ++k) followed = block.Run(codes[k]);
            EXPECT_TRUE(followed) << "the codes up to " << end << " are ones the model follows";
            if (followed) {
                EXPECT_LE(static_cast<size_t>(block.Highest()), room_of(entry.kind))
                    << "its codes up to " << end << " hold more than its room";
                roomChecked[entry.kind] = true;
            }
        }
        // The model follows each code once, at its plain run code.
        if (is_plain(entry.kind)) known = known && model.Run(codes[i]);
        check_operands(planned, r);
    }

    int leftOff = 0;
    size_t at = static_cast<size_t>(plan.runIndex[1]);
    for (size_t k = 1; k < n; ++k) {
        if (codes[k].Cmd != vcBLineBegin) continue;
        while (plan.run[at].code < static_cast<int32_t>(k)) {
            leftOff += RUN_KIND_ROWS[plan.run[at].kind].left;
            ASSERT_GE(leftOff, 0) << "code " << plan.run[at].code << " " << kind_name(plan.run[at].kind)
                                  << " takes up what none left";
            at = static_cast<size_t>(plan.runIndex[static_cast<size_t>(plan.run[at].code) + span_of(plan, at)]);
        }
        ASSERT_EQ(at, static_cast<size_t>(plan.runIndex[k]))
            << "the run codes step over the line beginning at code " << k;
        EXPECT_EQ(leftOff, 0) << "left off before code " << k;
    }
}

TEST(RunPlan, EachPlannedKindSpansTheCodesAndDoesTheStackEffectOfItsRow)
{
    std::vector<bool> checked(std::size(RUN_KIND_ROWS));
    std::vector<bool> roomChecked(std::size(RUN_KIND_ROWS));
    for (const TFastPath& row : FAST_PATHS) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        check_against_rows(planned, checked, roomChecked);
    }
    // Each kind with a room of its own was followed at least once.
    for (uint8_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        if (room_of(kind) != 0) {
            EXPECT_TRUE(roomChecked[kind]) << kind_name(kind) << "'s room was never followed";
        }
    }
    // Each pair and block with a stack effect of its own was measured at least once.
    for (uint8_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind) {
        if (fuses_codes(kind) && RUN_KIND_ROWS[kind].pops != OWN) {
            EXPECT_TRUE(checked[kind]) << kind_name(kind) << " was never followed";
        }
    }
}

// A kind that leaves entries off is planned only where its codes up to the taker fit its
// room: a statement whose value runs deeper keeps its plain codes, the same statement with
// a shallow value does not, and whatever else is planned still fits its room.
TEST(RunPlan, AValueDeeperThanTheRoomKeepsTheStatementsPlainCodes)
{
    struct TDeep {
        TRunKind kind;
        const char* shallow;
        const char* deep;  // the same statement, its value nine entries deep or more
    };
    const TDeep cases[] = {
        {rkSkipVarRef, "10 X = P + Q\n", "10 X = P + (Q + (R + (S + (T + (U + (V + W))))))\n"},
        {rkStoreElementRef, "10 DIM A(10): J = 1: A(J) = P + Q\n",
         "10 DIM A(10): J = 1: A(J) = P + (Q + (R + (S + (T + U))))\n"},
        {rkAppendLater, "10 S$ = S$ + STR$(P + Q)\n", "10 S$ = S$ + STR$(P + (Q + (R + (S + (T + U)))))\n"},
        {rkReadTextLater, "10 S$ = LEFT$(T$, P + Q)\n",
         "10 S$ = LEFT$(T$, P + (Q + (R + (S + (T + (U + (V + W)))))))\n"},
    };
    std::vector<bool> checked(std::size(RUN_KIND_ROWS));
    std::vector<bool> roomChecked(std::size(RUN_KIND_ROWS));
    for (const TDeep& c : cases) {
        SCOPED_TRACE(kind_name(c.kind));
        TPlanned shallow;
        plan_program(c.shallow, true, shallow);
        EXPECT_LT(place_of(shallow.plan, c.kind), shallow.plan.run.size()) << c.shallow;
        TPlanned deep;
        plan_program(c.deep, true, deep);
        EXPECT_EQ(place_of(deep.plan, c.kind), deep.plan.run.size()) << c.deep;
        check_against_rows(deep, checked, roomChecked);
    }
}

// Where a kind's codes jump (vcBJmp, vcBFJmp, vcBCall), it holds where the jump lands as
// a TRunTarget, which the stream maps from a code to its first run code: in its operands,
// with the hop the loop takes there, or for a FOR loop's blocks in the loop's record. Which kinds jump is found from
// the codes each planned kind spans, so a kind or operands struct is covered as soon as FAST_PATHS plans it (which
// every kind must be).
TEST(RunPlan, EveryKindThatJumpsHoldsItsTargetsMapped)
{
    std::vector<bool> jumped(std::size(RUN_KIND_ROWS));
    for (const TFastPath& row : FAST_PATHS) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const TRunPlan& plan = planned.plan;
        const auto first_run_code = [&](const TRunTarget& target) {
            ASSERT_GE(target.at, 0);
            ASSERT_LT(static_cast<size_t>(target.at), plan.run.size());
            EXPECT_EQ(plan.runIndex[static_cast<size_t>(plan.run[static_cast<size_t>(target.at)].code)], target.at);
        };
        for (const size_t r : run_codes(plan)) {
            const TRunCode& entry = plan.run[r];
            // A code run through its handler finds its target there.
            if (entry.kind == rkEnd || entry.kind == rkGeneric) continue;
            SCOPED_TRACE(kind_name(entry.kind));
            size_t targets = 0;
            with_operands_type(entry.kind, [&](auto type) {
                auto operands = read_operands<typename decltype(type)::type>(&entry);
                for_each_target(operands, [&](const TRunTarget& target) {
                    first_run_code(target);
                    EXPECT_EQ(hop_to(&entry, target), &plan.run[static_cast<size_t>(target.at)])
                        << "the loop hops where the target's index names";
                    ++targets;
                });
                if constexpr (std::is_same_v<typename decltype(type)::type, TLoopOperands>) {
                    TForLoop loop = plan.forLoops[static_cast<size_t>(operands.loop)];
                    for_each_target(loop.runs, [&](const TRunTarget& target) {
                        first_run_code(target);
                        ++targets;
                    });
                }
            });
            const size_t from = static_cast<size_t>(entry.code);
            const size_t span = span_of(plan, r);
            const bool jumps =
                std::any_of(&planned.code.Codes[from], &planned.code.Codes[from] + span, [](const TVMCode& code) {
                    return code.Cmd == vcBJmp || code.Cmd == vcBFJmp || code.Cmd == vcBCall;
                });
            if (!jumps) continue;
            jumped[entry.kind] = true;
            EXPECT_GT(targets, 0u) << "spans a jump, yet holds no TRunTarget";
        }
    }
    EXPECT_TRUE(jumped[rkNextWhole] && jumped[rkForTest] && jumped[rkElementsCompareFJmp]);
}

// The stream's room is counted from the blocks planned, so no program is too large for
// its blocks: a program of the blocks that take most entries to a code (a NEXT's two codes
// take eleven) keeps each one it plans, and runs as its plain codes run.
TEST(RunPlan, EveryBlockPlannedIsKeptHoweverDenseTheProgram)
{
    for (const TFastPath& row : FAST_PATHS) {
        TPlanned planned;
        plan_program(row.program, true, planned);
        EXPECT_FALSE(planned.plan.blocksGivenUp) << row.program;
    }
    constexpr int LOOPS = 300;
    std::string list = "10 DIM A%(9):A%(2)=1\n";
    for (int loop = 0; loop < LOOPS; ++loop) {
        list += std::to_string(20 + 20 * loop) +
                " FOR I%=1 TO 3:IF A%(I%)<A%(I%+1) THEN X%=X%+1 ELSE A%(I%+1)=A%(I%)\n" +
                std::to_string(30 + 20 * loop) + " NEXT:GOTO " + std::to_string(40 + 20 * loop) + "\n";
    }
    list += std::to_string(20 + 20 * LOOPS) + " PRINT X%;A%(1);A%(4)\n";
    TPlanned planned;
    plan_program(list, true, planned);
    const TRunPlan& plan = planned.plan;
    EXPECT_FALSE(plan.blocksGivenUp);
    std::vector<size_t> planned_kinds(std::size(RUN_KIND_ROWS));
    for (size_t r = 0; r < plan.run.size(); r += 1 + RUN_KIND_ROWS[plan.run[r].kind].data)
        ++planned_kinds[plan.run[r].kind];
    for (const TRunKind kind : {rkNextWhole, rkElementsCompareFJmp, rkCountWhole, rkMoveElement, rkGotoLine})
        EXPECT_GE(planned_kinds[kind], size_t{LOOPS}) << kind_name(kind);
    const TFusedAndPlain runs = run_fused_and_plain_here(list);
    ASSERT_TRUE(runs.Comparable()) << runs.Errors();
    EXPECT_EQ(runs.fused.error, "");
    EXPECT_EQ(runs.fused.screen, runs.plain.screen);
    EXPECT_EQ(runs.fused.variables, runs.plain.variables);
}

// Without the fast paths (or under a debugger's own handlers) every code runs alone.
TEST(RunPlan, CodesThatMayNotBeFusedStayGeneric)
{
    TPlanned planned;
    plan_program("10 FOR I=1 TO 10:X=X+I:A$=A$+\"B\":NEXT\n20 IF X>3 THEN GOTO 10\n", false, planned);
    const std::vector<TRunCode>& run = planned.plan.run;
    ASSERT_EQ(run.size(), planned.code.Codes.size() + 1);
    EXPECT_EQ(run.back().kind, rkEnd);
    for (size_t k = 0; k + 1 < run.size(); ++k) {
        EXPECT_EQ(run[k].kind, rkGeneric) << "code " << k;
        EXPECT_EQ(run[k].code, static_cast<int32_t>(k));
        EXPECT_EQ(planned.plan.runIndex[k], static_cast<int32_t>(k));
    }
    EXPECT_TRUE(planned.plan.forLoops.empty());
}

// The targets the plan looks up once: a GOTO's line, a FOR loop's exit and its blocks'
// loop, and the label each IF's jump expects.
TEST(RunPlan, TargetsAreTheCodesTheJumpsWouldFind)
{
    TPlanned planned;
    plan_program("10 GOTO 30\n20 FOR I=1 TO 3:NEXT\n30 IF A%<B% THEN 20\n", true, planned);
    const TRunPlan& plan = planned.plan;
    const std::vector<TRunCode>& run = plan.run;
    const size_t jump = place_of(plan, rkJump);
    ASSERT_LT(jump, run.size());
    EXPECT_EQ(operands_of<rkJump>(&run[jump]).target.at,
              plan.runIndex[static_cast<size_t>(planned.code.LineNumMap.at(30))]);
    ASSERT_EQ(plan.forLoops.size(), 1u);
    EXPECT_EQ(operands_of<rkForStep>(&run[place_of(plan, rkForStep)]).loop, 0);
    EXPECT_EQ(plan.forLoops[0].test, run[place_of(plan, rkForTest)].code);
    EXPECT_GT(plan.forLoops[0].exit, plan.forLoops[0].last);
    EXPECT_EQ(plan.forLoops[0].runs.exit.at, plan.runIndex[static_cast<size_t>(plan.forLoops[0].exit)]);
    const size_t compare = place_of(plan, rkLtIntFJmp);
    ASSERT_LT(compare, run.size());
    const TFalseJumpOperands jumpTo = operands_of<rkLtIntFJmp>(&run[compare]);
    ASSERT_NE(jumpTo.label, nullptr);
    const int32_t label = plan.operandLabels.Find(jumpTo.label);
    EXPECT_GT(label, run[compare].code);  // past THEN's statement
    EXPECT_EQ(jumpTo.target.at, plan.runIndex[static_cast<size_t>(label)]);
    EXPECT_EQ(plan.operandLabels.Find("not an operand"), 0);
}

// A stop request ends the planning wherever it comes, between the passes or inside one,
// with no plan to run.
TEST(RunPlan, AStopRequestEndsThePlanningWithoutAPlan)
{
    TMidCode code;
    TRecordingAlertSink alerts;
    int32_t compatMode = 0;
    std::string list;
    for (int line = 1; line <= 5000; ++line) list += std::to_string(line * 10) + " X=X+1:A$=A$+\"B\"\n";
    TCompiler compiler(&code, &alerts);
    ASSERT_TRUE(compiler.Compile(list.c_str(), &compatMode)) << alerts.Last();
    int polls = 0;
    const auto always = [](TVMCodeCmd) { return true; };
    ASSERT_TRUE(plan_run(code, always, [&] { return ++polls < 0; }).has_value());
    const int wholeRun = polls;
    ASSERT_GT(wholeRun, 12);  // every pass polls at least once
    for (const int at : {1, 2, wholeRun / 2, wholeRun}) {
        int seen = 0;
        EXPECT_FALSE(plan_run(code, always, [&] { return ++seen >= at; }).has_value()) << "stop at poll " << at;
    }
    EXPECT_FALSE(text_pushes(code, [] { return true; }).has_value());
    EXPECT_EQ(text_pushes(code, [] { return false; }), 5000u);
}

// X$ = a join of LEFT$, RIGHT$ and MID$ of plain variables with counts read in place is
// one block holding each part in order; a part of X$ after the first (it would read the
// text being written), a part of any other shape, or more parts than the block takes
// keep the statement's other blocks.
TEST(RunPlan, AJoinOfPartsIsStoredAsOneBlockWhenNoLaterPartReadsItsVariable)
{
    using enum TCountedSpan;
    struct TRow {
        const char* program;
        std::vector<TCountedSpan> parts;  // empty: no rkStoreSpans
    };
    const std::string nine = "10 B$=LEFT$(A$,1)" + [] {
        std::string more;
        for (int k = 0; k < 8; ++k) more += "+LEFT$(A$,1)";
        return more;
    }() + "\n";
    const TRow rows[] = {
        {"10 B$=LEFT$(A$,I)+MID$(C$,2,J%)+RIGHT$(A$,3)+MID$(A$,I)\n", {Left, Mid, Right, Mid}},
        {"10 B$=RIGHT$(A$,I)\n", {Right}},
        {"10 A$=RIGHT$(A$,40)+LEFT$(B$,4)\n", {Right, Left}},
        {"10 A$=LEFT$(B$,4)+RIGHT$(A$,40)\n", {}},
        {"10 B$=LEFT$(A$,I)+C$\n", {}},
        {"10 B$=C$+LEFT$(A$,I)\n", {}},
        {"10 B$=LEFT$(A$,I+1)+RIGHT$(A$,2)\n", {}},
        {"10 B$=LEFT$(A$,I)+RIGHT$(A$,2)+\"X\"\n", {}},
        {nine.c_str(), {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const TRunPlan& plan = planned.plan;
        const size_t at = place_of(plan, rkStoreSpans);
        if (row.parts.empty()) {
            EXPECT_EQ(at, plan.run.size());
            continue;
        }
        ASSERT_LT(at, plan.run.size());
        const TStoreSpansOperands operands = operands_of<rkStoreSpans>(&plan.run[at]);
        ASSERT_EQ(static_cast<size_t>(operands.parts), row.parts.size());
        ASSERT_LE(static_cast<size_t>(operands.firstPart + operands.parts), plan.spanParts.size());
        for (size_t p = 0; p < row.parts.size(); ++p)
            EXPECT_EQ(plan.spanParts[static_cast<size_t>(operands.firstPart) + p].function, row.parts[p]) << p;
    }
}

// The plan's cost, as the compile and the run reckon it, covers what the plan holds
// (all but the FOR loops and the parts of the text stores, which no count of codes
// foresees).
TEST(RunPlan, ThePlansCostCoversWhatThePlanHolds)
{
    for (const TFastPath& row : FAST_PATHS) {
        SCOPED_TRACE(row.program);
        TPlanned planned;
        plan_program(row.program, true, planned);
        const std::optional<size_t> texts = text_pushes(planned.code, [] { return false; });
        ASSERT_TRUE(texts.has_value());
        EXPECT_LE(*texts, planned.code.TextPushes);
        const size_t loops = planned.plan.forLoops.capacity() * sizeof(TForLoop);
        const size_t parts = planned.plan.spanParts.capacity() * sizeof(TSpanPart);
        EXPECT_GE(plan_bytes(planned.code.Codes.size(), *texts), planned.plan.HeldBytes() - loops - parts);
    }
}

}  // namespace
