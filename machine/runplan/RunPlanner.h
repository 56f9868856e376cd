#pragma once
// The planner's passes over the codes, shared by the files of the run plan: the kinds
// of single codes and pairs first (RunPlan.cpp), then the FOR loops and their NEXT
// jumps (RunPlanFor.cpp), the blocks of statements and reads that programs repeat in
// their loops (RunPlanBlocks.cpp) and the comparisons with constants that IF branches
// on (RunPlanCompares.cpp), each of which starts from the kinds the passes before it
// gave.
//
// Each pass names what it needs from the passes before it and what it gives the ones
// after (PLAN_PASSES in RunPlan.cpp); the planner checks the order as it runs them, so
// a pass placed before what it needs fails every plan with a message that names both.
//
// The passes match shapes on each code's top kind (the last one a pass gave it) and
// record every block they plan, with what it decoded, as a head over the code it
// starts at. When they are done, the stream is written (RunPlanStream.cpp): at each
// code its heads, the last planned first, each followed by its data, then the code's
// plain run code.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "language/MidCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"

// What an element read's or reference's subscript asks of J, for the blocks that find
// elements from one J with no operator of their own: a whole number (AddInt) or a single
// (AddSingle), as J's type and the compiler's operator say, and the offset added to it
// in that type (a subtraction's negated). Not usable for any other operator, constant or
// type of J. `op` and `type` are the element block's operator and constant's type.
struct TSubscriptOffset {
    TRunArith j = TRunArith::None;
    TSubscriptStep offset;
    bool usable = false;
};
TSubscriptOffset subscript_offset(TRunArith op, TRunNumber type, const TElementOperands& element);

// Calls `visit` with each row's place in the constant table `rows`, as a constant
// (std::integral_constant), until it returns true; true when one did. A kind that a row
// names is then a constant where the row is used, so that Head<ROWS[row].kind> checks the
// operands as for any other block.
template <const auto& rows, typename F>
bool any_row(F&& visit)
{
    return [&]<size_t... row>(std::index_sequence<row...>)
    {
        return (visit(std::integral_constant<size_t, row>{}) || ...);
    }
    (std::make_index_sequence<std::size(rows)>{});
}

// What a pass leaves for the passes after it, one row a fact: its name in the code and
// as the error about a misplaced pass says it. The enum and the names are made from
// this one list.
// clang-format off
//    fact               said as
#define KIVO_PLAN_FACTS(X) \
    X(pfKinds,           "the kinds of single codes and pairs")    /* every code's kind, and the jumps' targets */ \
    X(pfJumpLabels,      "the labels of the conditional jumps")    /* the label each vcBFJmp expects */ \
    X(pfLandings,        "the codes jumps land on")                /* which no block may span */ \
    X(pfLineJumps,       "the jumps to lines")                     /* GOTO line */ \
    X(pfPlainStores,     "the plain stores")                       /* rkSkipVarRef ... rkStorePlain */ \
    X(pfForLoops,        "the FOR loops")                          /* the FOR loops' blocks */ \
    X(pfStringReads,     "the texts read in place")                \
    X(pfPlainUpdates,    "the plain updates")                      /* X = X op c, appends and joins of literals */ \
    X(pfAppends,         "the appends")                            /* X$ = X$ + text */ \
    X(pfElementReads,    "the element reads")                      /* A(J) and A(J op c) */ \
    X(pfElementStores,   "the element stores")                     /* A(J) = value */ \
    X(pfConstCompares,   "the comparisons with constants")         /* IF X <op> c, c whole */ \
    X(pfElementCopies,   "the copies of elements")                 /* V = A(J op c) */ \
    X(pfVariableStores,  "the stores of variables into elements")  /* A(J op n) = V */ \
    X(pfElementMoves,    "the copies of elements into elements")  /* A(J op m) = A(J op n) */ \
    X(pfBranchBlocks,    "the IF blocks over variables and elements") /* IF V <op> c, IF A(J) <op> A(J+1) */
// clang-format on

enum TPlanFactBit : uint8_t {
#define KIVO_PLAN_FACT_BIT(fact, name) fact##Bit,
    KIVO_PLAN_FACTS(KIVO_PLAN_FACT_BIT)
#undef KIVO_PLAN_FACT_BIT
        PLAN_FACT_COUNT
};
static_assert(PLAN_FACT_COUNT <= 16, "the facts are bits of a uint16_t");

enum TPlanFact : uint16_t {
#define KIVO_PLAN_FACT(fact, name) fact = 1u << fact##Bit,
    KIVO_PLAN_FACTS(KIVO_PLAN_FACT)
#undef KIVO_PLAN_FACT
};

// A planner's mistake (a pass out of order): never the program's.
class TRunPlanError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The operands a planned block holds until the stream is written: the bytes its
// operands struct takes, its run code's operand word and the data entries after it.
inline constexpr size_t RUN_HEAD_BYTES = largest_run_operands();

class TRunPlanner;

struct TPlanPass {
    const char* name;
    void (TRunPlanner::*run)();
    uint16_t needs;  // TPlanFact: what it reads that earlier passes set
    uint16_t gives;
};

// The first pass of `passes` (run in that order) that needs what no pass before it
// gave, said as the error names it; empty when there is none.
std::string misplaced_pass(const TPlanPass* passes, size_t count);

// The first run code of a stream whose body would read its constant as a whole number
// when it is not one (holds_whole_constant), said as the error names it; empty when there
// is none. The planner refuses to give such a stream.
std::string misheld_constant(const std::vector<TRunCode>& run);

class TRunPlanner {
public:
    TRunPlanner(const TMidCode& code, const std::function<bool(TVMCodeCmd)>& fusable,
                const std::function<bool()>& stopped);
    // Throws TStopped when the stop request came first.
    TRunPlan Plan();
    struct TStopped {};

    // The passes in the order Plan runs them.
    static const std::vector<TPlanPass>& Passes();

private:
    // A block planned at `code` over `span` codes, with its operands.
    struct THead {
        int32_t code;
        int32_t span;
        TRunCode entry;
        alignas(TRunValue) unsigned char operands[RUN_HEAD_BYTES];
    };
    // Plans block `kind` at `code`: it becomes the code's top kind, and the head is kept
    // for the stream with its operands, which must be of the struct the kind's row names
    // (the build refuses any other).
    template <TRunKind kind, typename Operands = TOperandsOf<kind>>
    void Head(size_t code, size_t span, TRunCode entry, const Operands& operands = {})
    {
        static_assert(std::is_same_v<Operands, TOperandsOf<kind>>,
                      "a block planned with operands other than the struct its row names");
        THead head{static_cast<int32_t>(code), static_cast<int32_t>(span), entry, {}};
        head.entry.kind = kind;
        if constexpr (!std::is_empty_v<Operands>) std::memcpy(head.operands, &operands, sizeof operands);
        mKinds[code] = kind;
        mSpans[code] = static_cast<int32_t>(span);
        mHeads.push_back(head);
    }
    // The operands of a head of `kind`.
    template <TRunKind kind>
    static TOperandsOf<kind> OperandsOf(const THead& head)
    {
        TOperandsOf<kind> operands;
        if constexpr (!std::is_empty_v<TOperandsOf<kind>>) std::memcpy(&operands, head.operands, sizeof operands);
        return operands;
    }
    TRunCode Entry(size_t code, TRunKind kind) const;
    // The index in mHeads of the last head of `kind` at each code, -1 where there is
    // none: one look-up a match instead of a search through every head so far.
    std::vector<int32_t> HeadsAt(TRunKind kind) const;
    // The plain run code of code k with its operands (RunPlanStream.cpp).
    THead PlainHead(size_t k) const;
    // Writes the stream from the plain kinds and the heads.
    void WriteStream();
    // The entries the stream takes for the heads planned and the plain run codes: at
    // least what LayOut writes.
    size_t StreamRoom() const;
    // Lays the stream out, within `room` entries; false when a head's codes cross the end
    // of another's in a way the layout cannot hold.
    bool LayOut(size_t room);
    // The kind code i has alone or as the first of a pair, with its target (a jump's).
    TRunKind AloneKind(size_t i, int32_t& target) const;
    // The code a push of a label or a line number names, as static_jump_target gives
    // it, from the labels' table; 0 for none.
    int32_t JumpTarget(const TVMCode& push) const;
    // Throws TStopped when a stop request has come: looked at every PLAN_STOP_STRIDE
    // codes `i` of a pass.
    void CheckStop(size_t i) const;
    void SinglesAndPairs();
    void JumpLabels();
    void MarkJumpLandings();
    void LineJumps();
    void ForLoops();
    void NextJumps();
    void PlainStores();
    void StringReads();
    bool CountAt(size_t k, TVarInfo*& var, int32_t& constant, size_t& width) const;
    void CountedSpan(size_t i, size_t k, bool joins);
    void CountedInstr(size_t i, size_t k);
    void StoreSpans();
    void PlainUpdates();
    void Appends();
    void ElementReads();
    void ElementStores();
    void ElementCopies();
    void VariableStores();
    void ConstantCompares();
    void ElementMoves();
    void BranchBlocks();
    // The blocks BranchBlocks plans at the label's push at k; false when none fits.
    bool PlanVarCompare(size_t k);
    bool PlanElementCompare(size_t k, const std::vector<int32_t>& reads);

    // What an operand's code at k does to the stack's depth (change) and how many codes
    // it spans (width): pushes of constants and plain variables, LEN of a text and the
    // arithmetic kinds. False for a code that may not lie within an operand.
    bool OperandStep(size_t k, size_t depth, int& change, size_t& width) const;
    // The operands of the function of numbers at k when it runs as a kind of its own
    // (NUMBER_FUNCTION_KINDS, RunPlan.cpp); else 0.
    int NumberFunctionAt(size_t k) const;
    // Whether the plain codes from `first` up to `end` never hold more than `room`
    // entries above the depth they start at (RunPlanRoom.cpp): a kind that leaves
    // entries off is planned only where its codes up to the taker fit its room.
    bool PlainFits(size_t first, size_t end, size_t room) const;
    // The codes the top kind at k spans.
    size_t Span(size_t k) const { return static_cast<size_t>(mSpans[k]); }
    // Whether a jump lands on any code from first to last.
    bool LandsWithin(size_t first, size_t last) const;
    // The arithmetic of the operator at k when it may be planned; else None.
    TRunArith ArithAt(size_t k) const { return mKinds[k] != rkGeneric ? run_arith_of(mCodes[k].Cmd) : TRunArith::None; }
    // Whether the code at k is generic, of command cmd, and may be planned.
    bool GenericOf(size_t k, TVMCodeCmd cmd) const;
    // Whether the code at k is a line's beginning that the run passes without a run code
    // of its own (one a debugger's handler runs is kept).
    bool PassedBy(size_t k) const { return mCodes[k].Cmd == vcBLineBegin && mFusable[k]; }
    bool MatchForLoop(size_t i, TForLoop& loop) const;

    const TMidCode& mCode;
    const std::vector<TVMCode>& mCodes;
    const std::function<bool()>& mStopped;
    std::vector<bool> mFusable;  // for each code
    std::vector<bool> mLanding;  // for each code: whether a jump can land on it
    TRunPlan mPlan;
    // For each code: its top kind and the codes that kind spans, its plain kind, and a
    // jump's target code and expected label.
    std::vector<uint8_t> mKinds;
    std::vector<int32_t> mSpans;
    std::vector<uint8_t> mPlain;
    std::vector<int32_t> mTargets;
    std::vector<const char*> mJumpLabels;
    std::vector<THead> mHeads;
};
