#pragma once
// What each run kind holds besides its kind, span and compiled code: its operands, one
// struct of named fields a kind (the kinds' table, RunKinds.h, names it). The fields lie
// in the stream from the run code's operand word on, over as many data entries after it
// as they take; the planner fills them by name, the loop reads them by name, and the
// stream maps every field of type TRunTarget from the code it names to its first run
// code. Nothing reads an operand from an entry's place.
//
// A new block kind gets a struct here (or shares one), names it in its row, and is
// planned with Head<kind>(..., TItsOperands{...}): the compiler checks the struct is the
// kind's, and the stream counts its data entries from the struct's size.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "machine/runplan/RunCode.h"

class TVarInfo;

// A jump target: the compiled code the jump goes to while the plan is made, that code's
// first run code once the stream is written.
struct TRunTarget {
    int32_t at = 0;
};

// The compiled code's own operand, as the plain kinds take it (a constant, a variable, a
// text, a line number).
struct TCodeOperand {
    TRunValue value{};
};
struct TNoOperands {};
// A jump's or a call's target.
struct TJumpOperands {
    TRunTarget target;
};
// A conditional jump (vcBFJmp, alone or after a comparison): the label it expects on the
// stack, and the label's run code.
struct TFalseJumpOperands {
    const char* label = nullptr;
    TRunTarget target;
};
// A whole-number comparison with a constant and the jump on it.
struct TConstCompareOperands {
    const char* label = nullptr;
    TRunTarget target;
    int32_t constant = 0;
};
// A FOR loop's step or test: the loop's index among the plan's loops.
struct TLoopOperands {
    int32_t loop = 0;
};
// NEXT's jump to a loop's step: the loop, and its body's first run code.
struct TNextStepOperands {
    int32_t loop = 0;
    TRunTarget body;
};
// A plain variable a block reads or stores.
struct TVarOperands {
    TVarInfo* var = nullptr;
};
// A whole-number constant stored as it is.
struct TWholeOperands {
    int32_t value = 0;
};
// V = V op c: the constant's type is the run code's flag, the operator its op.
struct TUpdateOperands {
    TVarInfo* var = nullptr;
    TRunValue constant{};
};
// V = V op W.
struct TUpdateByVarOperands {
    TVarInfo* var = nullptr;
    TVarInfo* by = nullptr;
};
// X$ = X$ + "literal".
struct TAppendOperands {
    TVarInfo* var = nullptr;
    const char* tail = nullptr;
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
// An element A(J [op c]): the constant's type is the run code's flag, the operator its op.
struct TElementOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TRunValue constant{};
};
// V = A(J [op c]) and A(J [op c]) = V: the element's, and the plain variable V.
struct TElementCopyOperands {
    TVarInfo* array = nullptr;
    TVarInfo* subscript = nullptr;
    TRunValue constant{};
    TVarInfo* var = nullptr;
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
    static_assert(count <= 4, "an operands struct of more than four fields: add its case here");
    if constexpr (count == 1) {
        auto& [a] = operands;
        visit(a);
    } else if constexpr (count == 2) {
        auto& [a, b] = operands;
        visit(a);
        visit(b);
    } else if constexpr (count == 3) {
        auto& [a, b, c] = operands;
        visit(a);
        visit(b);
        visit(c);
    } else if constexpr (count == 4) {
        auto& [a, b, c, d] = operands;
        visit(a);
        visit(b);
        visit(c);
        visit(d);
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

// The data entries an operands struct takes after its run code: the run code's operand
// word holds the first eight bytes, each entry sixteen more.
template <typename T>
constexpr size_t data_entries_for()
{
    if constexpr (std::is_empty_v<T>) {
        return 0;
    } else {
        constexpr size_t word = sizeof(TRunValue);
        return sizeof(T) <= word ? 0 : (sizeof(T) - word + sizeof(TRunCode) - 1) / sizeof(TRunCode);
    }
}

// Where a run code's operands begin: its operand word, then the entries after it.
inline const unsigned char* operand_bytes(const TRunCode* code)
{
    return reinterpret_cast<const unsigned char*>(code) + offsetof(TRunCode, a);
}
inline unsigned char* operand_bytes(TRunCode* code)
{
    return reinterpret_cast<unsigned char*>(code) + offsetof(TRunCode, a);
}

template <typename T>
T read_operands(const TRunCode* code)
{
    T operands;
    if constexpr (!std::is_empty_v<T>) std::memcpy(&operands, operand_bytes(code), sizeof operands);
    return operands;
}

template <typename T>
void write_operands(TRunCode* code, const T& operands)
{
    if constexpr (!std::is_empty_v<T>) std::memcpy(operand_bytes(code), &operands, sizeof operands);
}
