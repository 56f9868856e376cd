// The run plan's entry point, the kinds of single codes and pairs, the labels the
// conditional jumps expect, and the table of operand labels.

#include "machine/runplan/RunPlan.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "language/TokenKind.h"
#include "machine/runplan/RunPlanner.h"

namespace {

// The functions of numbers that take their operands off the stack, push one number
// and touch nothing else (no variable, no jump): with the number of operands they take.
struct TNumberFunction {
    TVMCodeCmd cmd;
    int operands;
};
constexpr TNumberFunction NUMBER_FUNCTIONS[] = {
    {vcAbs, 1}, {vcAtn, 1}, {vcCint, 1}, {vcCsng, 1},      {vcCdbl, 1},       {vcCos, 1},
    {vcExp, 1}, {vcFix, 1}, {vcInt, 1},  {vcLog, 1},       {vcRnd, 1},        {vcSgn, 1},
    {vcSin, 1}, {vcSqr, 1}, {vcTan, 1},  {vcBPowFloat, 2}, {vcBPowDouble, 2},
};

// The kind of a code that runs alone.
struct TSingleKind {
    TVMCodeCmd cmd;
    TRunKind kind;
};
constexpr TSingleKind SINGLE_KINDS[] = {
    {vcBPushInt, rkPushInt},
    {vcBPushFloat, rkPushSingle},
    {vcBPushDouble, rkPushDouble},
    {vcBPushString, rkPushString},
    {vcBPushVar, rkPushVar},
    {vcBPushSpecial, rkPushSpecial},
    {vcBAssignArray, rkAssignArray},
    {vcBLoadArray, rkLoadArray},
    {vcBFJmp, rkFJmp},
    {vcBRet, rkReturn},
    {vcBAddInt, rkAddInt},
    {vcBSubInt, rkSubInt},
    {vcBMulInt, rkMulInt},
    {vcBAddFloat, rkAddSingle},
    {vcBSubFloat, rkSubSingle},
    {vcBMulFloat, rkMulSingle},
    {vcBDivFloat, rkDivSingle},
    {vcBAddDouble, rkAddDouble},
    {vcBSubDouble, rkSubDouble},
    {vcBMulDouble, rkMulDouble},
    {vcBDivDouble, rkDivDouble},
    // \ and MOD take integers whatever their operands' type.
    {vcBIdivInt, rkIdivInt},
    {vcBIdivFloat, rkIdivInt},
    {vcBIdivDouble, rkIdivInt},
    {vcBModInt, rkModInt},
    {vcBModFloat, rkModInt},
    {vcBModDouble, rkModInt},
    // Functions of numbers with a short path of their own; the others are rkNumberFunction.
    {vcRnd, rkRnd},
    {vcSqr, rkSqrSingle},
    {vcBPowFloat, rkPowSingle},
};

// The kinds that run a function of numbers, which the blocks may take within a value.
constexpr TRunKind NUMBER_FUNCTION_KINDS[] = {rkNumberFunction, rkRnd, rkSqrSingle, rkPowSingle};

// The kind of a comparison followed by vcBFJmp.
constexpr TSingleKind COMPARE_JUMP_KINDS[] = {
    {vcBEqualInt, rkEqualIntFJmp},
    {vcBNoteqInt, rkNoteqIntFJmp},
    {vcBLtInt, rkLtIntFJmp},
    {vcBLeInt, rkLeIntFJmp},
    {vcBGtInt, rkGtIntFJmp},
    {vcBGeInt, rkGeIntFJmp},
    {vcBEqualFloat, rkEqualSingleFJmp},
    {vcBNoteqFloat, rkNoteqSingleFJmp},
    {vcBLtFloat, rkLtSingleFJmp},
    {vcBLeFloat, rkLeSingleFJmp},
    {vcBGtFloat, rkGtSingleFJmp},
    {vcBGeFloat, rkGeSingleFJmp},
    {vcBEqualDouble, rkEqualDoubleFJmp},
    {vcBNoteqDouble, rkNoteqDoubleFJmp},
    {vcBLtDouble, rkLtDoubleFJmp},
    {vcBLeDouble, rkLeDoubleFJmp},
    {vcBGtDouble, rkGtDoubleFJmp},
    {vcBGeDouble, rkGeDoubleFJmp},
};

template <size_t N>
TRunKind kind_in(const TSingleKind (&table)[N], TVMCodeCmd cmd)
{
    for (const TSingleKind& row : table)
        if (row.cmd == cmd) return row.kind;
    return rkGeneric;
}

TRunKind single_kind(TVMCodeCmd cmd)
{
    const TRunKind kind = kind_in(SINGLE_KINDS, cmd);
    if (kind != rkGeneric) return kind;
    return number_function_operands(cmd) != 0 ? rkNumberFunction : rkGeneric;
}

bool is_var_ref_marker(const TVMCode& code)
{
    return code.Cmd == vcBPushSpecial && code.Operand.Long == tkVar;
}

size_t label_slot(const char* text, size_t mask)
{
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

size_t text_slot(std::string_view text, size_t mask)
{
    return std::hash<std::string_view>{}(text)&mask;
}

// Every label of `labels` in an open table hashed by its text, for label_by_text.
std::vector<TOperandLabels::TEntry> labels_by_text(const std::map<std::string, int32_t>& labels)
{
    std::vector<TOperandLabels::TEntry> table(TOperandLabels::SlotsFor(labels.size()));
    const size_t mask = table.size() - 1;
    for (const auto& [text, index] : labels) {
        size_t slot = text_slot(text, mask);
        while (table[slot].text != nullptr) slot = (slot + 1) & mask;
        table[slot] = {text.c_str(), index};
    }
    return table;
}

// What static_jump_target gives for a push of `text`, found in labels_by_text's table.
int32_t label_by_text(const std::vector<TOperandLabels::TEntry>& table, size_t mask, const char* text, size_t codes)
{
    const std::string_view wanted(text);
    for (size_t slot = text_slot(wanted, mask); table[slot].text != nullptr; slot = (slot + 1) & mask) {
        if (wanted != table[slot].text) continue;
        const int32_t index = table[slot].index;
        return index < 1 || static_cast<size_t>(index) > codes ? 0 : index;
    }
    return 0;
}

}  // namespace

int number_function_operands(TVMCodeCmd cmd)
{
    for (const TNumberFunction& f : NUMBER_FUNCTIONS)
        if (f.cmd == cmd) return f.operands;
    return 0;
}

// As a jump would find it: a label by its text, a line by its number. 0 leaves a pair
// to its two codes, which then fail as they fail.
int32_t static_jump_target(const TMidCode& code, const TVMCode& push)
{
    int32_t index = 0;
    if (push.Cmd == vcBPushString && push.Operand.Text != nullptr) {
        const auto found = code.LabelMap.find(push.Operand.Text);
        if (found != code.LabelMap.end()) index = found->second;
    } else if (push.Cmd == vcBPushInt) {
        const auto found = code.LineNumMap.find(push.Operand.Long);
        if (found != code.LineNumMap.end()) index = found->second;
    }
    if (index < 1 || static_cast<size_t>(index) > code.Codes.size()) return 0;
    return index;
}

std::optional<TRunPlan> plan_run(const TMidCode& code, const std::function<bool(TVMCodeCmd)>& fusable,
                                 const std::function<bool()>& stopped)
{
    try {
        return TRunPlanner(code, fusable, stopped).Plan();
    } catch (const TRunPlanner::TStopped&) {
        return std::nullopt;
    }
}

size_t plan_bytes(size_t codes, size_t texts)
{
    // The stream and the index have one entry more, for the end; every text pushed may
    // be a label.
    return codes * TRunPlan::BYTES_PER_CODE + sizeof(TRunCode) + sizeof(int32_t) +
           TOperandLabels::SlotsFor(texts) * sizeof(TOperandLabels::TEntry);
}

std::optional<size_t> text_pushes(const TMidCode& code, const std::function<bool()>& stopped)
{
    size_t texts = 0;
    for (size_t i = 0; i < code.Codes.size(); ++i) {
        if (i % PLAN_STOP_STRIDE == 0 && stopped()) return std::nullopt;
        if (code.Codes[i].Cmd == vcBPushString) ++texts;
    }
    return texts;
}

size_t TRunPlan::HeldBytes() const
{
    return run.capacity() * sizeof(TRunCode) + runIndex.capacity() * sizeof(int32_t) +
           forLoops.capacity() * sizeof(TForLoop) + spanParts.capacity() * sizeof(TSpanPart) +
           operandLabels.HeldBytes();
}

TRunPlanner::TRunPlanner(const TMidCode& code, const std::function<bool(TVMCodeCmd)>& fusable,
                         const std::function<bool()>& stopped)
    : mCode(code), mCodes(code.Codes), mStopped(stopped)
{
    mFusable.resize(mCodes.size());
    for (size_t k = 0; k < mCodes.size(); ++k) {
        CheckStop(k);
        mFusable[k] = fusable(mCodes[k].Cmd);
    }
}

int32_t TRunPlanner::JumpTarget(const TVMCode& push) const
{
    if (push.Cmd == vcBPushString)
        return push.Operand.Text == nullptr ? 0 : mPlan.operandLabels.Find(push.Operand.Text);
    return static_jump_target(mCode, push);
}

void TRunPlanner::CheckStop(size_t i) const
{
    if (i % PLAN_STOP_STRIDE == 0 && mStopped()) throw TStopped{};
}

const std::vector<TPlanPass>& TRunPlanner::Passes()
{
    // clang-format off
    static const std::vector<TPlanPass> passes = {
        //  name              pass                            needs                                   gives
        {"SinglesAndPairs",  &TRunPlanner::SinglesAndPairs,  0,                                      pfKinds},
        {"JumpLabels",       &TRunPlanner::JumpLabels,       pfKinds,                                pfJumpLabels},
        {"LineJumps",        &TRunPlanner::LineJumps,        pfKinds,                                pfLineJumps},
        {"MarkJumpLandings", &TRunPlanner::MarkJumpLandings, 0,                                      pfLandings},
        {"PlainStores",      &TRunPlanner::PlainStores,      pfKinds | pfLandings,                   pfPlainStores},
        // The increment of a loop that falls back runs as PlainStores planned it.
        {"ForLoops",         &TRunPlanner::ForLoops,         pfKinds | pfPlainStores,                pfForLoops},
        {"StringReads",      &TRunPlanner::StringReads,      pfKinds | pfLandings,                   pfStringReads},
        {"PlainUpdates",     &TRunPlanner::PlainUpdates,     pfKinds | pfLandings | pfPlainStores,   pfPlainUpdates},
        // LEN of a text within the appended text is read as StringReads planned it.
        {"Appends",          &TRunPlanner::Appends,          pfKinds | pfLandings | pfStringReads,   pfAppends},
        {"ElementReads",     &TRunPlanner::ElementReads,     pfKinds | pfLandings,                   pfElementReads},
        // The value stored may hold elements read as ElementReads planned them.
        {"ElementStores",    &TRunPlanner::ElementStores,    pfKinds | pfLandings | pfElementReads,  pfElementStores},
        {"ConstantCompares", &TRunPlanner::ConstantCompares, pfKinds | pfJumpLabels | pfLandings,    pfConstCompares},
        // The copy spans an element read as ElementReads planned it.
        {"ElementCopies",    &TRunPlanner::ElementCopies,    pfKinds | pfLandings | pfElementReads,  pfElementCopies},
        // The store of a variable spans an element store as ElementStores planned it.
        {"VariableStores",   &TRunPlanner::VariableStores,   pfKinds | pfLandings | pfElementStores, pfVariableStores},
        // The copy spans an element store and read as the passes before planned them.
        {"ElementMoves",     &TRunPlanner::ElementMoves,     pfKinds | pfLandings | pfElementReads | pfElementStores,
                                                                                                     pfElementMoves},
        // An IF's block spans the comparison's block and the element reads.
        {"BranchBlocks",     &TRunPlanner::BranchBlocks,     pfKinds | pfJumpLabels | pfLandings | pfConstCompares | pfElementReads,
                                                                                                     pfBranchBlocks},
    };
    // clang-format on
    return passes;
}

namespace {

// What each fact is, as the error about a misplaced pass names it.
struct TFactName {
    TPlanFact fact;
    const char* name;
};
constexpr TFactName FACT_NAMES[] = {
#define KIVO_PLAN_FACT_NAME(fact, name) {fact, name},
    KIVO_PLAN_FACTS(KIVO_PLAN_FACT_NAME)
#undef KIVO_PLAN_FACT_NAME
};

}  // namespace

std::string misplaced_pass(const TPlanPass* passes, size_t count)
{
    uint16_t given = 0;
    for (size_t p = 0; p < count; ++p) {
        const auto missing = static_cast<uint16_t>(passes[p].needs & ~given);
        if (missing != 0) {
            std::string needs;
            for (const TFactName& fact : FACT_NAMES)
                if ((missing & fact.fact) != 0) needs += (needs.empty() ? "" : ", ") + std::string(fact.name);
            return std::string("run plan: pass ") + passes[p].name + " runs before what it needs (" + needs +
                   "): a pass runs only after the passes that give what it needs";
        }
        given = static_cast<uint16_t>(given | passes[p].gives);
    }
    return {};
}

std::string misheld_constant(const std::vector<TRunCode>& run)
{
    for (size_t r = 0; r < run.size(); r += 1 + RUN_KIND_ROWS[run[r].kind].data)
        if (!holds_whole_constant(run[r]))
            return std::string("run plan: ") + RUN_KIND_ROWS[run[r].kind].name +
                   " was given a constant that is not a whole number, and reads it as one";
    return {};
}

// Each pass reads every code once; a stop request is looked at between them, and every
// PLAN_STOP_STRIDE codes inside each.
TRunPlan TRunPlanner::Plan()
{
    const std::vector<TPlanPass>& passes = Passes();
    if (const std::string misplaced = misplaced_pass(passes.data(), passes.size()); !misplaced.empty())
        throw TRunPlanError(misplaced);
    // The labels' table first: the passes find a pushed label's code in it.
    CheckStop(0);
    if (!mPlan.operandLabels.Build(mCode, mStopped)) throw TStopped{};
    for (const TPlanPass& pass : passes) {
        CheckStop(0);
        (this->*pass.run)();
    }
    CheckStop(0);
    WriteStream();
    if (const std::string misheld = misheld_constant(mPlan.run); !misheld.empty()) throw TRunPlanError(misheld);
    return std::move(mPlan);
}

TRunKind TRunPlanner::AloneKind(size_t i, int32_t& target) const
{
    target = 0;
    const size_t n = mCodes.size();
    if (!mFusable[i]) return rkGeneric;
    const TVMCode& code = mCodes[i];
    if (i + 1 < n && mFusable[i + 1]) {
        const TVMCode& next = mCodes[i + 1];
        if (is_var_ref_marker(code) && next.Cmd == vcBLoadArray && next.Operand.Var != nullptr) return rkLoadPlainVar;
        if (is_var_ref_marker(code) && next.Cmd == vcBPushVar) return rkPushVarRef;
        if ((next.Cmd == vcBJmp || next.Cmd == vcBCall) && (code.Cmd == vcBPushString || code.Cmd == vcBPushInt)) {
            target = JumpTarget(code);
            if (target != 0) return next.Cmd == vcBJmp ? rkJump : rkCall;
        } else if (next.Cmd == vcBFJmp) {
            if (code.Cmd == vcBCmpFor) return rkCmpForFJmp;
            if (const TRunKind compare = kind_in(COMPARE_JUMP_KINDS, code.Cmd); compare != rkGeneric) return compare;
        }
    }
    return single_kind(code.Cmd);
}

void TRunPlanner::SinglesAndPairs()
{
    const size_t n = mCodes.size();
    mKinds.assign(n + 1, rkGeneric);
    mKinds[n] = rkEnd;
    mTargets.assign(n, 0);
    mSpans.assign(n + 1, 1);
    // Index 0 is the placeholder, which never runs.
    for (size_t i = 1; i < n; ++i) {
        CheckStop(i);
        mKinds[i] = AloneKind(i, mTargets[i]);
        mSpans[i] = RUN_KIND_ROWS[mKinds[i]].width;
    }
    mPlain = mKinds;
}

// The label each vcBFJmp expects: the nearest label pushed before it, which is the one
// an IF or a FOR test pushes before its condition. The expectation is checked at every
// jump, so a condition that pushes a label text of its own only misses the shortcut.
void TRunPlanner::JumpLabels()
{
    mJumpLabels.assign(mCodes.size(), nullptr);
    const char* label = nullptr;
    int32_t index = 0;
    for (size_t i = 1; i < mCodes.size(); ++i) {
        CheckStop(i);
        const TVMCode& code = mCodes[i];
        if (code.Cmd == vcBPushString) {
            const int32_t target = JumpTarget(code);
            if (target != 0) {
                label = code.Operand.Text;
                index = target;
            }
        } else if (code.Cmd == vcBFJmp && label != nullptr && mKinds[i] == rkFJmp) {
            mJumpLabels[i] = label;
            mTargets[i] = index;
        }
    }
}

// A jump to a line's beginning reads the interrupt word itself and goes on after it; the
// plain jump, which reads it on its way, stays below it.
void TRunPlanner::LineJumps()
{
    for (size_t k = 1; k < mCodes.size(); ++k) {
        CheckStop(k);
        if (mKinds[k] != rkJump) continue;
        const auto target = static_cast<size_t>(mTargets[k]);
        if (target + 1 >= mCodes.size() || !PassedBy(target)) continue;
        Head<rkGotoLine>(k, WIDTH_OF<rkGotoLine>, Entry(k, rkGotoLine),
                         TGotoLineOperands{.after = {static_cast<int32_t>(target + 1)}});
    }
}

void TRunPlanner::MarkJumpLandings()
{
    const size_t n = mCodes.size();
    mLanding.assign(n + 1, false);
    for (const auto& entry : mCode.LabelMap)
        if (entry.second >= 0 && static_cast<size_t>(entry.second) <= n)
            mLanding[static_cast<size_t>(entry.second)] = true;
    for (const auto& entry : mCode.LineNumMap)
        if (entry.second >= 0 && static_cast<size_t>(entry.second) <= n)
            mLanding[static_cast<size_t>(entry.second)] = true;
}

bool TRunPlanner::LandsWithin(size_t first, size_t last) const
{
    for (size_t m = first; m <= last; ++m)
        if (mLanding[m]) return true;
    return false;
}

bool TRunPlanner::GenericOf(size_t k, TVMCodeCmd cmd) const
{
    return mCodes[k].Cmd == cmd && mKinds[k] == rkGeneric && mFusable[k];
}

int TRunPlanner::NumberFunctionAt(size_t k) const
{
    const bool function = std::find(std::begin(NUMBER_FUNCTION_KINDS), std::end(NUMBER_FUNCTION_KINDS), mKinds[k]) !=
                          std::end(NUMBER_FUNCTION_KINDS);
    return function ? number_function_operands(mCodes[k].Cmd) : 0;
}

bool TRunPlanner::OperandStep(size_t k, size_t depth, int& change, size_t& width) const
{
    width = 1;
    change = 1;
    const TRunKindRow& row = RUN_KIND_ROWS[mKinds[k]];
    switch (row.operand) {
    case TRunOperand::Constant:
    case TRunOperand::Value: width = row.width; return true;
    case TRunOperand::Operator: change = -1; return depth >= 2;
    case TRunOperand::None: return false;
    }
    return false;
}

size_t TOperandLabels::SlotsFor(size_t labels)
{
    size_t size = 16;
    while (size < labels * 2) size *= 2;
    return size;
}

bool TOperandLabels::Build(const TMidCode& code, const std::function<bool()>& stopped)
{
    const std::vector<TVMCode>& codes = code.Codes;
    size_t expected = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i % PLAN_STOP_STRIDE == 0 && stopped()) return false;
        if (codes[i].Cmd == vcBPushString) ++expected;
    }
    const size_t size = SlotsFor(expected);
    mEntries.assign(size, TEntry{});
    mMask = size - 1;
    // The labels by their text, walked once in order: a look-up in LabelMap for every
    // push compares strings down a tree that outgrows the cache on a long program.
    const std::vector<TEntry> byText = labels_by_text(code.LabelMap);
    const size_t textMask = byText.size() - 1;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i % PLAN_STOP_STRIDE == 0 && stopped()) return false;
        const TVMCode& c = codes[i];
        if (c.Cmd != vcBPushString || c.Operand.Text == nullptr) continue;
        const int32_t index = label_by_text(byText, textMask, c.Operand.Text, code.Codes.size());
        if (index == 0) continue;
        size_t slot = label_slot(c.Operand.Text, mMask);
        while (mEntries[slot].text != nullptr && mEntries[slot].text != c.Operand.Text) slot = (slot + 1) & mMask;
        mEntries[slot] = TEntry{c.Operand.Text, index};
    }
    return true;
}

int32_t TOperandLabels::Find(const char* text) const
{
    if (mEntries.empty()) return 0;
    for (size_t slot = label_slot(text, mMask);; slot = (slot + 1) & mMask) {
        const TEntry& entry = mEntries[slot];
        if (entry.text == text) return entry.index;
        if (entry.text == nullptr) return 0;
    }
}
