#pragma once
// What each run kind holds besides its kind, span and compiled code: its operands, one
// struct of named fields a kind (the kinds' table, RunKinds.h, names it). Each field
// takes one operand word in the stream: the first the run code's own, each further one
// a data entry's after it, in the struct's order. The planner fills them by name, the
// loop reads them by name (the word is the field's offset over the word's size) as the
// field's type: a whole number, a single, a double, a text, a variable, a target, or a
// value whose type the run code says (TRunConstant, TSubscriptStep), which is read only
// through that type. The stream maps every field of type TRunTarget from the code it
// names to its first run code. Nothing reads an operand from an entry's place, and
// nothing reads a word through a member picked by hand.
//
// A new block kind gets a struct here (or shares one), names it in its row, and is
// planned with Head<kind>(..., TItsOperands{...}): the build refuses a struct that is
// not the kind's, and the stream counts its data entries from the struct's size.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "machine/runplan/RunCode.h"

class TVarInfo;

// A jump target: the compiled code the jump goes to while the plan is made, that code's
// first run code once the stream is written. A target among a run code's operands then
// also holds the bytes from that run code to the target's, which the loop adds to its
// place: one load and an add, where the index takes the stream's base and a shift too.
struct alignas(sizeof(TRunValue)) TRunTarget {
    int32_t at = 0;
    int32_t hop = 0;
};
static_assert(sizeof(TRunTarget) == sizeof(TRunValue), "a target takes one operand word");

// The run code a target among the operands of the run code at `from` names.
[[gnu::always_inline]] inline const TRunCode* hop_to(const TRunCode* from, TRunTarget target)
{
    return reinterpret_cast<const TRunCode*>(reinterpret_cast<const char*>(from) + target.hop);
}

// A block's constant, of the type its run code's flag names (TRunNumber): made and read
// as one of the three, never through the word's members. A read names the flag it was
// read as (a whole 0 stands for None), which a checked build holds it to; a body that
// reads the constant as a whole number without its flag does so through
// TUnflaggedWhole (RunKinds.h), which only the kinds listed there may use.
template <auto kind>
struct TUnflaggedWhole;
class TRunConstant {
public:
    TRunConstant() = default;
    static TRunConstant Whole(int32_t value) { return FromWord(TRunValue{.l = value}); }
    static TRunConstant Single(float value) { return FromWord(TRunValue{.f = value}); }
    static TRunConstant Double(double value) { return FromWord(TRunValue{.d = value}); }
    // The constant in the word `word`, as the type `type` the flag says: int32_t, float or
    // double. A block without a constant (None) holds a whole 0.
    template <TRunNumber type>
    [[gnu::always_inline]] static auto Read(const TRunValue& word, [[maybe_unused]] TRunNumber flag)
    {
        assert(flag == type || (type == TRunNumber::Int && flag == TRunNumber::None));
        if constexpr (type == TRunNumber::Int)
            return word.l;
        else if constexpr (type == TRunNumber::Single)
            return word.f;
        else if constexpr (type == TRunNumber::Double)
            return word.d;
        else
            static_assert(type != type, "a constant is a whole number, a single or a double");
    }
    template <TRunNumber type>
    [[gnu::always_inline]] auto As(TRunNumber flag) const
    {
        return Read<type>(mWord, flag);
    }
    // The constant where it lies in the stream, read the same way without a copy of its
    // word (the loop's reads).
    class TInPlace {
    public:
        explicit TInPlace(const TRunValue& word) : mWord(&word) {}
        template <TRunNumber type>
        [[gnu::always_inline]] auto As(TRunNumber flag) const
        {
            return Read<type>(*mWord, flag);
        }
        operator TRunConstant() const { return FromWord(*mWord); }

    private:
        template <auto kind>
        friend struct TUnflaggedWhole;
        const TRunValue* mWord;
    };
    // The operand word, for the stream alone (to_word, from_word).
    static TRunConstant FromWord(const TRunValue& word)
    {
        TRunConstant constant;
        constant.mWord = word;
        return constant;
    }
    TRunValue Word() const { return mWord; }

private:
    TRunValue mWord{};
};

// The offset from J of an element that the blocks of one J find (RunPlanner.h,
// TSubscriptOffset), in J's type, which the run code's op says: a whole number for
// AddInt, a single for AddSingle. Made and read as one of the two.
class TSubscriptStep {
public:
    // The largest offset the planner gives, either way: its negation and its value as a
    // single are exact, and J plus it, wrapped round, never lands on an element.
    static constexpr int32_t LARGEST = 65535;
    TSubscriptStep() = default;
    static TSubscriptStep Whole(int32_t value) { return FromWord(TRunValue{.l = value}); }
    static TSubscriptStep Single(float value) { return FromWord(TRunValue{.f = value}); }
    template <TRunArith j>
    [[gnu::always_inline]] static auto Read(const TRunValue& word)
    {
        if constexpr (j == TRunArith::AddInt)
            return word.l;
        else if constexpr (j == TRunArith::AddSingle)
            return word.f;
        else
            static_assert(j != j, "J is a whole number (AddInt) or a single (AddSingle)");
    }
    template <TRunArith j>
    [[gnu::always_inline]] auto In() const
    {
        return Read<j>(mWord);
    }
    class TInPlace {
    public:
        explicit TInPlace(const TRunValue& word) : mWord(&word) {}
        template <TRunArith j>
        [[gnu::always_inline]] auto In() const
        {
            return Read<j>(*mWord);
        }

    private:
        const TRunValue* mWord;
    };
    static TSubscriptStep FromWord(const TRunValue& word)
    {
        TSubscriptStep step;
        step.mWord = word;
        return step;
    }
    TRunValue Word() const { return mWord; }

private:
    TRunValue mWord{};
};

// The compiled code's own operand, as the plain kinds that read it take it, of the type
// they read: a whole number (a constant, a line number, a marker's kind), a single, a
// double, a text or a variable.
template <typename T>
struct TOwnOperand {
    alignas(sizeof(TRunValue)) T value{};
};
using TOwnWhole = TOwnOperand<int32_t>;
using TOwnSingle = TOwnOperand<float>;
using TOwnDouble = TOwnOperand<double>;
using TOwnText = TOwnOperand<const char*>;
using TOwnVar = TOwnOperand<TVarInfo*>;
template <typename T>
inline constexpr bool IS_OWN_OPERAND = false;
template <typename T>
inline constexpr bool IS_OWN_OPERAND<TOwnOperand<T>> = true;
// The compiled code's own operand of a plain kind that leaves it to its code's handler.
struct TCodeOperand {
    TRunValue value{};
};
struct TNoOperands {};
// A jump's or a call's target.
struct TJumpOperands {
    TRunTarget target;
};
// The code the run goes on at after a block's codes laid out away from the line.
struct TResumeOperands {
    TRunTarget next;
};
// GOTO a line: the first run code after its beginning.
struct TGotoLineOperands {
    TRunTarget after;
};
// A conditional jump (vcBFJmp, alone or after a comparison): the label it expects on the
// stack, and the label's run code.
struct TFalseJumpOperands {
    const char* label = nullptr;
    TRunTarget target;
};
// A whole-number comparison with a constant and the jump on it.
struct TConstCompareOperands {
    alignas(sizeof(TRunValue)) int32_t constant = 0;
    const char* label = nullptr;
    TRunTarget target;
};
// IF V <compare> c for a plain whole-number variable V: the variable, the constant and
// the label's run code (the label is the one its push names).
struct TVarCompareOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) int32_t constant = 0;
    TRunTarget target;
};
// IF A(J + m) <compare> A(J + n): the array, J, each element's offset from J, the
// comparison and the label's run code.
struct TElementsCompareOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TSubscriptStep first{};
    TSubscriptStep second{};
    alignas(sizeof(TRunValue)) TRunCompare compare = TRunCompare::Equal;
    TRunTarget target;
};
// IF A(J + m) <compare> c for a whole-number array and constant: the array, J, the
// element's offset from J, the constant, the comparison and the label's run code.
struct TElementConstCompareOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TSubscriptStep offset{};
    alignas(sizeof(TRunValue)) int32_t constant = 0;
    alignas(sizeof(TRunValue)) TRunCompare compare = TRunCompare::Equal;
    TRunTarget target;
};
// A FOR loop's step or test: the loop's index among the plan's loops.
struct TLoopOperands {
    alignas(sizeof(TRunValue)) int32_t loop = 0;
};
// NEXT's jump to a loop's step: the loop, and its body's first run code.
struct TNextStepOperands {
    alignas(sizeof(TRunValue)) int32_t loop = 0;
    TRunTarget body;
};
// NEXT of a loop whose limit and step are constants, over a whole-number, single- or
// double-precision variable: the variable, the step in its type, the limit (for a whole
// number or a single, the one of its type that bounds the limit alike, which the
// variable is tested against; for a double, the limit), and the first run codes of the
// body and of the code after the loop.
template <typename Step, typename Limit>
struct TNextFixedOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
    alignas(sizeof(TRunValue)) Limit limit = 0;
    TRunTarget body;
    TRunTarget exit;
};
using TNextWholeOperands = TNextFixedOperands<int32_t, int32_t>;
using TNextSingleOperands = TNextFixedOperands<float, float>;
using TNextDoubleOperands = TNextFixedOperands<double, double>;
// NEXT of a loop whose step is a constant and whose limit the loop computes, over a
// whole-number, single- or double-precision variable: the variable, the step in its type, the
// loop (for its limit and its test's run code), and the first run codes of the body and
// of the code after the loop.
template <typename Step>
struct TNextByOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
    alignas(sizeof(TRunValue)) int32_t loop = 0;
    TRunTarget body;
    TRunTarget exit;
};
using TNextWholeByOperands = TNextByOperands<int32_t>;
using TNextSingleByOperands = TNextByOperands<float>;
using TNextDoubleByOperands = TNextByOperands<double>;
// NEXT of a loop whose step is a constant and whose limit is one plain variable of the
// counter's own type: the variable, the step in its type, the limit's variable, and the
// first run codes of the body and of the code after the loop. The variable is read at
// every pass, as the test reads it, but as the counter's type, with no conversion.
template <typename Step>
struct TNextToOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
    TVarInfo* limit = nullptr;
    TRunTarget body;
    TRunTarget exit;
};
using TNextWholeToOperands = TNextToOperands<int32_t>;
using TNextSingleToOperands = TNextToOperands<float>;
using TNextDoubleToOperands = TNextToOperands<double>;
// NEXT of a loop whose step is a constant and whose limit is the sum or the difference of
// two plain variables of the counter's own type, neither of them the counter: the
// variable, the step in its type, the limit's two variables, the sign the right one is
// taken with (1 for the sum, -1 for the difference, which is the sum of the negated
// right one exactly, in every type), and the first run codes of the body and of the code
// after the loop. The limit is computed at every pass, in the counter's type, as the
// test's codes compute it.
template <typename Step>
struct TNextToPairOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
    TVarInfo* left = nullptr;
    TVarInfo* right = nullptr;
    alignas(sizeof(TRunValue)) Step sign = 0;
    TRunTarget body;
    TRunTarget exit;
};
using TNextWholeToPairOperands = TNextToPairOperands<int32_t>;
using TNextSingleToPairOperands = TNextToPairOperands<float>;
using TNextDoubleToPairOperands = TNextToPairOperands<double>;
// NEXT of a loop whose step is a constant and whose limit is a constant and one plain
// variable of the counter's own type added or subtracted, in either order (a sort's
// 2000-I, a count's N-1), the variable not the counter: the variable, the step in its
// type, the constant and the sign the limit's variable is taken with, such that the limit
// is offset + sign * that variable (N-1 is -1 + N, exactly, in every type), and the
// first run codes of the body and of the code after the loop. The limit is computed at
// every pass, in the counter's type, as the test's codes compute it.
template <typename Step>
struct TNextToOffsetOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
    alignas(sizeof(TRunValue)) Step offset = 0;
    TVarInfo* limit = nullptr;
    alignas(sizeof(TRunValue)) Step sign = 0;
    TRunTarget body;
    TRunTarget exit;
};
using TNextWholeToOffsetOperands = TNextToOffsetOperands<int32_t>;
using TNextSingleToOffsetOperands = TNextToOffsetOperands<float>;
using TNextDoubleToOffsetOperands = TNextToOffsetOperands<double>;
// A plain variable a block reads or stores.
struct TVarOperands {
    TVarInfo* var = nullptr;
};
// A whole-number constant stored as it is.
struct TWholeOperands {
    alignas(sizeof(TRunValue)) int32_t value = 0;
};
// V = V op c: the constant's type is the run code's flag, the operator its op.
struct TUpdateOperands {
    TVarInfo* var = nullptr;
    TRunConstant constant{};
};
// V = V + c and V = V - c for a whole-number or single-precision V: the step added,
// negated for a subtraction, in V's own type.
template <typename Step>
struct TCountOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) Step step = 0;
};
using TCountWholeOperands = TCountOperands<int32_t>;
using TCountSingleOperands = TCountOperands<float>;
// V = V op W.
struct TUpdateByVarOperands {
    TVarInfo* var = nullptr;
    TVarInfo* by = nullptr;
};
// X$ = X$ + "literal", and the literal's length.
struct TAppendOperands {
    TVarInfo* var = nullptr;
    const char* tail = nullptr;
    alignas(sizeof(TRunValue)) int32_t length = 0;
};
// X$ = A$ + B$.
struct TJoinOperands {
    TVarInfo* var = nullptr;
    TVarInfo* left = nullptr;
    TVarInfo* right = nullptr;
};
// INSTR(X$, Y$).
struct TTwoTextsOperands {
    TVarInfo* text = nullptr;
    TVarInfo* sought = nullptr;
};
// LEFT$(X$, N), RIGHT$(X$, N), MID$(X$, M[, N]) of a plain X$ with each count a plain
// numeric variable or a whole constant: a count's variable, or null and its constant.
// MID$ without N counts 255. The run code's flag says which function (TCountedSpan).
struct TCountedSpanOperands {
    TVarInfo* text = nullptr;
    TVarInfo* first = nullptr;
    alignas(sizeof(TRunValue)) int32_t firstConstant = 0;
    TVarInfo* second = nullptr;
    alignas(sizeof(TRunValue)) int32_t secondConstant = 0;
};
enum class TCountedSpan : uint8_t { Left, Right, Mid };
// X$ = a join of parts, each LEFT$, RIGHT$ or MID$ of a plain variable as
// TCountedSpanOperands reads it (TSpanPart, RunPlan.h): the plan's parts from
// `firstPart` on, `parts` of them. Only the first part may be of X$ itself.
struct TStoreSpansOperands {
    TVarInfo* var = nullptr;
    alignas(sizeof(TRunValue)) int32_t firstPart = 0;
    alignas(sizeof(TRunValue)) int32_t parts = 0;
};
// INSTR(N, X$, "literal") or KINSTR(...) of a plain X$, N as TCountedSpanOperands' counts.
struct TCountedInstrOperands {
    TVarInfo* text = nullptr;
    TVarInfo* start = nullptr;
    alignas(sizeof(TRunValue)) int32_t startConstant = 0;
    const char* sought = nullptr;
    alignas(sizeof(TRunValue)) int32_t soughtLength = 0;
};
// An element A(J [op c]): the constant's type is the run code's flag, the operator its op.
struct TElementOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TRunConstant constant{};
};
// V = A(J [op c]) and A(J [op c]) = V: the element's, and the plain variable V.
struct TElementCopyOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TRunConstant constant{};
    TVarInfo* var = nullptr;
};

// A(J + n) = c: the array, J, the offset from J, and the whole-number constant stored.
struct TConstIntoElementOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TSubscriptStep offset{};
    alignas(sizeof(TRunValue)) int32_t value = 0;
};

// A(J + m) = B(J + n) of two arrays of one type: the element stored into, the element
// copied, J, and each one's offset from J.
struct TElementMoveOperands {
    TVarInfo* array = nullptr;
    TVarInfo* source = nullptr;
    TVarInfo* subscript = nullptr;
    TSubscriptStep to{};
    TSubscriptStep from{};
};

// The fields of an operands struct, visited in order: the structs are aggregates, whose
// fields the compiler counts (by the initializers it takes) and binds.
namespace run_operands {

struct TAnyField {
    template <typename T>
    operator T() const;
};

template <typename T, typename... Fields>
constexpr size_t field_count()
{
    if constexpr (requires { T{Fields{}..., TAnyField{}}; })
        return field_count<T, Fields..., TAnyField>();
    else
        return sizeof...(Fields);
}

}  // namespace run_operands

template <typename T, typename F>
constexpr void for_each_field(T& operands, F&& visit)
{
    constexpr size_t count = run_operands::field_count<std::remove_const_t<T>>();
    static_assert(count <= 7, "an operands struct of more than seven fields: add its case here");
    if constexpr (count == 1) {
        auto& [a] = operands;
        visit(a);
    } else if constexpr (count == 2) {
        auto& [a, b] = operands;
        visit(a), visit(b);
    } else if constexpr (count == 3) {
        auto& [a, b, c] = operands;
        visit(a), visit(b), visit(c);
    } else if constexpr (count == 4) {
        auto& [a, b, c, d] = operands;
        visit(a), visit(b), visit(c), visit(d);
    } else if constexpr (count == 5) {
        auto& [a, b, c, d, e] = operands;
        visit(a), visit(b), visit(c), visit(d), visit(e);
    } else if constexpr (count == 6) {
        auto& [a, b, c, d, e, f] = operands;
        visit(a), visit(b), visit(c), visit(d), visit(e), visit(f);
    } else if constexpr (count == 7) {
        auto& [a, b, c, d, e, f, g] = operands;
        visit(a), visit(b), visit(c), visit(d), visit(e), visit(f), visit(g);
    }
}

// Every jump target of an operands struct.
template <typename T, typename F>
constexpr void for_each_target(T& operands, F&& visit)
{
    for_each_field(operands, [&](auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, TRunTarget>) visit(field);
    });
}

// A field as the operand word holds it, and back: each type through its own member of
// the word, and nothing else.
template <typename Field>
TRunValue to_word(const Field& field)
{
    TRunValue word{};
    if constexpr (std::is_same_v<Field, TRunValue>)
        word = field;
    else if constexpr (std::is_same_v<Field, TRunConstant> || std::is_same_v<Field, TSubscriptStep>)
        word = field.Word();
    else if constexpr (std::is_same_v<Field, TRunTarget>)
        word = std::bit_cast<TRunValue>(field);
    else if constexpr (std::is_same_v<Field, int32_t>)
        word.l = field;
    else if constexpr (std::is_enum_v<Field>)
        word.l = static_cast<int32_t>(field);
    else if constexpr (std::is_same_v<Field, float>)
        word.f = field;
    else if constexpr (std::is_same_v<Field, double>)
        word.d = field;
    else if constexpr (std::is_same_v<Field, const char*>)
        word.text = field;
    else if constexpr (std::is_same_v<Field, TVarInfo*>)
        word.var = field;
    else
        static_assert(sizeof(Field) == 0, "an operand field of a type the operand word does not hold");
    return word;
}
template <typename Field>
[[gnu::always_inline]] inline Field from_word(const TRunValue& word)
{
    if constexpr (std::is_same_v<Field, TRunValue>)
        return word;
    else if constexpr (std::is_same_v<Field, TRunConstant> || std::is_same_v<Field, TSubscriptStep>)
        return Field::FromWord(word);
    else if constexpr (std::is_same_v<Field, TRunTarget>)
        return std::bit_cast<TRunTarget>(word);
    else if constexpr (std::is_same_v<Field, int32_t>)
        return word.l;
    else if constexpr (std::is_enum_v<Field>)
        return static_cast<Field>(word.l);
    else if constexpr (std::is_same_v<Field, float>)
        return word.f;
    else if constexpr (std::is_same_v<Field, double>)
        return word.d;
    else if constexpr (std::is_same_v<Field, const char*>)
        return word.text;
    else if constexpr (std::is_same_v<Field, TVarInfo*>)
        return word.var;
    else
        static_assert(sizeof(Field) == 0, "an operand field of a type the operand word does not hold");
}

// A field as the loop reads it from its word in the stream: its value, or for a word
// whose type the run code says, a view that reads it in place as that type.
template <typename Field>
[[gnu::always_inline]] inline auto read_in_place(const TRunValue& word)
{
    if constexpr (requires { typename Field::TInPlace; })
        return typename Field::TInPlace(word);
    else
        return from_word<Field>(word);
}

// The data entries an operands struct takes after its run code: one a field but the
// first, which the run code's operand word holds. Every field takes a whole word.
template <typename T>
constexpr size_t data_entries_for()
{
    constexpr size_t fields = run_operands::field_count<T>();
    static_assert(std::is_empty_v<T> || sizeof(T) == fields * sizeof(TRunValue),
                  "every operand field takes one operand word: align a narrower one to it");
    return fields == 0 ? 0 : fields - 1;
}

template <typename T>
T read_operands(const TRunCode* code)
{
    T operands;
    size_t word = 0;
    for_each_field(operands,
                   [&](auto& field) { field = from_word<std::remove_cvref_t<decltype(field)>>(code[word++].a); });
    return operands;
}

template <typename T>
void write_operands(TRunCode* code, const T& operands)
{
    size_t word = 0;
    for_each_field(operands, [&](const auto& field) { code[word++].a = to_word(field); });
}
