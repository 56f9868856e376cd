#pragma once
// The run plan: before a run, the compiled program becomes a stream of run codes of its
// own (RunCode.h, RunKinds.h), which the machine runs. The plan is made from the codes
// alone; the machine only runs it.
//
// The codes that make up most of a loop's work (pushes, plain variables, arithmetic,
// jumps) get kinds of their own, which the dispatch loop runs without the code's
// handler. Every compiled code has one plain run code, in the order of the codes (a
// line's beginning excepted: the run passes it without a step); a
// block that the compiler's codes make together (an assignment, a FOR loop's step, an
// element's read) is a run code of its own before the plain run codes of the codes it
// stands for, with what it needs decoded into it. A jump's target is mapped once from
// the code it names to its run code.
//
// A code whose handler is not the shared one (a debugger's own), or any code when the
// fast paths are off, keeps rkGeneric and is never part of a pair or block: `fusable`
// says which commands may be planned.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "language/VMCode.h"
#include "machine/runplan/RunCode.h"
#include "machine/runplan/RunOperands.h"

class TMidCode;
class TVarInfo;

// A FOR loop run as one step (RunPlanFor.cpp). A limit or step is a value (a plain
// variable, var, or a constant) or two values and the addition, subtraction or
// multiplication (op) between them.
struct TForValue {
    const TVarInfo* var = nullptr;
    TVMCodeCmd push = vcBPushInt;  // of the constant: vcBPushInt, vcBPushFloat or vcBPushDouble
    int32_t l = 0;
    float f = 0;
    double d = 0;  // for every type: the constant as a double
};
struct TForOperand {
    TForValue left;
    TForValue right;
    TVMCodeCmd op = VM_CODE_PLACEHOLDER;  // none: left alone
};
struct TForLoop {
    TVarInfo* var = nullptr;
    TForOperand limit;
    TForOperand step;
    // Whether the limit and the step are both constants (limit.left.d, step.left.d),
    // and whether the step is: the loop then reads neither of them, or not the step.
    // And whether a constant step is not below zero.
    bool fixed = false;
    bool constantStep = false;
    bool upward = true;
    // The constant step as a whole number and as a single-precision one, when it is
    // one exactly: a whole-number variable then steps without rounding, and a
    // single-precision one in its own precision, which gives what the sum in double
    // precision rounded to single does.
    bool wholeStep = false;
    bool singleStep = false;
    int32_t stepWhole = 0;
    float stepSingle = 0;
    int32_t increment = 0;  // the first code of the increment block
    int32_t test = 0;       // the first code of the test block
    int32_t last = 0;       // its vcBFJmp; the body follows
    int32_t exit = 0;       // the code index the exit label names
    // Where the loop's blocks go on: the codes while the plan is made, their first run
    // codes once the stream is written, mapped as every operand's target is.
    struct TTargets {
        TRunTarget increment;
        TRunTarget test;
        TRunTarget body;
        TRunTarget exit;
    } runs;
};

// A part of X$ = LEFT$(...) + MID$(...) + ... that rkStoreSpans writes: the function
// and its text and counts, read in place as rkCountedSpan reads them.
struct TSpanPart {
    TCountedSpanOperands counts;
    TCountedSpan function = TCountedSpan::Left;
};
// The most parts such a block takes: a longer join runs as its codes.
inline constexpr std::size_t MOST_SPAN_PARTS = 8;

// Every label text among the code operands, keyed by its address: the jumps that take
// their target from the stack (IF, FOR, ON) find it without searching the label map.
// The address identifies the text because operand texts live as long as the program,
// which does not change while it runs.
class TOperandLabels {
public:
    // Polls `stopped` now and then, and returns false, the table unfinished, when it
    // says so.
    bool Build(const TMidCode& code, const std::function<bool()>& stopped);
    // The code index of a label text that is a code operand; 0 for any other text.
    int32_t Find(const char* text) const;
    size_t HeldBytes() const { return mEntries.capacity() * sizeof(TEntry); }

    // The slots of the table for `labels` label pushes: a power of two at least twice
    // as many, and at least 16.
    static size_t SlotsFor(size_t labels);

    struct TEntry {
        const char* text = nullptr;
        int32_t index = 0;
    };

private:
    std::vector<TEntry> mEntries;
    size_t mMask = 0;
};

struct TRunPlan {
    // The run codes, ended by one of kind rkEnd, so that the loop ends when it reaches
    // it without comparing its place with the end before every code. Its room is counted
    // from the blocks planned (RunPlanStream.cpp), so every block planned is kept.
    std::vector<TRunCode> run;
    // For each compiled code and the end past the last: its first run code, where a
    // jump to it, or a handler's PC, goes on.
    std::vector<int32_t> runIndex;
    // The FOR loops run as blocks; a loop block's run code holds its index here.
    std::vector<TForLoop> forLoops;
    // The parts of the rkStoreSpans blocks, each block's in a row of its own.
    std::vector<TSpanPart> spanParts;
    TOperandLabels operandLabels;
    // Whether the layout gave up every block (a planner's mistake, which the run-plan
    // tests look for): the program then runs wholly through its plain run codes.
    bool blocksGivenUp = false;

    // The run codes a code's plan is reckoned to take before it is made (plan_bytes):
    // more than programs' blocks take (bench/'s take 1.5 to 1.8 entries a code, dense
    // ones up to 2.3). A plan that takes more is charged what it holds when it is made
    // (TVMachine::PlanRun).
    static constexpr size_t RUN_CODES_PER_CODE = 3;
    // What the plan takes for each code: its room in the stream and in the index.
    static constexpr size_t BYTES_PER_CODE = RUN_CODES_PER_CODE * sizeof(TRunCode) + sizeof(int32_t);
    // What the plan holds.
    size_t HeldBytes() const;
};

// How often the planner polls its stop request: every so many codes of each pass, and
// between the passes.
constexpr size_t PLAN_STOP_STRIDE = size_t{1} << 14;

// The plan of a run of `code`; none when `stopped` said so first. `fusable` says which
// commands may be planned.
std::optional<TRunPlan> plan_run(const TMidCode& code, const std::function<bool(TVMCodeCmd)>& fusable,
                                 const std::function<bool()>& stopped);

// What the plan of a program of `codes` codes, `texts` of which push a text, holds
// before the FOR loops are found: the stream at its full room, the index and the
// labels' table. The one measure of the plan's cost, for the compile and for the run.
size_t plan_bytes(size_t codes, size_t texts);

// The codes of `code` that push a text; none when `stopped` said so first.
std::optional<size_t> text_pushes(const TMidCode& code, const std::function<bool()>& stopped);

// The code index a pushed label or line number names, as a jump would find it; 0 when
// it names none.
int32_t static_jump_target(const TMidCode& code, const TVMCode& push);

// The number of operands of a function of numbers (ABS, SQR, RND, ^ and the like);
// 0 for any other command.
int number_function_operands(TVMCodeCmd cmd);
