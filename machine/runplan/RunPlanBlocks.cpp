// The blocks of statements and reads that programs repeat in their loops: assignments
// to plain variables, string functions of a plain string variable, X = X <op> c,
// appends and joins of texts, and the reads and stores of array elements. Each is
// found among the kinds the passes before it gave, and never spans a code that a jump
// lands on.

#include <algorithm>
#include <cstring>

#include "language/TokenKind.h"
#include "language/VarInfo.h"
#include "machine/runplan/RunPlanner.h"
#include "machine/runplan/RunRooms.h"
#include "machine/text/TextMeasure.h"

namespace {

bool is_var_ref_marker(const TVMCode& code)
{
    return code.Cmd == vcBPushSpecial && code.Operand.Long == tkVar;
}

bool is_constant_kind(uint8_t kind)
{
    return RUN_KIND_ROWS[kind].operand == TRunOperand::Constant;
}

// The constant code k pushes, decoded, and its type; None for any other code.
TRunNumber constant_of(const TVMCode& code, TRunConstant& value)
{
    switch (code.Cmd) {
    case vcBPushInt: value = TRunConstant::Whole(code.Operand.Long); return TRunNumber::Int;
    case vcBPushFloat: value = TRunConstant::Single(code.Operand.Single); return TRunNumber::Single;
    case vcBPushDouble: value = TRunConstant::Double(code.Operand.Double); return TRunNumber::Double;
    default: return TRunNumber::None;
    }
}

// Whether the code at k pushes a constant that an element block may add to J: a whole
// one within TSubscriptStep::LARGEST of 0, which the block adds wrapped round, or one of
// another type, which it leaves to the operator's arithmetic (quick_element).
bool element_constant(const TVMCode& code)
{
    return code.Cmd != vcBPushInt ||
           (code.Operand.Long >= -TSubscriptStep::LARGEST && code.Operand.Long <= TSubscriptStep::LARGEST);
}

// The flag operand of a code (MID$ with its length given).
bool operand_flag(const TVMCode& code)
{
    return (code.Operand.Raw & 0xFF) != 0;
}

}  // namespace

TSubscriptOffset subscript_offset(TRunArith op, TRunNumber constantType, const TElementOperands& element)
{
    TSubscriptOffset result;
    const TTokenKind type = element.subscript->VarType;
    if (op == TRunArith::None) {
        // J alone: J's type says how it is read.
        if (type == tkInt) result = {TRunArith::AddInt, TSubscriptStep::Whole(0), true};
        if (type == tkSingle) result = {TRunArith::AddSingle, TSubscriptStep::Single(0), true};
        return result;
    }
    if (constantType != TRunNumber::Int) return result;
    const int32_t n = element.constant.As<TRunNumber::Int>(constantType);
    if (n < -TSubscriptStep::LARGEST || n > TSubscriptStep::LARGEST) return result;
    // J - n is J + (-n) exactly, in either type.
    switch (op) {
    case TRunArith::AddInt: result = {TRunArith::AddInt, TSubscriptStep::Whole(n), type == tkInt}; break;
    case TRunArith::SubInt: result = {TRunArith::AddInt, TSubscriptStep::Whole(-n), type == tkInt}; break;
    case TRunArith::AddSingle:
        result = {TRunArith::AddSingle, TSubscriptStep::Single(static_cast<float>(n)), type == tkSingle};
        break;
    case TRunArith::SubSingle:
        result = {TRunArith::AddSingle, TSubscriptStep::Single(-static_cast<float>(n)), type == tkSingle};
        break;
    default: break;
    }
    return result;
}

std::vector<int32_t> TRunPlanner::HeadsAt(TRunKind kind) const
{
    std::vector<int32_t> at(mCodes.size(), -1);
    for (size_t h = 0; h < mHeads.size(); ++h)
        if (mHeads[h].entry.kind == kind) at[static_cast<size_t>(mHeads[h].code)] = static_cast<int32_t>(h);
    return at;
}

TRunCode TRunPlanner::Entry(size_t code, TRunKind kind) const
{
    TRunCode entry;
    entry.kind = kind;
    entry.code = static_cast<int32_t>(code);
    return entry;
}

// An assignment to a plain variable whose value the loop computes on its own (pushes,
// plain variables, the arithmetic kinds and the functions of numbers; nothing else
// run through a handler, nothing a jump lands in) leaves the variable's reference off
// the stack: the store at its end knows the variable (its target is the code of the
// reference). Near the stack's limit the reference is pushed after all, as its codes
// would push it, and the store finds it there.
void TRunPlanner::PlainStores()
{
    const size_t n = mCodes.size();
    for (size_t i = 1; i < n; ++i) {
        if (mKinds[i] != rkPushVarRef) continue;
        size_t k = i + WIDTH_OF<rkSkipVarRef>;
        size_t depth = 0;
        int change;
        for (size_t width; k < n; k += width) {
            if (const int operands = NumberFunctionAt(k); operands != 0) {
                if (depth < static_cast<size_t>(operands)) break;
                change = 1 - operands;
                width = 1;
            } else if (!OperandStep(k, depth, change, width)) {
                break;
            }
            depth = static_cast<size_t>(static_cast<int>(depth) + change);
        }
        if (k >= n || mKinds[k] != rkAssignArray || depth != 1 || LandsWithin(i + WIDTH_OF<rkSkipVarRef>, k) ||
            !PlainFits(i, k + WIDTH_OF<rkStorePlain>, ROOM_OF<rkSkipVarRef>))
            continue;
        Head<rkSkipVarRef>(i, WIDTH_OF<rkSkipVarRef>, Entry(i, rkSkipVarRef));
        Head<rkStorePlain>(k, WIDTH_OF<rkStorePlain>, Entry(k, rkStorePlain),
                           TVarOperands{.var = mCodes[i + 1].Operand.Var});
    }
}

// LEN, LEFT$, RIGHT$, MID$, INSTR and KINSTR of a plain string variable read the
// variable's text in place instead of a copy pushed for them, when the codes between the read
// and the function only push constants, plain variables and LEN of plain variables
// and compute on them with the arithmetic kinds (the counts, the text INSTR looks
// for): those can change no variable, and nothing between lands a jump or runs a
// handler. LEN right after the read is a block of its own, rkLenOfText, which pushes
// the measure. Otherwise the read's pair becomes rkReadTextLater, the function
// rkStringFunc, or rkStringFuncJoin when it gives a text and a + follows it: its text
// is then appended to the string below without being pushed (A$ + MID$(B$, I, 1)).
// INSTR(X$, Y$) and KINSTR(X$, Y$) of two plain variables are one block,
// rkInstrOfTexts, which reads both texts in place. When LEFT$'s, RIGHT$'s or MID$'s
// counts are plain whole-number or single-precision variables or whole constants, a
// block over the read, the counts and the function (and its +) reads them in place too
// (rkCountedSpan, rkCountedSpanJoin), as one over INSTR(N, X$, "literal") does N
// (rkCountedInstr). Should the loop leave the codes between for the interrupt service,
// it pushes the text first, as the read would have, and the function and the + run as
// usual. (An error between ends the run, which looks at the stack no more.)
void TRunPlanner::StringReads()
{
    const size_t n = mCodes.size();
    const auto text_read = [&](size_t k) {
        return mKinds[k] == rkLoadPlainVar && mCodes[k + 1].Operand.Var->VarType == tkString;
    };
    constexpr size_t len = WIDTH_OF<rkLenOfText>;
    for (size_t i = 1; i + len - 1 < n; ++i) {
        if (!text_read(i) || !GenericOf(i + len - 1, vcLen) || LandsWithin(i + 1, i + len - 1)) continue;
        Head<rkLenOfText>(i, len, Entry(i, rkLenOfText), TVarOperands{.var = mCodes[i + 1].Operand.Var});
    }
    // What is left of the reads: LEN right after one took it first.
    for (size_t i = 1; i + WIDTH_OF<rkReadTextLater> < n; ++i) {
        if (!text_read(i)) continue;
        size_t k = i + WIDTH_OF<rkReadTextLater>;
        size_t depth = 0;
        int change;
        for (size_t width; k < n && OperandStep(k, depth, change, width); k += width)
            depth = static_cast<size_t>(static_cast<int>(depth) + change);
        if (k >= n || mKinds[k] != rkGeneric || !mFusable[k] || LandsWithin(i + 1, k)) continue;
        const TVMCode& function = mCodes[k];
        size_t expected;
        switch (function.Cmd) {
        case vcLeftDl:
        case vcRightDl:
        case vcInstr:
        case vcKinstr: expected = 1; break;
        case vcMidDlFunc: expected = operand_flag(function) ? 2 : 1; break;
        default: continue;
        }
        if (depth != expected || !PlainFits(i, k + 1, ROOM_OF<rkReadTextLater>)) continue;
        // INSTR(X$, Y$) and KINSTR(X$, Y$) read both texts in place.
        const bool search = function.Cmd == vcInstr || function.Cmd == vcKinstr;
        if (search && !operand_flag(function) && k == i + WIDTH_OF<rkInstrOfTexts> - 1 &&
            text_read(i + WIDTH_OF<rkReadTextLater>)) {
            TRunCode entry = Entry(i, rkInstrOfTexts);
            set_flag<rkInstrOfTexts>(entry, function.Cmd == vcKinstr);
            Head<rkInstrOfTexts>(
                i, WIDTH_OF<rkInstrOfTexts>, entry,
                TTwoTextsOperands{.text = mCodes[i + 1].Operand.Var, .sought = mCodes[i + 3].Operand.Var});
            i = k;
            continue;
        }
        Head<rkReadTextLater>(i, WIDTH_OF<rkReadTextLater>, Entry(i, rkReadTextLater),
                              TVarOperands{.var = mCodes[i + 1].Operand.Var});
        // A + after a function that gives a text joins the text on where it is made.
        const size_t plus = k + WIDTH_OF<rkStringFuncJoin> - 1;
        const bool joins = !search && plus < n && GenericOf(plus, vcBAddString) && !mLanding[plus];
        if (joins)
            Head<rkStringFuncJoin>(k, WIDTH_OF<rkStringFuncJoin>, Entry(k, rkStringFuncJoin));
        else
            Head<rkStringFunc>(k, WIDTH_OF<rkStringFunc>, Entry(k, rkStringFunc));
        if (search)
            CountedInstr(i, k);
        else
            CountedSpan(i, k, joins);
        i = k;
    }
    StoreSpans();
}

// X$ = LEFT$(A$, I) + MID$(B$, I, 2) + ...: the reference, a counted span, any number of
// counted spans joined on, and the store, with no jump landing after the first, are one
// block that writes the parts into X$'s own string, with no text pushed for them. Only
// the first part may cut X$ itself: the parts after it must read the text as it was.
void TRunPlanner::StoreSpans()
{
    mPlan.spanParts.clear();
    const std::vector<int32_t> firsts = HeadsAt(rkCountedSpan);
    const std::vector<int32_t> joins = HeadsAt(rkCountedSpanJoin);
    const size_t n = mCodes.size();
    std::vector<TSpanPart> parts;
    for (size_t i = 1; i + 3 < n; ++i) {
        if (mKinds[i] != rkPushVarRef || mKinds[i + 2] != rkCountedSpan) continue;
        TVarInfo* v = mCodes[i + 1].Operand.Var;
        if (v == nullptr || v->VarType != tkString) continue;
        const THead& first = mHeads[static_cast<size_t>(firsts[i + 2])];
        parts.assign(1, {OperandsOf<rkCountedSpan>(first), run_flag<rkCountedSpan>(first.entry)});
        size_t k = i + 2 + Span(i + 2);
        bool readsItself = false;
        for (; k < n && mKinds[k] == rkCountedSpanJoin; k += Span(k)) {
            const THead& join = mHeads[static_cast<size_t>(joins[k])];
            parts.push_back({OperandsOf<rkCountedSpanJoin>(join), run_flag<rkCountedSpanJoin>(join.entry)});
            readsItself = readsItself || parts.back().counts.text == v;
        }
        if (readsItself || parts.size() > MOST_SPAN_PARTS || k >= n || mKinds[k] != rkAssignArray ||
            LandsWithin(i + 1, k))
            continue;
        const TStoreSpansOperands operands{.var = v,
                                           .firstPart = static_cast<int32_t>(mPlan.spanParts.size()),
                                           .parts = static_cast<int32_t>(parts.size())};
        mPlan.spanParts.insert(mPlan.spanParts.end(), parts.begin(), parts.end());
        Head<rkStoreSpans>(i, k + 1 - i, Entry(i, rkStoreSpans), operands);
        i = k;
    }
}

// A count of a string function that is read in place: a plain whole-number or
// single-precision variable (two codes), or a whole constant (one); false for anything
// else. The width is the codes it spans.
bool TRunPlanner::CountAt(size_t k, TVarInfo*& var, int32_t& constant, size_t& width) const
{
    var = nullptr;
    if (mKinds[k] == rkLoadPlainVar) {
        var = mCodes[k + 1].Operand.Var;
        width = 2;
        return var->VarType == tkInt || var->VarType == tkSingle;
    }
    if (mKinds[k] != rkPushInt || mCodes[k].Cmd != vcBPushInt) return false;
    constant = mCodes[k].Operand.Long;
    width = 1;
    return true;
}

// Over the read at i and the function at k that StringReads planned: LEFT$, RIGHT$ or
// MID$ whose counts are all CountAt's, one block from the read to the function (to its
// +, when it joins), on top of the read's, to which it falls back.
void TRunPlanner::CountedSpan(size_t i, size_t k, bool joins)
{
    TCountedSpanOperands operands{.text = mCodes[i + 1].Operand.Var, .secondConstant = 255};
    size_t at = i + WIDTH_OF<rkReadTextLater>;
    size_t width = 0;
    if (!CountAt(at, operands.first, operands.firstConstant, width)) return;
    at += width;
    TCountedSpan function = TCountedSpan::Mid;
    if (mCodes[k].Cmd == vcLeftDl) function = TCountedSpan::Left;
    if (mCodes[k].Cmd == vcRightDl) function = TCountedSpan::Right;
    if (function == TCountedSpan::Mid && at != k) {
        if (!CountAt(at, operands.second, operands.secondConstant, width)) return;
        at += width;
    }
    if (at != k) return;
    if (joins) {
        TRunCode entry = Entry(i, rkCountedSpanJoin);
        set_flag<rkCountedSpanJoin>(entry, function);
        Head<rkCountedSpanJoin>(i, k + 2 - i, entry, operands);
    } else {
        TRunCode entry = Entry(i, rkCountedSpan);
        set_flag<rkCountedSpan>(entry, function);
        Head<rkCountedSpan>(i, k + 1 - i, entry, operands);
    }
}

// INSTR(N, X$, "literal") or KINSTR(N, X$, "literal") of the read at i and the search at
// k that StringReads planned, N one of CountAt's: one block from N to the search, on top
// of N's own code, to which it falls back.
void TRunPlanner::CountedInstr(size_t i, size_t k)
{
    const size_t sought = i + WIDTH_OF<rkReadTextLater>;
    if (!operand_flag(mCodes[k]) || sought + 1 != k || mKinds[sought] != rkPushString ||
        mCodes[sought].Operand.Text == nullptr)
        return;
    // N is the whole operand before the read: a plain variable's pair, or a constant.
    size_t start = i - 1;
    if (start >= 1 && mKinds[start - 1] == rkLoadPlainVar) --start;
    TCountedInstrOperands operands{.text = mCodes[i + 1].Operand.Var, .sought = mCodes[sought].Operand.Text};
    size_t width = 0;
    if (!CountAt(start, operands.start, operands.startConstant, width) || start + width != i ||
        LandsWithin(start + 1, k))
        return;
    operands.soughtLength = static_cast<int32_t>(std::strlen(operands.sought));
    TRunCode entry = Entry(start, rkCountedInstr);
    set_flag<rkCountedInstr>(entry, mCodes[k].Cmd == vcKinstr);
    Head<rkCountedInstr>(start, k + 1 - start, entry, operands);
}

// Among the assignments PlainStores found: X = X + c, X = X - c and X = X * c for a
// plain variable X and a constant c, seven codes from the reference to the store,
// which the block computes in the operator's type and stores as the store would; and
// X = X + Y, X = X - Y. Then the appends and joins of plain string variables.
void TRunPlanner::PlainUpdates()
{
    const size_t n = mCodes.size();
    constexpr size_t update = WIDTH_OF<rkUpdatePlain>;
    for (size_t i = 1; i + update - 1 < n; ++i) {
        if (mKinds[i] != rkSkipVarRef || mKinds[i + 2] != rkLoadPlainVar || !is_constant_kind(mKinds[i + 4]) ||
            mKinds[i + update - 1] != rkStorePlain)
            continue;
        if (mCodes[i + 3].Operand.Var != mCodes[i + 1].Operand.Var) continue;
        TRunCode entry = Entry(i, rkUpdatePlain);
        TUpdateOperands operands{.var = mCodes[i + 1].Operand.Var};
        const TRunArith op = ArithAt(i + 5);
        const TRunNumber type = constant_of(mCodes[i + 4], operands.constant);
        if (op == TRunArith::None) continue;
        set_op<rkUpdatePlain>(entry, op);
        set_flag<rkUpdatePlain>(entry, type);
        Head<rkUpdatePlain>(i, update, entry, operands);
        // The counters: the step signed once here, in the variable's own type.
        const TTokenKind varType = operands.var->VarType;
        const bool subtracts = op == TRunArith::SubInt || op == TRunArith::SubSingle;
        if (varType == tkInt && type == TRunNumber::Int && (op == TRunArith::AddInt || op == TRunArith::SubInt)) {
            const auto step = static_cast<uint32_t>(operands.constant.As<TRunNumber::Int>(type));
            Head<rkCountWhole>(
                i, update, Entry(i, rkCountWhole),
                TCountWholeOperands{.var = operands.var, .step = static_cast<int32_t>(subtracts ? 0u - step : step)});
        } else if (varType == tkSingle && (type == TRunNumber::Int || type == TRunNumber::Single) &&
                   (op == TRunArith::AddSingle || op == TRunArith::SubSingle)) {
            // As the operator converts a whole constant; x - c is x + (-c) exactly.
            const float c = type == TRunNumber::Int ? static_cast<float>(operands.constant.As<TRunNumber::Int>(type))
                                                    : operands.constant.As<TRunNumber::Single>(type);
            Head<rkCountSingle>(i, update, Entry(i, rkCountSingle),
                                TCountSingleOperands{.var = operands.var, .step = subtracts ? -c : c});
        }
    }
    // X = X + Y and X = X - Y for plain variables X and Y: eight codes, the reference,
    // the two values, the operator and the store.
    constexpr size_t byVar = WIDTH_OF<rkUpdateByVar>;
    for (size_t i = 1; i + byVar - 1 < n; ++i) {
        if (mKinds[i] != rkSkipVarRef || mKinds[i + 2] != rkLoadPlainVar || mKinds[i + 4] != rkLoadPlainVar ||
            mKinds[i + byVar - 1] != rkStorePlain)
            continue;
        const TRunArith op = ArithAt(i + 6);
        if (op != TRunArith::AddInt && op != TRunArith::SubInt && op != TRunArith::AddSingle &&
            op != TRunArith::SubSingle)
            continue;
        if (mCodes[i + 3].Operand.Var != mCodes[i + 1].Operand.Var || LandsWithin(i + 1, i + byVar - 1)) continue;
        TRunCode entry = Entry(i, rkUpdateByVar);
        set_op<rkUpdateByVar>(entry, op);
        Head<rkUpdateByVar>(i, byVar, entry,
                            TUpdateByVarOperands{.var = mCodes[i + 1].Operand.Var, .by = mCodes[i + 5].Operand.Var});
    }
    // X$ = X$ + "text": the reference and the value (two codes each), the text, the
    // joining and the store, with no jump landing after the first. The target says
    // whether the text is ASCII, and the operands hold its length, settled once here.
    constexpr size_t append = WIDTH_OF<rkAppendPlain>;
    for (size_t i = 1; i + append - 1 < n; ++i) {
        if (mKinds[i] != rkPushVarRef || mKinds[i + 2] != rkLoadPlainVar || mKinds[i + 4] != rkPushString ||
            !GenericOf(i + 5, vcBAddString) || mKinds[i + append - 1] != rkAssignArray)
            continue;
        const TVarInfo* v = mCodes[i + 1].Operand.Var;
        if (v == nullptr || v->VarType != tkString || mCodes[i + 3].Operand.Var != v) continue;
        if (LandsWithin(i + 1, i + append - 1)) continue;
        TRunCode entry = Entry(i, rkAppendPlain);
        TAppendOperands operands{
            .var = mCodes[i + 1].Operand.Var,
            .tail = mCodes[i + 4].Operand.Text != nullptr ? mCodes[i + 4].Operand.Text : "",
        };
        operands.length = static_cast<int32_t>(std::strlen(operands.tail));
        set_flag<rkAppendPlain>(entry, text_measure::is_ascii(operands.tail));
        Head<rkAppendPlain>(i, append, entry, operands);
    }
    // X$ = A$ + B$: the reference and the two values (two codes each), the joining and
    // the store, with no jump landing after the first.
    const auto plain_text = [&](size_t k) {
        return mKinds[k] == rkLoadPlainVar && mCodes[k + 1].Operand.Var != nullptr &&
               mCodes[k + 1].Operand.Var->VarType == tkString;
    };
    constexpr size_t join = WIDTH_OF<rkJoinPlain>;
    for (size_t i = 1; i + join - 1 < n; ++i) {
        if (mKinds[i] != rkPushVarRef || !plain_text(i + 2) || !plain_text(i + 4) || !GenericOf(i + 6, vcBAddString) ||
            mKinds[i + join - 1] != rkAssignArray)
            continue;
        const TVarInfo* v = mCodes[i + 1].Operand.Var;
        if (v == nullptr || v->VarType != tkString) continue;
        if (LandsWithin(i + 1, i + join - 1)) continue;
        TRunCode entry = Entry(i, rkJoinPlain);
        Head<rkJoinPlain>(i, join, entry,
                          TJoinOperands{.var = mCodes[i + 1].Operand.Var,
                                        .left = mCodes[i + 3].Operand.Var,
                                        .right = mCodes[i + 5].Operand.Var});
    }
}

// X$ = X$ + <text>, where the text is made by codes that change no variable: pushes,
// plain variables, LEN of them, the arithmetic kinds and a few functions of numbers
// (CHR$, STR$, HEX$, OCT$, SPACE$). The reference and X$'s value are left off the
// stack (rkAppendLater) and the + with the store (rkAppendStore) appends the text to
// X$'s own: X$ is never copied out and back. The interrupt service, should the loop
// leave the codes between for it, finds the reference and the value pushed first,
// where they would lie, and the + and the store then run as usual.
void TRunPlanner::Appends()
{
    const size_t n = mCodes.size();
    const auto text_step = [&](size_t k, size_t depth, int& change, size_t& width) {
        if (mKinds[k] != rkGeneric) return OperandStep(k, depth, change, width);
        width = 1;
        change = 0;
        switch (mCodes[k].Cmd) {
        case vcChrDl:
        case vcStrDl:
        case vcHexDl:
        case vcOctDl:
        case vcSpaceDl: return depth >= 1 && mFusable[k];
        default: return false;
        }
    };
    constexpr size_t store = WIDTH_OF<rkAppendStore>;
    for (size_t i = 1; i + WIDTH_OF<rkAppendLater> + store - 1 < n; ++i) {
        if (mKinds[i] != rkPushVarRef || mKinds[i + 2] != rkLoadPlainVar) continue;
        const TVarInfo* v = mCodes[i + 1].Operand.Var;
        if (v == nullptr || v->VarType != tkString || mCodes[i + 3].Operand.Var != v) continue;
        size_t k = i + WIDTH_OF<rkAppendLater>;
        size_t depth = 0;
        int change;
        for (size_t width; k < n && text_step(k, depth, change, width); k += width)
            depth = static_cast<size_t>(static_cast<int>(depth) + change);
        if (depth != 1 || k + store - 1 >= n || !GenericOf(k, vcBAddString) || mKinds[k + store - 1] != rkAssignArray ||
            LandsWithin(i + 1, k + store - 1) || !PlainFits(i, k + store, ROOM_OF<rkAppendLater>))
            continue;
        Head<rkAppendLater>(i, WIDTH_OF<rkAppendLater>, Entry(i, rkAppendLater),
                            TVarOperands{.var = mCodes[i + 1].Operand.Var});
        Head<rkAppendStore>(k, store, Entry(k, rkAppendStore));
        // CHR$ spans the store's codes too.
        static_assert(WIDTH_OF<rkAppendChr> == 1 + store);
        if (mCodes[k - 1].Cmd == vcChrDl && mKinds[k - 1] == rkGeneric)
            Head<rkAppendChr>(k - 1, WIDTH_OF<rkAppendChr>, Entry(k - 1, rkAppendChr));
        i = k + store - 1;
    }
}

// A(J) and A(J+c) (also -, * and a constant of any type), for a one-dimensional
// array A and a plain numeric variable J: the start marker, J's value, the constant
// and its operator, and the element's read; the block's target holds the constant's
// and the operator's kinds (none for A(J)). The block finds the element from J's value
// without the stack; a subscript the loop's own read of an element would not take sends
// the codes to run one by one.
void TRunPlanner::ElementReads()
{
    const size_t n = mCodes.size();
    for (size_t i = 1; i + 3 < n; ++i) {
        if (mKinds[i] != rkPushSpecial || !is_var_ref_marker(mCodes[i]) || mKinds[i + 1] != rkLoadPlainVar) continue;
        if (mCodes[i + 2].Operand.Var->VarType == tkString) continue;
        size_t k = i + 3;
        TRunCode entry = Entry(i, rkLoadElement);
        TElementOperands operands{.subscript = mCodes[i + 2].Operand.Var};
        if (k + 2 < n && is_constant_kind(mKinds[k]) && ArithAt(k + 1) != TRunArith::None) {
            if (!element_constant(mCodes[k])) continue;
            set_flag<rkLoadElement>(entry, constant_of(mCodes[k], operands.constant));
            set_op<rkLoadElement>(entry, ArithAt(k + 1));
            k += 2;
        }
        if (mKinds[k] != rkLoadArray || mCodes[k].Operand.Var == nullptr) continue;
        if (LandsWithin(i + 1, k)) continue;
        operands.array = mCodes[k].Operand.Var;
        Head<rkLoadElement>(i, k - i + 1, entry, operands);
    }
}

// A(J) = <value> and A(J <op> n) = <value> for a numeric array A, where J is a plain
// variable, n a constant and the value made by codes that change no variable (pushes,
// plain variables, elements read as rkLoadElement reads them, the arithmetic kinds,
// the functions of numbers): the marker, J's value and the array's reference are left
// off the stack. The block at the marker (rkStoreElementRef, which spans the codes up to
// the array's reference) finds the element, and the store (rkStoreElement) writes
// the value there. Should the loop leave the codes between for the interrupt service,
// it pushes the reference first, where it would lie, and the store runs as usual. Any
// subscript the block does not find on its own runs code by code.
void TRunPlanner::ElementStores()
{
    const size_t n = mCodes.size();
    const auto value_step = [&](size_t k, size_t depth, int& change, size_t& width) {
        if (const int operands = NumberFunctionAt(k); operands != 0) {
            change = 1 - operands;
            width = 1;
            return depth >= static_cast<size_t>(operands);
        }
        if (mKinds[k] != rkLoadElement) return OperandStep(k, depth, change, width);
        change = 1;
        width = Span(k);
        return true;
    };
    for (size_t i = 1; i + 4 < n; ++i) {
        if (mKinds[i] != rkPushSpecial || !is_var_ref_marker(mCodes[i]) || mKinds[i + 1] != rkLoadPlainVar) continue;
        if (mCodes[i + 2].Operand.Var->VarType == tkString) continue;
        size_t j = i + 3;
        TRunCode entry = Entry(i, rkStoreElementRef);
        TElementOperands operands{.subscript = mCodes[i + 2].Operand.Var};
        if (j + 2 < n && mKinds[j] == rkPushInt && ArithAt(j + 1) != TRunArith::None) {
            if (!element_constant(mCodes[j])) continue;
            set_flag<rkStoreElementRef>(entry, constant_of(mCodes[j], operands.constant));
            set_op<rkStoreElementRef>(entry, ArithAt(j + 1));
            j += 2;
        }
        if (mKinds[j] != rkPushVar || mCodes[j].Operand.Var == nullptr || mCodes[j].Operand.Var->VarType == tkString)
            continue;
        size_t k = j + 1;
        size_t depth = 0;
        int change;
        for (size_t width; k < n && value_step(k, depth, change, width); k += width)
            depth = static_cast<size_t>(static_cast<int>(depth) + change);
        if (depth != 1 || k >= n || mKinds[k] != rkAssignArray || LandsWithin(i + 1, k) ||
            !PlainFits(i, k + WIDTH_OF<rkStoreElement>, ROOM_OF<rkStoreElementRef>))
            continue;
        operands.array = mCodes[j].Operand.Var;
        Head<rkStoreElementRef>(i, j - i + 1, entry, operands);
        Head<rkStoreElement>(k, WIDTH_OF<rkStoreElement>, Entry(k, rkStoreElement));
        // A whole-number constant is stored as it is, never pushed.
        if (k == j + 2 && mKinds[j + 1] == rkPushInt) {
            Head<rkStoreConstElement>(j + 1, WIDTH_OF<rkStoreConstElement>, Entry(j + 1, rkStoreConstElement),
                                      TWholeOperands{.value = mCodes[j + 1].Operand.Long});
            // And the whole statement is one block, before the reference's, when the
            // subscript is J and an offset.
            if (const TSubscriptOffset at =
                    subscript_offset(run_op<rkStoreElementRef>(entry), run_flag<rkStoreElementRef>(entry), operands);
                at.usable) {
                TRunCode whole = Entry(i, rkStoreConstIntoElement);
                set_op<rkStoreConstIntoElement>(whole, at.j);
                Head<rkStoreConstIntoElement>(i, k - i + 1, whole,
                                              TConstIntoElementOperands{.array = operands.array,
                                                                        .subscript = operands.subscript,
                                                                        .offset = at.offset,
                                                                        .value = mCodes[j + 1].Operand.Long});
            }
        }
        i = k;
    }
}

// V = A(J) and V = A(J op c) for a plain numeric variable V: V's reference, an element
// as ElementReads reads it, and the store, with no jump landing after the reference.
// The block copies the element into V in one step; the plain run codes after it (the
// reference, the read and the store) run when it does not, and so does any copy
// between types, which the store would round or find out of range.
void TRunPlanner::ElementCopies()
{
    const size_t n = mCodes.size();
    constexpr size_t ref = WIDTH_OF<rkPushVarRef>;
    const std::vector<int32_t> reads = HeadsAt(rkLoadElement);
    for (size_t i = 1; i + ref < n; ++i) {
        if (mKinds[i] != rkPushVarRef || mKinds[i + ref] != rkLoadElement || reads[i + ref] < 0) continue;
        const size_t k = i + ref + Span(i + ref);
        if (k >= n || mKinds[k] != rkAssignArray || LandsWithin(i + 1, k)) continue;
        const TVarInfo* v = mCodes[i + 1].Operand.Var;
        if (v == nullptr || v->VarType == tkString) continue;
        // The element read's block: its operator and constant's type, its array,
        // subscript and constant (a copy: Head below adds to mHeads).
        const THead read = mHeads[static_cast<size_t>(reads[i + ref])];
        const TElementOperands element = OperandsOf<rkLoadElement>(read);
        TRunCode entry = Entry(i, rkCopyElement);
        set_op<rkCopyElement>(entry, run_op<rkLoadElement>(read.entry));
        set_flag<rkCopyElement>(entry, run_flag<rkLoadElement>(read.entry));
        Head<rkCopyElement>(i, k - i + 1, entry,
                            TElementCopyOperands{.array = element.array,
                                                 .subscript = element.subscript,
                                                 .constant = element.constant,
                                                 .var = mCodes[i + 1].Operand.Var});
        i = k;
    }
}

// A(J) = V and A(J op n) = V for a plain numeric variable V: the element store
// ElementStores found, whose value is V alone. The block copies V into the element in
// one step; the element store's run codes after it run when it does not, and so does
// any copy between types, which the store would round or find out of range.
void TRunPlanner::VariableStores()
{
    const size_t n = mCodes.size();
    constexpr size_t value = WIDTH_OF<rkLoadPlainVar>;
    const std::vector<int32_t> stores = HeadsAt(rkStoreElementRef);
    for (size_t i = 1; i < n; ++i) {
        if (mKinds[i] != rkStoreElementRef || stores[i] < 0) continue;
        const size_t v = i + Span(i);
        const size_t k = v + value;
        if (k >= n || mKinds[v] != rkLoadPlainVar || mKinds[k] != rkStoreElement || LandsWithin(i + 1, k)) continue;
        const TVarInfo* var = mCodes[v + 1].Operand.Var;
        if (var == nullptr || var->VarType == tkString) continue;
        // The element store's block: its operator and constant's type, its array,
        // subscript and constant (a copy: Head below adds to mHeads).
        const THead ref = mHeads[static_cast<size_t>(stores[i])];
        const TElementOperands element = OperandsOf<rkStoreElementRef>(ref);
        TRunCode entry = Entry(i, rkStoreVarElement);
        set_op<rkStoreVarElement>(entry, run_op<rkStoreElementRef>(ref.entry));
        set_flag<rkStoreVarElement>(entry, run_flag<rkStoreElementRef>(ref.entry));
        Head<rkStoreVarElement>(i, k - i + 1, entry,
                                TElementCopyOperands{.array = element.array,
                                                     .subscript = element.subscript,
                                                     .constant = element.constant,
                                                     .var = mCodes[v + 1].Operand.Var});
        i = k;
    }
}

// A(J + m) = B(J + n), the element store ElementStores found with an element read as
// ElementReads planned it for its value, both subscripts of one J with whole offsets.
// The block copies the element in one step; the element store's run codes after it
// run when it does not, and so does any copy between types.
void TRunPlanner::ElementMoves()
{
    const size_t n = mCodes.size();
    const std::vector<int32_t> stores = HeadsAt(rkStoreElementRef);
    const std::vector<int32_t> reads = HeadsAt(rkLoadElement);
    for (size_t i = 1; i < n; ++i) {
        if (mKinds[i] != rkStoreElementRef || stores[i] < 0) continue;
        const size_t v = i + Span(i);
        if (v >= n || mKinds[v] != rkLoadElement || reads[v] < 0) continue;
        const size_t k = v + Span(v);
        if (k >= n || mKinds[k] != rkStoreElement || LandsWithin(i + 1, k)) continue;
        const THead& ref = mHeads[static_cast<size_t>(stores[i])];
        const THead& read = mHeads[static_cast<size_t>(reads[v])];
        const TElementOperands to = OperandsOf<rkStoreElementRef>(ref);
        const TElementOperands from = OperandsOf<rkLoadElement>(read);
        const TSubscriptOffset toOffset =
            subscript_offset(run_op<rkStoreElementRef>(ref.entry), run_flag<rkStoreElementRef>(ref.entry), to);
        const TSubscriptOffset fromOffset =
            subscript_offset(run_op<rkLoadElement>(read.entry), run_flag<rkLoadElement>(read.entry), from);
        if (!toOffset.usable || !fromOffset.usable || to.subscript != from.subscript) continue;
        TRunCode entry = Entry(i, rkMoveElement);
        set_op<rkMoveElement>(entry, toOffset.j);
        Head<rkMoveElement>(i, k - i + 1, entry,
                            TElementMoveOperands{.array = to.array,
                                                 .source = from.array,
                                                 .subscript = to.subscript,
                                                 .to = toOffset.offset,
                                                 .from = fromOffset.offset});
        i = k;
    }
}
