#pragma once
// The operand of the codes that keep a run's loop records (vcLoopEnter, vcLoopCheck,
// vcLoopLeave), which the old-listings setting compiles where a NEXT or WEND may act
// otherwise than the loop its place in the text closes: the loop's number (-1 for a
// NEXT or WEND that closes none), whether it is a WHILE, and the error its FOR or WHILE
// raises when the run reaches it (0 for none).

#include <cstdint>

struct TRunLoopOperand {
    int32_t Loop;
    bool IsWhile;
    int32_t Error;
};

constexpr int32_t run_loop_operand(const TRunLoopOperand& operand)
{
    return operand.Loop * 256 + (operand.IsWhile ? 128 : 0) + (operand.Error & 127);
}

constexpr TRunLoopOperand read_run_loop_operand(int32_t word)
{
    return {word >> 8, (word & 128) != 0, word & 127};
}
