#pragma once
// The work of the dispatch loop's blocks that the loop inlines: each reads what its
// run code decoded when it was planned (RunCode.h) and says whether its fast path
// held; when it did not, nothing was changed and the loop falls back to the plain run
// codes after the block.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "language/VarInfo.h"
#include "machine/runplan/RunCode.h"
#include "machine/vm/VMachine.h"
#include "machine/vm/VMachineElements.h"

namespace {

// A single made whole by the processor's conversion, which truncates: the smallest whole
// number for anything out of range, and for a NaN.
[[gnu::always_inline]] inline int32_t truncated_single(float x)
{
#if defined(__SSE2__)
    return _mm_cvttss_si32(_mm_set_ss(x));
#else
    if (!(x >= -2147483648.0f && x < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(x);
#endif
}
// Whether a single is the whole number its conversion gave; a NaN, though, passes, as
// the compare that lets it through (no single is "less or greater" than one) tests one
// flag where equality tests two. Its conversion, the smallest whole number, lies off
// every array: the callers test the array's bounds too.
[[gnu::always_inline]] inline bool single_is(float x, int32_t whole)
{
    return !std::islessgreater(static_cast<float>(whole), x);
}
// Whether a single subscript is a whole number that 32 bits hold, and which, but for a
// NaN, as single_is says.
[[gnu::always_inline]] inline bool whole_single(float x, int32_t& whole)
{
    whole = truncated_single(x);
    return single_is(x, whole);
}

// J + n or J - n wrapped round, for a whole n within TSubscriptStep::LARGEST of 0 (the
// planner plans no other): a sum past the whole numbers' range then falls below 0 or
// beyond the last element of any array, which holds no more elements than a block of
// 4-byte ones, so that the test of the array's bounds leaves it to the codes, which may
// stop with Overflow.
static_assert(TSubscriptStep::LARGEST < INT32_MAX - static_cast<int64_t>(TVarInfo::MAX_BLOCK_BYTES / 4));
[[gnu::always_inline]] inline int32_t wrapped_sum(int32_t x, int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(n));
}
[[gnu::always_inline]] inline int32_t wrapped_difference(int32_t x, int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(n));
}

// The step and the test of a FOR loop whose step is a constant, the one rule of the
// loop's own step (TVMachine::StepFixedForLoop) and of the NEXT kinds that step their
// loop (VMachineRunCodes.h). The counter's sum is made in the counter's own type; a
// whole one past the range is no sum (false): the step's codes end the loop there. The
// loop goes on while the counter has not passed its limit in the loop's direction.
[[gnu::always_inline]] inline bool counter_whole_sum(int32_t x, int32_t step, int32_t& sum)
{
    return !__builtin_add_overflow(x, step, &sum);
}
template <class T>
[[gnu::always_inline]] inline T counter_sum(T x, T step)
{
    return x + step;
}
// Whether a single or double counter's sum lies past its type's range where the loop's
// mode stops there (the old-listings setting): the step's codes then end the loop and
// stop with Overflow, as they do for a whole number.
template <class Mode, class T>
[[gnu::always_inline]] inline bool counter_sum_past(T sum)
{
    if constexpr (Mode::WholeChecked) return !std::isfinite(sum);
    return false;
}
// The limit V + sign * W of a loop (sign 1 or -1) whose counter is of the type V and W
// have, as the codes compute the sum or the difference in that type: false where they
// would not leave it, for a whole one past the range (which they wrap, or stop on with
// Overflow under the old-listings setting) and a floating one past its type's range
// where the loop's mode stops there.
template <class Mode>
[[gnu::always_inline]] inline bool pair_limit(int32_t v, int32_t sign, int32_t w, int32_t& limit)
{
    const int64_t sum = int64_t{v} + int64_t{sign} * w;
    if (sum < INT32_MIN || sum > INT32_MAX) return false;
    limit = static_cast<int32_t>(sum);
    return true;
}
template <class Mode, std::floating_point T>
[[gnu::always_inline]] inline bool pair_limit(T v, T sign, T w, T& limit)
{
    limit = v + sign * w;
    return !counter_sum_past<Mode>(limit);
}
template <bool Upward, class T, class L>
[[gnu::always_inline]] inline bool counter_goes_on(T value, L limit)
{
    if constexpr (Upward)
        return value <= limit;
    else
        return value >= limit;
}

// The element of the one-dimensional array for the subscript J (op None), J + n or
// J - n, where J is a whole-number or single-precision plain variable and n a whole
// number within TSubscriptStep::LARGEST of 0, computed as the codes compute it, into
// `element`. False for any other case, and for a subscript off the array: the codes
// then run one by one.
[[gnu::always_inline]] inline bool quick_element(const TVarInfo* array, const TVarInfo* j, TRunArith op, int32_t n,
                                                 int32_t optionBase, int32_t& element)
{
    if (array->Dims[0] != 1) return false;
    using K = TVarInfo::TBlockKind;
    int32_t subscript;
    if (j->BlockKind() == K::Int) {
        const int32_t x = j->IntValues()[0];
        if (op == TRunArith::None)
            subscript = x;
        else if (op == TRunArith::AddInt)
            subscript = wrapped_sum(x, n);
        else if (op == TRunArith::SubInt)
            subscript = wrapped_difference(x, n);
        else
            return false;
    } else if (j->BlockKind() == K::Single) {
        float x = j->SingleValues()[0];
        if (op == TRunArith::AddSingle)
            x = x + static_cast<float>(n);
        else if (op == TRunArith::SubSingle)
            x = x - static_cast<float>(n);
        else if (op != TRunArith::None)
            return false;
        // Only a whole number, whose rounding is itself; the array's bounds below hold
        // it to what the codes would find.
        if (!whole_single(x, subscript)) return false;
    } else {
        return false;
    }
    if (subscript < optionBase || subscript >= array->Strides[1]) return false;
    element = subscript + 1;
    return true;
}

// The element A(J + offset) of the blocks that find elements from one J
// (TSubscriptOffset): J of the type the plan found (jType: AddInt for a whole number,
// AddSingle for a single), and the offset in that type, added as the compiler's operator
// adds it. False when the codes must find it. The answer is a flag beside the element,
// not an element of 0: a block then branches on the bounds' own compares, with no test
// of the element after them.
template <TRunArith jType>
[[gnu::always_inline]] inline bool find_element(const TVarInfo* array, const TVarInfo* j,
                                                TSubscriptStep::TInPlace offset, int32_t optionBase, int32_t& element)
{
    if (array->Dims[0] != 1) return false;
    using K = TVarInfo::TBlockKind;
    int32_t subscript;
    if constexpr (jType == TRunArith::AddSingle) {
        if (j->BlockKind() != K::Single) return false;
        // The bounds before the whole number: a NaN's subscript lies off the array. The
        // two types' tests then end otherwise, so that GCC does not merge the whole
        // numbers' bounds into the singles' (a jump more at each of sieve's elements).
        const float x = j->SingleValues()[0] + offset.In<jType>();
        subscript = truncated_single(x);
        if (subscript < optionBase || subscript >= array->Strides[1] || !single_is(x, subscript)) return false;
    } else {
        if (j->BlockKind() != K::Int) return false;
        // Within TSubscriptStep::LARGEST of 0: see wrapped_sum.
        subscript = wrapped_sum(j->IntValues()[0], offset.In<jType>());
        if (subscript < optionBase || subscript >= array->Strides[1]) return false;
    }
    element = subscript + 1;
    return true;
}

template <typename T>
[[gnu::always_inline]] inline bool compare_holds(T a, T b, TRunCompare compare)
{
    switch (compare) {
    case TRunCompare::Equal: return a == b;
    case TRunCompare::Noteq: return a != b;
    case TRunCompare::Lt: return a < b;
    case TRunCompare::Le: return a <= b;
    case TRunCompare::Gt: return a > b;
    case TRunCompare::Ge: return a >= b;
    }
    return false;
}

}  // namespace

// A(first) <compare> A(second) of the array's own type, which must be `type`: 1 when it
// holds, 0 when not, -1 for any other type, which the codes compare.
[[gnu::always_inline]] inline int elements_compare(const TVarInfo* array, int32_t first, int32_t second,
                                                   TRunNumber type, TRunCompare compare)
{
    const auto a = static_cast<size_t>(first);
    const auto b = static_cast<size_t>(second);
    using K = TVarInfo::TBlockKind;
    const K kind = array->BlockKind();
    if (kind == K::Single && type == TRunNumber::Single)
        return compare_holds(array->SingleValues()[a], array->SingleValues()[b], compare);
    if (kind == K::Int && type == TRunNumber::Int)
        return compare_holds(array->IntValues()[a], array->IntValues()[b], compare);
    if (kind == K::Double && type == TRunNumber::Double)
        return compare_holds(array->DoubleValues()[a], array->DoubleValues()[b], compare);
    return -1;
}

// A(to) = B(from) for two arrays of one numeric type; false, with nothing changed, for
// any other pair, which the store would convert.
template <class Mode>
inline bool TVMachine::MoveElementInline(TVarInfo* array, int32_t to, const TVarInfo* source, int32_t from)
{
    const auto t = static_cast<size_t>(to);
    const auto f = static_cast<size_t>(from);
    using K = TVarInfo::TBlockKind;
    const K kind = array->BlockKind();
    if (source->BlockKind() != kind) return false;
    // Each block is found before the access is noted, so that the store goes straight to
    // it (as in the other blocks below).
    switch (kind) {
    case K::Single: {
        float* into = array->SingleValues();
        const float value = source->SingleValues()[f];
        LoopNote<Mode>(array, to);
        into[t] = value;
        return true;
    }
    case K::Int: {
        int32_t* into = array->IntValues();
        const int32_t value = source->IntValues()[f];
        LoopNote<Mode>(array, to);
        into[t] = value;
        return true;
    }
    case K::Double: {
        double* into = array->DoubleValues();
        const double value = source->DoubleValues()[f];
        LoopNote<Mode>(array, to);
        into[t] = value;
        return true;
    }
    default: return false;  // texts, and a variable with no type yet
    }
}

// A(element) = n for a whole-number constant n, converted to the array's type as the
// store converts a pushed whole number; false, with nothing changed, for an array
// that holds no numbers.
template <class Mode>
inline bool TVMachine::StoreWholeInline(TVarInfo* array, int32_t element, int32_t n)
{
    const auto e = static_cast<size_t>(element);
    using K = TVarInfo::TBlockKind;
    switch (array->BlockKind()) {
    // A whole constant is mostly stored into a whole-number array: its case is tested first.
    case K::Int:
        [[likely]]
        {
            int32_t* into = array->IntValues();
            LoopNote<Mode>(array, element);
            into[e] = n;
            return true;
        }
    case K::Single: {
        float* into = array->SingleValues();
        LoopNote<Mode>(array, element);
        into[e] = static_cast<float>(n);
        return true;
    }
    case K::Double: {
        double* into = array->DoubleValues();
        LoopNote<Mode>(array, element);
        into[e] = n;
        return true;
    }
    default: return false;
    }
}

// V = V op c. The usual counters, V + n and V - n with a whole number n for a
// whole-number or single-precision V, are computed straight into the variable; every
// other case reads V's value, computes as the operator's code does, and stores.
template <class Mode>
inline bool TVMachine::UpdateByConstant(TVarInfo* v, TRunArith op, TRunNumber type, TRunConstant::TInPlace constant)
{
    // A record with a block holds element 0 (VarInfo.h), yet this test stays: without
    // it GCC lays the counters' paths out so that for_loop runs 13% longer.
    if (v->ElemCount < 1) return false;
    using K = TVarInfo::TBlockKind;
    if (type == TRunNumber::Int) {
        const int32_t n = constant.As<TRunNumber::Int>(type);
        // The access is noted before the sum is made, so that the sum goes straight
        // from its register to the variable.
        if (v->BlockKind() == K::Single && (op == TRunArith::AddSingle || op == TRunArith::SubSingle)) {
            float& x = v->SingleValues()[0];
            LoopNote<Mode>(v, 0);
            x = LoopFloating<Mode>(op == TRunArith::AddSingle ? x + static_cast<float>(n) : x - static_cast<float>(n));
            return true;
        }
        if (v->BlockKind() == K::Int && (op == TRunArith::AddInt || op == TRunArith::SubInt)) {
            int32_t& x = v->IntValues()[0];
            LoopNote<Mode>(v, 0);
            x = op == TRunArith::AddInt ? LoopAdd<Mode>(x, n) : LoopSub<Mode>(x, n);
            return true;
        }
    }
    TStackData value;
    if (!ForValue(TForValue{v}, value)) return false;
    ApplyArith(value, op, type, constant);
    LoopNote<Mode>(v, 0);
    StoreElementInline(v, 0, value);
    return true;
}

// V = V + W and V = V - W for two whole-number or two single-precision variables.
template <class Mode>
inline bool TVMachine::UpdateByVariable(TVarInfo* v, TRunArith op, const TVarInfo* w)
{
    using K = TVarInfo::TBlockKind;
    if ((op == TRunArith::AddInt || op == TRunArith::SubInt) && v->BlockKind() == K::Int && w->BlockKind() == K::Int) {
        int32_t& x = v->IntValues()[0];
        const int32_t n = w->IntValues()[0];
        const int32_t sum = op == TRunArith::AddInt ? LoopAdd<Mode>(x, n) : LoopSub<Mode>(x, n);
        LoopNote<Mode>(v, 0);
        x = sum;
        return true;
    }
    if ((op == TRunArith::AddSingle || op == TRunArith::SubSingle) && v->BlockKind() == K::Single &&
        w->BlockKind() == K::Single) {
        float& x = v->SingleValues()[0];
        const float n = w->SingleValues()[0];
        const float sum = LoopFloating<Mode>(op == TRunArith::AddSingle ? x + n : x - n);
        LoopNote<Mode>(v, 0);
        x = sum;
        return true;
    }
    return false;
}

// Finds the element A(J) or A(J op c) of the array of the element block `block` of
// `kind`, whose op and flag are its operator and constant's type, into `element`; false
// when the codes must find it.
template <auto kind>
inline bool TVMachine::BlockElement(const TRunCode& block, const TVarInfo* j, TRunConstant::TInPlace constant,
                                    int32_t optionBase, int32_t& element)
{
    // The array is the run code's own operand word: read from the run code itself, it
    // keeps the loop's registers as they were before the operands were typed.
    static_assert(offsetof(TOperandsOf<kind>, array) == 0);
    const TVarInfo* array = from_word<decltype(TOperandsOf<kind>::array)>(block.a);
    const TRunArith op = run_op<kind>(block);
    const TRunNumber type = run_flag<kind>(block);
    // Without a constant (None) the constant reads as a whole 0, which no operator uses.
    if ((type == TRunNumber::None || type == TRunNumber::Int) &&
        quick_element(array, j, op, constant.As<TRunNumber::Int>(type), optionBase, element)) [[likely]]
        return true;
    TStackData subscript;
    if (!ForValue(TForValue{j}, subscript)) return false;
    if (op != TRunArith::None) ApplyArith(subscript, op, type, constant);
    // Never copied whole: a copy after a narrower write would stall on the store.
    element = OneSubscriptElement(array, subscript);
    return element != 0;
}

// V = A(element) for a plain variable V of the array's own numeric type; false, with
// nothing changed, for any other pair of types, which the store would convert.
template <class Mode>
inline bool TVMachine::CopyElementInline(TVarInfo* v, const TVarInfo* array, int32_t element)
{
    if (element >= array->ElemCount) return false;
    const auto e = static_cast<size_t>(element);
    using K = TVarInfo::TBlockKind;
    const K kind = array->BlockKind();
    if (v->BlockKind() != kind) return false;
    if (kind == K::Single) {
        float* into = v->SingleValues();
        const float value = array->SingleValues()[e];
        LoopNote<Mode>(v, 0);
        *into = value;
    } else if (kind == K::Int) {
        int32_t* into = v->IntValues();
        const int32_t value = array->IntValues()[e];
        LoopNote<Mode>(v, 0);
        *into = value;
    } else if (kind == K::Double) {
        double* into = v->DoubleValues();
        const double value = array->DoubleValues()[e];
        LoopNote<Mode>(v, 0);
        *into = value;
    } else {
        return false;  // texts, and a variable with no type yet
    }
    return true;
}

// A(element) = V for a plain variable V of the array's own numeric type; false, with
// nothing changed, for any other pair of types, which the store would convert.
template <class Mode>
inline bool TVMachine::StoreVarInline(TVarInfo* array, int32_t element, const TVarInfo* v)
{
    if (element >= array->ElemCount) return false;
    const auto e = static_cast<size_t>(element);
    using K = TVarInfo::TBlockKind;
    const K kind = array->BlockKind();
    if (v->BlockKind() != kind) return false;
    if (kind == K::Single) {
        float* into = array->SingleValues();
        const float value = v->SingleValues()[0];
        LoopNote<Mode>(array, element);
        into[e] = value;
    } else if (kind == K::Int) {
        int32_t* into = array->IntValues();
        const int32_t value = v->IntValues()[0];
        LoopNote<Mode>(array, element);
        into[e] = value;
    } else if (kind == K::Double) {
        double* into = array->DoubleValues();
        const double value = v->DoubleValues()[0];
        LoopNote<Mode>(array, element);
        into[e] = value;
    } else {
        return false;  // texts, and a variable with no type yet
    }
    return true;
}

// The code RETURN goes back to when nothing lies above its position on the stack and
// no trap subroutine is open; 0 when the handler must do it.
inline int32_t TVMachine::PlainReturnIndex() const
{
    if (ValueStack.empty() || ValueStack.back().type != sdReturn || !IrInfoStack.empty()) return 0;
    const int32_t index = ValueStack.back().value.ret;
    return index >= 1 && static_cast<size_t>(index) <= MidCode->Codes.size() ? index : 0;
}

// vcBAssignArray of a plain variable (the value, the variable and its start marker on
// top) or of an element of a one-dimensional array (the value, the variable, one
// subscript and the start marker); false for anything else, left to the handler.
template <class Mode>
inline bool TVMachine::AssignTopInline()
{
    if (ValueStack.size() >= 3) {
        const TStackData& ref = ValueStack.FromTop(1);
        if (ref.type == sdVar && ref.value.var != nullptr && IsVarRefStart(ValueStack.FromTop(2))) {
            TVarInfo* v = ref.value.var;
            LoopNote<Mode>(v, 0);
            StoreElementInline(v, 0, ValueStack.back());
            ValueStack.pop_back();
            ValueStack.DropPlain(2);
            return true;
        }
    }
    if (ValueStack.size() >= 4) {
        const TStackData& ref = ValueStack.FromTop(1);
        if (ref.type == sdVar && ref.value.var != nullptr && IsVarRefStart(ValueStack.FromTop(3))) {
            TVarInfo* v = ref.value.var;
            const int32_t element = OneSubscriptElement(v, ValueStack.FromTop(2));
            if (element != 0) {
                LoopNote<Mode>(v, element);
                StoreElementInline(v, element, ValueStack.back());
                ValueStack.pop_back();
                ValueStack.DropPlain(1);
                ValueStack.pop_back();
                ValueStack.DropPlain(1);
                return true;
            }
        }
    }
    return false;
}

inline void TVMachine::PushPlainInline(const TVarInfo* v)
{
    using K = TVarInfo::TBlockKind;
    const K kind = v->BlockKind();
    if (kind == K::Single) [[likely]]
        PushFloat(v->SingleValues()[0]);
    else if (kind == K::Int)
        PushInt(v->IntValues()[0]);
    else if (kind == K::Double)
        PushDouble(v->DoubleValues()[0]);
    else
        PushElementInline(v, 0);
}

inline void TVMachine::StorePlainInline(TVarInfo* v, TStackData& value)
{
    using K = TVarInfo::TBlockKind;
    const K kind = v->BlockKind();
    if (kind == K::Single) [[likely]]
        v->SingleValues()[0] = StoredFloat(value);
    else if (kind == K::Int)
        v->IntValues()[0] = StoredInt(value);
    else if (kind == K::Double)
        v->DoubleValues()[0] = StackDouble(value);
    else
        StoreElementInline(v, 0, value);
}

// vcBLoadArray of an element of a one-dimensional array: one subscript and the start
// marker on top; false for anything else, left to the handler.
inline bool TVMachine::LoadElementOnTopInline(const TVarInfo* v)
{
    if (v == nullptr || ValueStack.size() < 2 || !IsVarRefStart(ValueStack.FromTop(1))) return false;
    const int32_t element = OneSubscriptElement(v, ValueStack.back());
    if (element == 0) return false;
    ValueStack.pop_back();
    ValueStack.DropPlain(1);
    PushElementInline(v, element);
    return true;
}

// X$ = X$ + "literal": the text is joined to the variable's own, never copied out.
template <class Mode>
inline void TVMachine::AppendLiteral(TVarInfo* v, std::string_view tail, bool tailAscii)
{
    if (v->OnRecordBuffer) [[unlikely]]
        LeaveRecordBuffer(v, 0);
    std::string& text = v->StringValues()[0];
    const size_t room = CheckAppendRoom(text, tail.size());
    LoopNote<Mode>(v, 0);
    AppendKept(text, tail, room);
    v->ScalarTextAscii = v->ScalarTextAscii && tailAscii;
}

// A FOR loop's test alone; false when its codes must run.
inline bool TVMachine::TestForLoop(const TForLoop& loop, int32_t& next) const
{
    double value;
    double limit;
    double step;
    if (!ForNumber(loop.var, value) || !ForOperandValue(loop.limit, limit) || !ForOperandValue(loop.step, step))
        [[unlikely]]
        return false;
    next = (step >= 0 ? value <= limit : value >= limit) ? loop.runs.body.at : loop.runs.exit.at;
    return true;
}

// The step of a FOR loop whose limit and step are constants, for a numeric variable:
// the sum stored as the assignment stores it, and the test on what the variable then
// holds (goesOn: the body runs again). False for any other variable, and for a
// whole-number sum past the range, with nothing changed.
template <class Mode>
inline bool TVMachine::StepFixedForLoop(const TForLoop& loop, bool& goesOn)
{
    TVarInfo* v = loop.var;
    using K = TVarInfo::TBlockKind;
    double value;
    if (v->BlockKind() == K::Single) {
        float& x = v->SingleValues()[0];
        const float sum = loop.singleStep ? counter_sum(x, loop.stepSingle)
                                          : static_cast<float>(counter_sum(static_cast<double>(x), loop.step.left.d));
        if (counter_sum_past<Mode>(sum)) [[unlikely]]
            return false;
        LoopNote<Mode>(v, 0);
        x = sum;
        value = x;
    } else if (v->BlockKind() == K::Int) {
        int32_t& x = v->IntValues()[0];
        int32_t sum;
        if (loop.wholeStep) {
            if (!counter_whole_sum(x, loop.stepWhole, sum)) [[unlikely]]
                return false;
        } else {
            const double exact = counter_sum(static_cast<double>(x), loop.step.left.d);
            if (LoopPastWholeRange<Mode>(exact)) [[unlikely]]
                return false;
            sum = LoopRounded<Mode>(exact);
        }
        LoopNote<Mode>(v, 0);
        x = sum;
        value = x;
    } else if (v->BlockKind() == K::Double) {
        double& x = v->DoubleValues()[0];
        const double sum = counter_sum(x, loop.step.left.d);
        if (counter_sum_past<Mode>(sum)) [[unlikely]]
            return false;
        LoopNote<Mode>(v, 0);
        x = sum;
        value = x;
    } else {
        return false;
    }
    const double limit = loop.limit.left.d;
    goesOn = loop.upward ? counter_goes_on<true>(value, limit) : counter_goes_on<false>(value, limit);
    return true;
}
