#pragma once
// One entry of the run plan's stream (RunPlan.h): a run code, or a data entry that
// follows one. A run code holds its kind (RunKinds.h), the compiled code it starts at
// (where PC is for handlers and errors), and what it needs decoded inline: a plain
// code's operand, or a block's variable, constant, operator and jump targets. The loop
// reads these, never the compiled codes a block stands for.

#include <cstddef>
#include <cstdint>

#include "language/VMCode.h"

class TVarInfo;

// The arithmetic a block computes on a number and a constant (or a second variable),
// as the operator's code computes it. A closed list: the loop writes out every case.
// clang-format off
//    arithmetic  code
#define KIVO_RUN_ARITHMETIC(X) \
    X(AddInt,     vcBAddInt)    \
    X(SubInt,     vcBSubInt)    \
    X(MulInt,     vcBMulInt)    \
    X(AddSingle,  vcBAddFloat)  \
    X(SubSingle,  vcBSubFloat)  \
    X(MulSingle,  vcBMulFloat)  \
    X(AddDouble,  vcBAddDouble) \
    X(SubDouble,  vcBSubDouble) \
    X(MulDouble,  vcBMulDouble)
// clang-format on

enum class TRunArith : uint8_t {
    None,  // no operator: an element's subscript alone
#define KIVO_RUN_ARITH_ENUM(name, code) name,
    KIVO_RUN_ARITHMETIC(KIVO_RUN_ARITH_ENUM)
#undef KIVO_RUN_ARITH_ENUM
};

// The arithmetic of an operator's code; None for any other code (the divisions,
// \ and MOD among them, which no block computes).
constexpr TRunArith run_arith_of(TVMCodeCmd cmd)
{
#define KIVO_RUN_ARITH_CASE(name, code)                                                                                \
    if (cmd == code) return TRunArith::name;
    KIVO_RUN_ARITHMETIC(KIVO_RUN_ARITH_CASE)
#undef KIVO_RUN_ARITH_CASE
    return TRunArith::None;
}

// The comparison of a block that compares two values of one type and jumps on it.
enum class TRunCompare : uint8_t { Equal, Noteq, Lt, Le, Gt, Ge };

// The type of a block's constant.
enum class TRunNumber : uint8_t {
    None,  // no constant
    Int,
    Single,
    Double,
};

// A run code's operand: the compiled code's own, or what a block decoded.
union TRunValue {
    int32_t l;
    float f;
    double d;
    const char* text;
    TVarInfo* var;
};

struct TRunCode {
    uint8_t kind = 0;  // TRunKind
    // The entries from this one to the run code it goes on to when it is done: past its
    // data, or past the codes it spans laid out after it (RunPlanStream.cpp).
    uint8_t skip = 1;
    // Two bytes whose meaning is the kind's own (an operator, J's type, a constant's type,
    // a text's all-ASCII flag, KINSTR, a loop's direction...): read and written only
    // through run_op<kind> and run_flag<kind> (RunKinds.h), as the type the kind's row of
    // KIVO_RUN_HEADERS names.
    uint8_t rawOp = 0;
    uint8_t rawFlag = 0;
    int32_t code = 0;  // the compiled code it starts at
    TRunValue a{};
};
static_assert(sizeof(TRunCode) == 16, "a run code is two words");

// A run code with data entries is followed at once by the run code its fast path goes on
// to; its first data entry's code (which no data entry uses for itself) is the place of
// the run code it falls back to, laid out away from the line (RunPlanStream.cpp). This
// is that entry's place after the run code.
inline constexpr size_t FALL_BACK_ENTRY = 1;
