#pragma once
// Reading and writing one element of a variable: the bodies that the dispatch loop
// and the variable handlers share, inline because every variable access runs them.

#include <string>
#include <string_view>
#include <utility>

#include "language/VarInfo.h"
#include "machine/text/TextMeasure.h"
#include "machine/vm/KeptText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

// Whether a plain string variable holds its text. A record with a block holds element 0
// (VarInfo.h).
[[gnu::always_inline]] inline bool holds_text(const TVarInfo* v)
{
    return v->StringValues() != nullptr;
}

inline void TVMachine::PushElementInline(const TVarInfo* v, int32_t element)
{
    if (element < 0 || element >= v->ElemCount) [[unlikely]]
        throw RuntimeException2(RTE_INTERNAL_ERROR);
    const auto e = static_cast<size_t>(element);
    using K = TVarInfo::TBlockKind;
    // Single precision first, every name's type unless a DEF statement says otherwise:
    // a switch tested it third.
    const K kind = v->BlockKind();
    if (kind == K::Single) [[likely]]
        PushFloat(v->SingleValues()[e]);
    else if (kind == K::Int)
        PushInt(v->IntValues()[e]);
    else if (kind == K::Double)
        PushDouble(v->DoubleValues()[e]);
    else if (kind == K::String)
        PushCopiedString(v->StringValues()[e], e == 0 && v->ScalarTextAscii);
    // an untyped variable (K::Empty) has no value
}

inline void TVMachine::StoreElementInline(TVarInfo* v, int32_t element, TStackData& value)
{
    if (element < 0 || element >= v->ElemCount) [[unlikely]]
        throw RuntimeException2(RTE_INTERNAL_ERROR);
    const auto e = static_cast<size_t>(element);
    using K = TVarInfo::TBlockKind;
    // Single precision first, as PushElementInline tests it.
    const K kind = v->BlockKind();
    if (kind == K::Single) [[likely]] {
        v->SingleValues()[e] = StoredFloat(value);
        return;
    }
    switch (kind) {
    case K::Int: v->IntValues()[e] = StoredInt(value); break;
    case K::Single: break;  // stored above
    case K::Double: v->DoubleValues()[e] = StackDouble(value); break;
    case K::Empty: break;
    case K::String: {
        if (v->OnRecordBuffer) [[unlikely]]
            LeaveRecordBuffer(v, element);
        std::string* texts = v->StringValues();
        std::string& kept = texts[e];
        // An owned text moves into the element instead of being copied; the value
        // keeps the element's old string, emptied, whose room the pool reuses. A text
        // with more room than it may keep is copied instead.
        if (value.type == sdString && value.owned && !kept_text::TooRoomy(*value.value.ownedText)) {
            ChargeText(kept_text::Held(kept), kept_text::Held(*value.value.ownedText));
            kept.swap(*value.value.ownedText);
            value.value.ownedText->clear();
        } else {
            const std::string_view text = value.View();
            // The element's own string is written over when its room suits the text.
            if (kept.capacity() >= text.size() && kept.capacity() <= text.size() + kept_text::Slack(text.size())) {
                kept.assign(text);
            } else {
                const std::size_t room = kept_text::CopyRoom(text.size());
                ChargeText(kept_text::Held(kept), kept_text::HeldFor(room));
                kept = kept_text::WithRoom(text, room);
            }
        }
        // A scalar's text is read again and again by the string functions: what it is
        // made of is settled once here, where the value was just made or copied.
        if (e == 0) v->ScalarTextAscii = value.ascii || text_measure::is_ascii(texts[0]);
        break;
    }
    }
}

inline bool TVMachine::ForNumber(const TVarInfo* v, double& out)
{
    using K = TVarInfo::TBlockKind;
    switch (v->BlockKind()) {
    case K::Int: out = v->IntValues()[0]; return true;
    case K::Single: out = v->SingleValues()[0]; return true;
    case K::Double: out = v->DoubleValues()[0]; return true;
    default: return false;
    }
}

// The element of a one-dimensional array v for the subscript entry s, when the
// subscript is on the array: what ElementNumber gives for it. 0 for every case in
// which ElementNumber makes the array, or fails, so that the caller leaves those
// to it.
inline int32_t TVMachine::OneSubscriptElement(const TVarInfo* v, const TStackData& s) const
{
    if (v->Dims[0] != 1) return 0;
    int32_t subscript;
    if (s.type == sdLong) {
        subscript = s.value.l;
    } else if (s.type == sdSingle && s.value.f >= -65536.0f && s.value.f <= 65536.0f &&
               static_cast<float>(static_cast<int32_t>(s.value.f)) == s.value.f) {
        // A whole number, as a single-precision loop counter holds it: its rounding
        // is itself.
        subscript = static_cast<int32_t>(s.value.f);
    } else if (IsNaN(s)) {
        return 0;
    } else {
        subscript = StackInt(s);
    }
    if (subscript < Rsrc->OptionBase || subscript >= v->Strides[1]) return 0;
    return subscript + 1;
}

template <class Mode>
inline double TVMachine::StoreForNumber(TVarInfo* v, double sum)
{
    // As vcBAssignArray stores the sum that vcBAddFor leaves.
    using K = TVarInfo::TBlockKind;
    switch (v->BlockKind()) {
    case K::Int: return v->IntValues()[0] = LoopRounded<Mode>(sum);
    case K::Single: return v->SingleValues()[0] = static_cast<float>(sum);
    default: return v->DoubleValues()[0] = sum;
    }
}

[[gnu::noinline]] inline bool TVMachine::ForValue(const TForValue& value, TStackData& out)
{
    const TVarInfo* v = value.var;
    if (v == nullptr) {
        if (value.push == vcBPushInt) {
            out.type = sdLong;
            out.value.l = value.l;
        } else if (value.push == vcBPushFloat) {
            out.type = sdSingle;
            out.value.f = value.f;
        } else {
            out.type = sdDouble;
            out.value.d = value.d;
        }
        return true;
    }
    if (v->ElemCount < 1) return false;
    using K = TVarInfo::TBlockKind;
    switch (v->BlockKind()) {
    case K::Int:
        out.type = sdLong;
        out.value.l = v->IntValues()[0];
        return true;
    case K::Single:
        out.type = sdSingle;
        out.value.f = v->SingleValues()[0];
        return true;
    case K::Double:
        out.type = sdDouble;
        out.value.d = v->DoubleValues()[0];
        return true;
    default: return false;
    }
}

// A FOR operand's value as a double: a constant's, or a variable's as ForNumber reads it.
inline bool TVMachine::ForValueNumber(const TForValue& value, double& out)
{
    if (value.var != nullptr) return ForNumber(value.var, out);
    out = value.d;
    return true;
}

// The operand as its codes compute it, then taken as a double as vcBCmpFor and
// vcBAddDouble take it.
inline bool TVMachine::ForOperandValue(const TForOperand& operand, double& out) const
{
    // The usual operands: one constant or one variable.
    if (operand.op == VM_CODE_PLACEHOLDER) {
        if (operand.left.var != nullptr) return ForNumber(operand.left.var, out);
        out = operand.left.d;
        return true;
    }
    // Each value as a double: a whole number, a single- and a double-precision one all
    // fit, and StackInt, StackFloat and StackDouble of the pushed value are Rounded,
    // the float and the double itself of it.
    double a;
    double b;
    if (!ForValueNumber(operand.left, a) || !ForValueNumber(operand.right, b)) return false;
    // A whole result past the range is the codes': they wrap it, or stop with Overflow
    // under the old-listings setting.
    const auto whole = [&out](int64_t x) {
        if (x < INT32_MIN || x > INT32_MAX) return false;
        out = static_cast<double>(x);
        return true;
    };
    const auto wide = [this](double x) { return int64_t{Rounded(x)}; };
    const auto single = [](double x) { return static_cast<float>(x); };
    switch (operand.op) {
    case vcBAddInt: return whole(wide(a) + wide(b));
    case vcBSubInt: return whole(wide(a) - wide(b));
    case vcBMulInt: return whole(wide(a) * wide(b));
    case vcBAddFloat: out = single(a) + single(b); break;
    case vcBSubFloat: out = single(a) - single(b); break;
    case vcBMulFloat: out = single(a) * single(b); break;
    case vcBAddDouble: out = a + b; break;
    case vcBSubDouble: out = a - b; break;
    case vcBMulDouble: out = a * b; break;
    default: return false;
    }
    return true;
}

// The two operands of a binary operator, left below right; an internal error when
// the stack holds fewer, as the pops of the operator's handler would raise.
inline TStackData& TVMachine::LeftOperand()
{
    if (ValueStack.size() < 2) [[unlikely]]
        ThrowStackEmpty();
    return ValueStack.FromTop(1);
}
