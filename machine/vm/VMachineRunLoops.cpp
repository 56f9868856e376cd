// The loop records of a listing whose loops run by records (language/CompilerRunLoops.cpp):
// a FOR or WHILE keeps one when it begins, its NEXT or WEND finds it when the run gets
// there, and it goes when the loop ends.

#include <algorithm>

#include "language/MidCode.h"
#include "language/RunLoopOperand.h"
#include "machine/errortrap/ErrorNumbers.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

void TVMachine::InitFuncTableRunLoops(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcLoopEnter, &M::ExeLoopEnter},
        {vcLoopCheck, &M::ExeLoopCheck},
        {vcLoopLeave, &M::ExeLoopLeave},
        {vcLoopError, &M::ExeLoopError},
    });
}

// A loop begun again drops its earlier record and those begun after it.
void TVMachine::ExeLoopEnter(const TVMCode* code)
{
    const TRunLoopOperand loop = read_run_loop_operand(code->Operand.Long);
    std::vector<int32_t>& records = loop.IsWhile ? mWhileRecords : mForRecords;
    records.erase(std::find(records.begin(), records.end(), loop.Loop), records.end());
    records.push_back(loop.Loop);
}

// The error of a loop the text pairs with no NEXT or WEND of its own, raised at the
// code the operand names (the NEXT that names another counter) when it names one.
void TVMachine::ExeLoopError(const TVMCode* code)
{
    const TRunLoopOperand loop = read_run_loop_operand(code->Operand.Long);
    if (loop.Error == 0) return;
    if (loop.Loop >= 0) PC = MidCode->Codes.data() + loop.Loop;
    throw RuntimeException2(error_numbers::KeyOfNumber(loop.Error));
}

void TVMachine::ExeLoopCheck(const TVMCode* code)
{
    const TRunLoopOperand loop = read_run_loop_operand(code->Operand.Long);
    std::vector<int32_t>& records = loop.IsWhile ? mWhileRecords : mForRecords;
    const auto found = std::find(records.rbegin(), records.rend(), loop.Loop);
    if (loop.Loop < 0 || found == records.rend())
        throw RuntimeException2(loop.IsWhile ? RTE_WEND_WITHOUT_WHILE : RTE_NEXT_WITHOUT_FOR);
    records.erase(found.base(), records.end());
}

void TVMachine::ExeLoopLeave(const TVMCode* code)
{
    const TRunLoopOperand loop = read_run_loop_operand(code->Operand.Long);
    std::vector<int32_t>& records = loop.IsWhile ? mWhileRecords : mForRecords;
    const auto found = std::find(records.rbegin(), records.rend(), loop.Loop);
    if (found != records.rend()) records.erase(std::prev(found.base()), records.end());
}
