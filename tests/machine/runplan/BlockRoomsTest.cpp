// Each block's room against its kind: a program for every kind with a row of RunRooms.h
// plans it, and
//  - run with the fast paths in a checked build, every block asks its own kind's room
//    (RoomAsked.h notes who asked which), and each kind with a row asks it;
//  - run code by code through the plain handlers, the codes the kind stands for reach
//    the depth the program's row gives, the most any program that plans the kind
//    reaches, and that depth fits the kind's room;
//  - run with the stack near its limit, from no room up to the room its plain run
//    needs, it shows what its plain run shows, as the shapes' near-limit table checks
//    for the kinds their cases plan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/runplan/RunCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"
#include "machine/runplan/RunRooms.h"
#include "machine/vm/VMachine.h"
#include "machine/vm/runloop/RoomAsked.h"
#include "platform/Locale.h"
#include "tests/machine/runplan/FusedPlainRun.h"
#include "tests/machine/runplan/NearStackLimit.h"
#include "tests/machine/runplan/RunSpans.h"

// A namespace of its own: the unity build puts this file beside the other tables.
namespace block_rooms {

struct TRoomProgram {
    TRunKind kind;
    const char* setup;      // line 10
    const char* statement;  // line 40, which plans the kind; line 50 ends the program
    size_t deepest;         // the most entries the kind's plain codes hold at once
};

// The deepest of each kind: its codes with every operand the planner lets it take at
// its deepest (an offset from J, a variable and an operator for a FOR's limit and step,
// both counts of MID$); for a kind that leaves entries off, a value that takes the
// codes up to the taker to the room the planner plans it within (PlainFits).
// clang-format off
const TRoomProgram ROOM_PROGRAMS[] = {
    {rkGotoLine,                "",                          "GOTO 50",                              1},
    {rkNextStep,                "A=1:B=2:C=1:D=0",           "FOR I=1 TO A+B STEP C+D:NEXT",          1},
    {rkForStep,                 "A=1:B=2:C=1:D=0",           "FOR I=1 TO A+B STEP C+D:NEXT",          5},
    {rkForTest,                 "A=1:B=2:C=1:D=0",           "FOR I=1 TO A+B STEP C+D:NEXT",          5},
    {rkNextWhole,               "",                          "FOR I%=1 TO 9 STEP 2:C=C+1:NEXT",       4},
    {rkNextSingle,              "",                          "FOR I=1 TO 3:C=C+1:NEXT",               4},
    {rkNextWholeBy,             "N%=5:M%=2",                 "FOR I%=1 TO N%*M% STEP 3:NEXT",         4},
    {rkNextSingleBy,            "N=5:J=2",                   "FOR I=1 TO N*J:NEXT",                   4},
    {rkNextDouble,              "",                          "FOR I#=1 TO 3:C=C+1:NEXT",              4},
    {rkNextDoubleBy,            "N#=5:J#=2",                 "FOR I#=1 TO N#*J#:NEXT",                4},
    {rkNextWholeTo,             "N%=5",                      "FOR I%=1 TO N% STEP 3:C=C+1:NEXT",      4},
    {rkNextSingleTo,            "N=5",                       "FOR I=1 TO N STEP 0.5:C=C+1:NEXT",      4},
    {rkNextDoubleTo,            "N#=5",                      "FOR I#=1 TO N#:C=C+1:NEXT",             4},
    {rkNextWholeDown,           "",                          "FOR I%=9 TO 1 STEP -2:C=C+1:NEXT",      4},
    {rkNextSingleDown,          "",                          "FOR I=3 TO 1 STEP -1:C=C+1:NEXT",       4},
    {rkNextWholeByDown,         "N%=1:M%=2",                 "FOR I%=9 TO N%*M% STEP -3:NEXT",        4},
    {rkNextSingleByDown,        "N=1:J=2",                   "FOR I=9 TO N*J STEP -1:NEXT",           4},
    {rkNextDoubleDown,          "",                          "FOR I#=3 TO 1 STEP -1:C=C+1:NEXT",      4},
    {rkNextDoubleByDown,        "N#=1:J#=2",                 "FOR I#=9 TO N#*J# STEP -1:NEXT",        4},
    {rkNextWholeToDown,         "N%=1",                      "FOR I%=9 TO N% STEP -3:C=C+1:NEXT",     4},
    {rkNextSingleToDown,        "N=1",                       "FOR I=5 TO N STEP -0.5:C=C+1:NEXT",     4},
    {rkNextDoubleToDown,        "N#=1",                      "FOR I#=5 TO N# STEP -1:C=C+1:NEXT",     4},
    {rkNextWholeToPair,         "N%=5:M%=2",                 "FOR I%=1 TO N%+M% STEP 3:NEXT",         4},
    {rkNextSingleToPair,        "N=5:J=2",                   "FOR I=1 TO N-J:NEXT",                   4},
    {rkNextDoubleToPair,        "N#=5:J#=2",                 "FOR I#=1 TO N#-J#:NEXT",                4},
    {rkNextWholeToPairDown,     "N%=5:M%=2",                 "FOR I%=9 TO N%-M% STEP -3:NEXT",        4},
    {rkNextSingleToPairDown,    "N=5:J=2",                   "FOR I=9 TO N-J STEP -1:NEXT",           4},
    {rkNextDoubleToPairDown,    "N#=5:J#=2",                 "FOR I#=9 TO N#+J# STEP -1:NEXT",        4},
    {rkNextWholeToOffset,       "N%=5",                      "FOR I%=1 TO 9-N% STEP 3:NEXT",          4},
    {rkNextSingleToOffset,      "N=5",                       "FOR I=1 TO N+2:NEXT",                   4},
    {rkNextDoubleToOffset,      "N#=5",                      "FOR I#=1 TO N#-1:NEXT",                 4},
    {rkNextWholeToOffsetDown,   "N%=5",                      "FOR I%=9 TO N%-2 STEP -3:NEXT",         4},
    {rkNextSingleToOffsetDown,  "N=5",                       "FOR I=9 TO 8-N STEP -1:NEXT",           4},
    {rkNextDoubleToOffsetDown,  "N#=5",                      "FOR I#=9 TO 1+N# STEP -1:NEXT",         4},
    {rkNextWholeIdle,           "",                          "FOR I%=1 TO 9 STEP 2:NEXT",             4},
    {rkNextSingleIdle,          "",                          "FOR I=1 TO 3:NEXT",                     4},
    {rkNextDoubleIdle,          "",                          "FOR I#=1 TO 3:NEXT",                    4},
    {rkNextWholeToIdle,         "N%=5",                      "FOR I%=1 TO N% STEP 3:NEXT",            4},
    {rkNextSingleToIdle,        "N=5",                       "FOR I=1 TO N STEP 0.5:NEXT",            4},
    {rkNextDoubleToIdle,        "N#=5",                      "FOR I#=1 TO N#:NEXT",                   4},
    {rkNextWholeIdleDown,       "",                          "FOR I%=9 TO 1 STEP -2:NEXT",            4},
    {rkNextSingleIdleDown,      "",                          "FOR I=3 TO 1 STEP -1:NEXT",             4},
    {rkNextDoubleIdleDown,      "",                          "FOR I#=3 TO 1 STEP -1:NEXT",            4},
    {rkNextWholeToIdleDown,     "N%=1",                      "FOR I%=9 TO N% STEP -3:NEXT",           4},
    {rkNextSingleToIdleDown,    "N=1",                       "FOR I=5 TO N STEP -0.5:NEXT",           4},
    {rkNextDoubleToIdleDown,    "N#=1",                      "FOR I#=5 TO N# STEP -1:NEXT",           4},
    {rkEqualIntConstFJmp,       "A%=1:B%=2",                 "IF A%+B%=3 THEN 50",                    1},
    {rkNoteqIntConstFJmp,       "A%=1:B%=2",                 "IF A%+B%<>3 THEN 50",                   1},
    {rkLtIntConstFJmp,          "A%=1:B%=2",                 "IF A%+B%<3 THEN 50",                    1},
    {rkLeIntConstFJmp,          "A%=1:B%=2",                 "IF A%+B%<=3 THEN 50",                   1},
    {rkGtIntConstFJmp,          "A%=1:B%=2",                 "IF A%+B%>3 THEN 50",                    1},
    {rkGeIntConstFJmp,          "A%=1:B%=2",                 "IF A%+B%>=3 THEN 50",                   1},
    {rkEqualVarConstFJmp,       "A%=3",                      "IF A%=3 THEN 50",                       3},
    {rkNoteqVarConstFJmp,       "A%=3",                      "IF A%<>3 THEN 50",                      3},
    {rkLtVarConstFJmp,          "A%=3",                      "IF A%<3 THEN 50",                       3},
    {rkLeVarConstFJmp,          "A%=3",                      "IF A%<=3 THEN 50",                      3},
    {rkGtVarConstFJmp,          "A%=3",                      "IF A%>3 THEN 50",                       3},
    {rkGeVarConstFJmp,          "A%=3",                      "IF A%>=3 THEN 50",                      3},
    {rkSkipVarRef,              "P=1:Q=2:R=3:S=4:T=5",       "X=P+(Q+(R+(S+T)))",                     LEFT_OFF_ROOM},
    {rkReadTextLater,           "A$=\"HELLO\"",              "B$=LEFT$(A$,P+(Q+(R+(S+(T+U)))))",      LEFT_OFF_ROOM},
    {rkCountedSpan,             "A$=\"HELLO\":C$=\"X\":I=2", "B$=MID$(A$,I,J)+C$",                    3},
    {rkCountedSpanJoin,         "A$=\"HELLO\":C$=\"X\":I=2", "B$=C$+MID$(A$,I,J)",                    3},
    {rkStoreSpans,              "A$=\"HELLO\":I=2:J=2",      "B$=MID$(A$,I,J)+MID$(A$,I,J)",          6},
    {rkCountedInstr,            "A$=\"ABAB\":I=1",           "N=INSTR(I,A$,\"BA\")",                  3},
    {rkLenOfText,               "A$=\"HELLO\"",              "N=LEN(A$)",                             1},
    {rkInstrOfTexts,            "A$=\"ABAB\":B$=\"BA\"",     "N=INSTR(A$,B$)",                        2},
    {rkUpdatePlain,             "X=2",                       "X=X*3",                                 4},
    {rkCountWhole,              "",                          "X%=X%+1",                               4},
    {rkCountSingle,             "",                          "X=X+1",                                 4},
    {rkUpdateByVar,             "Y=2",                       "X=X-Y",                                 4},
    {rkAppendPlain,             "A$=\"X\"",                  "A$=A$+\"AB\"",                          4},
    {rkJoinPlain,               "B$=\"X\":C$=\"Y\"",         "A$=B$+C$",                              4},
    {rkAppendLater,             "S$=\"X\"",                  "S$=S$+STR$(P+(Q+(R+T)))",               LEFT_OFF_ROOM},
    {rkLoadElement,             "DIM A(9):J=2",              "N=A(J+1)*2",                            3},
    {rkStoreElementRef,         "DIM A(9):J=2",              "A(J)=P+(Q+(R+S))",                      LEFT_OFF_ROOM},
    {rkCopyElement,             "DIM A(9):J=2",              "T=A(J+1)",                              5},
    {rkStoreVarElement,         "DIM A(9):J=2:T=1",          "A(J+1)=T",                              4},
    {rkMoveElement,             "DIM A(9):J=2",              "A(J+1)=A(J+2)",                         6},
    {rkElementsCompareFJmp,     "DIM A(9):J=2",              "IF A(J+1)>A(J+2) THEN 50",              5},
    {rkElementConstCompareFJmp, "DIM F%(9):J%=2",            "IF F%(J%+1)<=0 THEN 50",                4},
    {rkStoreConstIntoElement,   "DIM A%(9):J%=2",            "A%(J%+1)=5",                            4},
};
// clang-format on

// Where a kind's run code may ask another kind's room: NEXT's jump runs the step of
// its loop at once, the step's block, which asks the step's own room. A kind's room
// asked there counts as asked by its block.
struct TAskedElsewhere {
    TRunKind running;
    TRunKind kind;
};
const TAskedElsewhere ASKED_ELSEWHERE[] = {
    {rkNextStep, rkForStep},
};

constexpr int STATEMENT_LINE = 40;

std::string program_of(const TRoomProgram& row, const std::string& between = "")
{
    return "10 " + std::string(row.setup) + "\n" + between + std::to_string(STATEMENT_LINE) + " " + row.statement +
           "\n50 END\n";
}

std::string name_of(size_t kind)
{
    return kind < std::size(RUN_KIND_ROWS) ? RUN_KIND_ROWS[kind].name : "?";
}

std::string describe(const TRoomProgram& row)
{
    return name_of(row.kind) + ": " + program_of(row);
}

class BlockRooms : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

// Every kind with a room has a program, and every program's kind has a room.
TEST_F(BlockRooms, EveryKindWithARoomHasAProgram)
{
    std::set<size_t> programmed;
    for (const TRoomProgram& row : ROOM_PROGRAMS) {
        EXPECT_NE(room_of(row.kind), 0u) << describe(row) << " has no room";
        EXPECT_TRUE(programmed.insert(row.kind).second) << name_of(row.kind) << " has two programs";
    }
    for (size_t kind = 0; kind < std::size(RUN_KIND_ROWS); ++kind)
        if (room_of(kind) != 0) {
            EXPECT_EQ(programmed.count(kind), 1u) << name_of(kind) << " has a room but no program here";
        }
}

// --- each block asks its own room ---

bool asked_elsewhere(size_t running, size_t kind)
{
    return std::any_of(std::begin(ASKED_ELSEWHERE), std::end(ASKED_ELSEWHERE),
                       [&](const TAskedElsewhere& e) { return e.running == running && e.kind == kind; });
}

TEST_F(BlockRooms, EachBlockAsksTheRoomOfItsOwnKind)
{
    if (!rooms_asked::NOTED) GTEST_SKIP() << "only a build without NDEBUG notes the rooms asked";
    for (const TRoomProgram& row : ROOM_PROGRAMS) {
        const std::string program = program_of(row);
        SCOPED_TRACE(describe(row));
        rooms_asked::clear();
        const TFusedAndPlain runs = run_fused_and_plain_here(program);
        ASSERT_TRUE(runs.fused.compiled) << "the program does not compile";
        ASSERT_EQ(runs.fused.error, "");
        EXPECT_EQ(runs.fused.ended, runs.plain.ended);
        expect_same_shown(runs.fused, runs.plain);
        bool askedOwn = false;
        for (size_t running = 0; running < rooms_asked::KINDS; ++running)
            askedOwn = askedOwn || ((running == row.kind || asked_elsewhere(running, row.kind)) &&
                                    rooms_asked::asked(static_cast<uint8_t>(running), row.kind));
        EXPECT_TRUE(askedOwn) << "its block never asked its room";
        for (size_t running = 0; running < rooms_asked::KINDS; ++running)
            for (size_t kind = 0; kind < rooms_asked::KINDS; ++kind)
                if (running != kind && !asked_elsewhere(running, kind)) {
                    EXPECT_FALSE(rooms_asked::asked(static_cast<uint8_t>(running), static_cast<uint8_t>(kind)))
                        << name_of(running) << "'s block asked " << name_of(kind) << "'s room";
                }
    }
}

// --- each room holds its plain codes at their deepest ---

// A machine that runs its program through the plain handlers one code at a time, as the
// debugger does, and keeps each code's index with the stack's depth before and after it.
// An entry a handler pushes and pops again before it returns is not seen here; the
// near-limit runs below meet it where it fails.
class TMachineFollowingDepth : public TMachineWithBudget {
public:
    using TMachineWithBudget::TMachineWithBudget;

    struct TStep {
        size_t code;
        size_t before;
        size_t after;
    };
    std::vector<TStep> Steps;

    const TRunPlan& PlanMade() const { return Plan; }

protected:
    void RunCodes() override
    {
        const TVMCode* const base = MidCode->Codes.data();
        const TVMCode* const end = base + MidCode->Codes.size();
        while (PC < end) {
            if (IrHappen() != 0) {
                Interrupt();
                if (PC >= end) break;
            }
            const auto code = static_cast<size_t>(PC - base);
            const size_t before = ValueStack.size();
            (this->*RunHandlers[code])(PC);
            Steps.push_back({code, before, ValueStack.size()});
            ++PC;
        }
    }
};

// The codes whose pushes the block at r stands for: its own; for a kind that leaves
// entries off, on to the end of the kind that takes them up; for a NEXT that steps the
// loop itself, the loop's step and test, where its jump goes.
std::vector<bool> codes_of_block(const TRunPlan& plan, size_t r, size_t codes)
{
    std::vector<bool> within(codes);
    const TRunCode& entry = plan.run[r];
    const auto first = static_cast<size_t>(entry.code);
    size_t end = first + span_of(plan, r);
    for (int left = RUN_KIND_ROWS[entry.kind].left; left > 0 && end < codes;) {
        const auto taker = static_cast<size_t>(plan.runIndex[end]);
        left += RUN_KIND_ROWS[plan.run[taker].kind].left;
        end += span_of(plan, taker);
    }
    std::fill(within.begin() + static_cast<std::ptrdiff_t>(first), within.begin() + static_cast<std::ptrdiff_t>(end),
              true);
    if (NEXT_STEPS_ITS_LOOP[entry.kind]) {
        EXPECT_EQ(plan.forLoops.size(), 1u) << "the program has one loop, the NEXT's";
        for (const TForLoop& loop : plan.forLoops)
            std::fill(within.begin() + loop.increment, within.begin() + loop.last + 1, true);
    }
    return within;
}

// The most entries the plain run held above the depth at which the block's first code
// began, over every time it ran, until the run left the block's codes or began them
// again; 0 with `runs` 0 when its first code never ran.
size_t deepest_of(const std::vector<TMachineFollowingDepth::TStep>& steps, size_t first,
                  const std::vector<bool>& within, size_t& runs)
{
    size_t deepest = 0;
    runs = 0;
    for (size_t s = 0; s < steps.size(); ++s) {
        if (steps[s].code != first) continue;
        ++runs;
        const size_t start = steps[s].before;
        for (size_t t = s; t < steps.size() && within[steps[t].code] && (t == s || steps[t].code != first); ++t)
            if (steps[t].after > start) deepest = std::max(deepest, steps[t].after - start);
    }
    return deepest;
}

TEST_F(BlockRooms, EachRoomHoldsTheDeepestItsPlainCodesReach)
{
    for (const TRoomProgram& row : ROOM_PROGRAMS) {
        const std::string program = program_of(row);
        SCOPED_TRACE(describe(row));
        TMidCode mid;
        int32_t mode = 0;
        TCompiler compiler(&mid, nullptr, 0);
        ASSERT_TRUE(compiler.Compile(program.c_str(), &mode));
        TBasicRsrc rsrc;
        TMachineFollowingDepth machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
        machine.SetRuntimeCompatiMode(mode);
        ASSERT_TRUE(machine.SetStartPos(TRunRequest{}));
        machine.Execute();
        ASSERT_FALSE(machine.BudgetSpent()) << BUDGET_SPENT;
        ASSERT_EQ(machine.ErrorText(), "");
        const TRunPlan& plan = machine.PlanMade();
        // Over every block of the kind the program plans (its setup may plan some too).
        bool planned = false;
        size_t deepest = 0;
        for (size_t r = 0; r < plan.run.size(); r += 1 + RUN_KIND_ROWS[plan.run[r].kind].data) {
            if (plan.run[r].kind != row.kind) continue;
            planned = true;
            size_t runs = 0;
            deepest = std::max(deepest, deepest_of(machine.Steps, static_cast<size_t>(plan.run[r].code),
                                                   codes_of_block(plan, r, mid.Codes.size()), runs));
            EXPECT_GT(runs, 0u) << "the codes of the block at run code " << r << " never ran";
        }
        EXPECT_TRUE(planned) << "the program does not plan the kind";
        if (!planned) continue;
        EXPECT_EQ(deepest, row.deepest) << "its plain codes reach another depth than the program's row says";
        EXPECT_LE(deepest, room_of(row.kind)) << "its room holds less than its plain codes push";
    }
}

// --- near the stack's limit ---

// The GOSUBs whose return positions take the room left below the statement.
constexpr int CALLS = 20;

std::string calls_to_statement()
{
    std::string lines;
    for (int call = 0; call < CALLS; ++call) {
        const int line = 11 + call;
        lines += std::to_string(line) + " GOSUB " + std::to_string(call + 1 < CALLS ? line + 1 : STATEMENT_LINE) + "\n";
    }
    return lines;
}

// No statement here takes more room than this.
constexpr size_t MOST_ROOM = 12;

TEST_F(BlockRooms, EachProgramNearTheLimitShowsWhatItsPlainRunShows)
{
    const std::string outOfMemory = "@Runtime_Err_Out_Of_Memory@ in ";
    for (const TRoomProgram& row : ROOM_PROGRAMS) {
        const std::string program = program_of(row, calls_to_statement());
        for (size_t room = 0;; ++room) {
            SCOPED_TRACE(describe(row) + "with room for " + std::to_string(room));
            ASSERT_LE(room, MOST_ROOM) << "the statement runs out of memory with any room tried";
            const TRunShown fused = run_with_room(program, room + CALLS, true);
            const TRunShown plain = run_with_room(program, room + CALLS, false);
            ASSERT_TRUE(plain.compiled);
            EXPECT_EQ(fused.ended, plain.ended);
            expect_same_shown(fused, plain);
            // With no room left, the statement's first push meets the limit.
            if (room == 0) {
                EXPECT_EQ(plain.error, outOfMemory + std::to_string(STATEMENT_LINE));
            }
            if (!plain.error.starts_with(outOfMemory)) break;
        }
    }
}

}  // namespace block_rooms
