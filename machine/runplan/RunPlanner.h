#pragma once
// The planner's passes over the codes, shared by the files of the run plan: the kinds
// of single codes and pairs first (RunPlan.cpp), then the FOR loops (RunPlanFor.cpp)
// and the blocks of statements and reads that programs repeat in their loops
// (RunPlanBlocks.cpp), each of which starts from the kinds the passes before it gave.
//
// Each pass names what it needs from the passes before it and what it gives the ones
// after (PLAN_PASSES in RunPlan.cpp); the planner checks the order as it runs them, so
// a pass placed before what it needs fails every plan with a message that names both.
// When the passes are done, the planner checks that no block holds a kind that is
// not its own (BLOCK_OWN_KINDS, RunKinds.h).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/MidCode.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunPlan.h"

// What a pass leaves for the passes after it.
enum TPlanFact : uint16_t {
    pfKinds = 1u << 0,          // every code's kind alone or as the first of a pair, and the jumps' targets
    pfJumpLabels = 1u << 1,     // the label each vcBFJmp expects
    pfLandings = 1u << 2,       // the codes a jump lands on, which no block may span
    pfPlainStores = 1u << 3,    // the assignments to plain variables (rkSkipVarRef ... rkStorePlain)
    pfForLoops = 1u << 4,       // the FOR loops' blocks
    pfStringReads = 1u << 5,    // the texts read in place
    pfPlainUpdates = 1u << 6,   // X = X op c and the like, appends and joins of literals
    pfAppends = 1u << 7,        // X$ = X$ + text
    pfElementReads = 1u << 8,   // A(J) and A(J op c)
    pfElementStores = 1u << 9,  // A(J) = value
};

// A planner's mistake (a pass out of order, a block holding a kind not its own): never
// the program's.
class TRunPlanError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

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
    // Throws TRunPlanError when a code within a block holds a kind that is neither the
    // one it has alone nor one of the block's own.
    void CheckBlocksHoldTheirOwn() const;
    // The kind code i has alone or as the first of a pair, with its target (a jump's).
    TRunKind AloneKind(size_t i, int32_t& target) const;
    // Throws TStopped when a stop request has come: looked at every PLAN_STOP_STRIDE
    // codes `i` of a pass.
    void CheckStop(size_t i) const;
    void SinglesAndPairs();
    void JumpLabels();
    void MarkJumpLandings();
    void ForLoops();
    void PlainStores();
    void StringReads();
    void PlainUpdates();
    void Appends();
    void ElementReads();
    void ElementStores();

    // What an operand's code at k does to the stack's depth (change) and how many codes
    // it spans (width): pushes of constants and plain variables, LEN of a text and the
    // arithmetic kinds. False for a code that may not lie within an operand.
    bool OperandStep(size_t k, size_t depth, int& change, size_t& width) const;
    // The operands of the function of numbers at k when it runs as rkNumberFunction;
    // else 0.
    int NumberFunctionAt(size_t k) const;
    // The codes the kind at k spans (run_kind_span).
    size_t Span(size_t k) const;
    // Whether a jump lands on any code from first to last.
    bool LandsWithin(size_t first, size_t last) const;
    // Whether the code at k is generic, of command cmd, and may be planned.
    bool GenericOf(size_t k, TVMCodeCmd cmd) const;
    bool MatchForLoop(size_t i, TForLoop& loop) const;

    const TMidCode& mCode;
    const std::vector<TVMCode>& mCodes;
    const std::function<bool()>& mStopped;
    std::vector<bool> mFusable;  // for each code
    std::vector<bool> mLanding;  // for each code: whether a jump can land on it
    TRunPlan mPlan;
    std::vector<uint8_t>& mKinds = mPlan.kinds;
    std::vector<int32_t>& mTargets = mPlan.targets;
};
