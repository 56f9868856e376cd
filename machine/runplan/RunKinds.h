#pragma once
// The run kinds of the dispatch loop, one row a kind. Before a run, the planner turns
// the compiled codes into a stream of run codes of its own (RunCode.h, RunPlan.h); the
// loop jumps on each run code's kind. A row says how many compiled codes the kind
// stands for, the struct of its operands (RunOperands.h), what it does to the value
// stack, and the codes it stands for, in the order the compiler writes them. The run plan's test checks every planned
// kind's codes and stack effect against its row.
//
// Width: the compiled codes the kind stands for; SPAN_OWN when the planner records the
// span of each block it plans (a FOR loop's, an element's with or without a constant).
// Operands: what the kind holds, decoded when it was planned (its variables, its
// constant, the label it expects, its jump targets), as named fields that lie from the
// run code's operand word on, over the data entries after it that they need; the loop
// never runs those entries. TCodeOperand is the compiled code's own operand.
//
// Every compiled code has one plain run code of its own kind (a single code or a pair),
// but a line's beginning, which the layout leaves out of the stream (RunPlanStream.cpp):
// its line is found from the codes when it is asked for.
// A block is a run code at the head of its first code's chain (RunPlanStream.cpp): when
// its fast path holds it goes on past the codes it stands for, and when it does not it
// falls back to the next run code of the chain, which runs them (as Lua's OP_MMBIN
// follows its fast arithmetic). Nothing a block does depends on the kinds of the codes
// within it.
//
// Stack effect: the entries the kind pops and pushes; OWN for what its code's handler
// does, which depends on the code. "Left" is what its codes would do beyond that: a kind
// that leaves entries off the stack (left > 0: a reference, a text read in place) is
// followed by one that takes them up (left < 0) in place of popping them, and the codes
// between never reach below them. Should the loop leave those codes for the interrupt
// service, it first pushes what was left off where it would lie.
//
// Shapes: "M" is the marker vcBPushSpecial tkVar that opens a variable reference, "V"
// a plain variable, "c" a pushed constant, "op" one of the arithmetic codes but the
// divisions, integer division and MOD, "value" codes that change no variable (pushes,
// plain variables, the arithmetic kinds, the functions of numbers; for element stores
// also LEN of a plain string variable as rkLenOfText reads it and element reads as
// rkLoadElement reads them), "text" pushes, plain variables, LEN of a plain string
// variable, the arithmetic kinds (no function of numbers) and the string functions
// CHR$, STR$, HEX$, OCT$ and SPACE$.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "machine/runplan/RunOperands.h"

// What a kind is when it lies within an operand that a block computes on its own
// (TRunPlanner::OperandStep): the class says what it does there, whatever the kind's
// place in the table.
enum class TRunOperand : uint8_t {
    None,      // no operand: a block that meets it ends before it
    Constant,  // pushes a number constant (a block's constant operand)
    Value,     // pushes a value and changes no variable: a text, a plain variable, LEN
    Operator,  // a binary arithmetic operator: pops two numbers, pushes one (which ones a
               // block computes itself is KIVO_RUN_ARITHMETIC's list, RunCode.h)
};

// The block's span is recorded when it is planned.
constexpr uint8_t SPAN_OWN = 0;
constexpr int8_t OWN = -1;

// clang-format off
//    kind               width    operands                pops pushes left operand   codes it stands for
#define KIVO_RUN_KINDS(X) \
    X(rkGeneric,            1,      TCodeOperand,           OWN, OWN,   0,   None,     "any code, through its handler") \
    X(rkEnd,                1,      TCodeOperand,           0,   0,     0,   None,     "the entry past the last code: the run ends") \
    X(rkPushInt,            1,      TOwnWhole,              0,   1,     0,   Constant, "vcBPushInt c") \
    X(rkPushSingle,         1,      TOwnSingle,             0,   1,     0,   Constant, "vcBPushFloat c") \
    X(rkPushDouble,         1,      TOwnDouble,             0,   1,     0,   Constant, "vcBPushDouble c") \
    X(rkPushString,         1,      TOwnText,               0,   1,     0,   Value,    "vcBPushString literal") \
    X(rkPushVar,            1,      TOwnVar,                0,   1,     0,   None,     "vcBPushVar X") \
    X(rkPushSpecial,        1,      TOwnWhole,              0,   1,     0,   None,     "vcBPushSpecial kind") \
    X(rkLoadPlainVar,       2,      TOwnVar,                0,   1,     0,   Value,    "M, vcBLoadArray V: V's value") \
    X(rkPushVarRef,         2,      TOwnVar,                0,   2,     0,   None,     "M, vcBPushVar V: V's reference") \
    X(rkAssignArray,        1,      TCodeOperand,           OWN, OWN,   0,   None,     "vcBAssignArray") \
    X(rkLoadArray,          1,      TOwnVar,                OWN, OWN,   0,   None,     "vcBLoadArray X") \
    X(rkJump,               2,      TJumpOperands,          0,   0,     0,   None,     "vcBPushString label or vcBPushInt line, vcBJmp") \
    X(rkGotoLine,           2,      TGotoLineOperands,      0,   0,     0,   None,     "rkJump's codes, to a line's beginning: reads the interrupt " \
                                                                                     "word itself and goes on after it") \
    X(rkCall,               2,      TJumpOperands,          0,   1,     0,   None,     "vcBPushString label or vcBPushInt line, vcBCall: " \
                                                                                     "pushes the return position") \
    X(rkFJmp,               1,      TFalseJumpOperands,     2,   0,     0,   None,     "vcBFJmp: pops the condition and the label") \
    X(rkCmpForFJmp,         2,      TFalseJumpOperands,     4,   0,     0,   None,     "vcBCmpFor, vcBFJmp: label, variable, limit, step") \
    X(rkEqualIntFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBEqualInt, vcBFJmp: label and two operands") \
    X(rkNoteqIntFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBNoteqInt, vcBFJmp") \
    X(rkLtIntFJmp,          2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLtInt, vcBFJmp") \
    X(rkLeIntFJmp,          2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLeInt, vcBFJmp") \
    X(rkGtIntFJmp,          2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGtInt, vcBFJmp") \
    X(rkGeIntFJmp,          2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGeInt, vcBFJmp") \
    X(rkEqualSingleFJmp,    2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBEqualFloat, vcBFJmp") \
    X(rkNoteqSingleFJmp,    2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBNoteqFloat, vcBFJmp") \
    X(rkLtSingleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLtFloat, vcBFJmp") \
    X(rkLeSingleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLeFloat, vcBFJmp") \
    X(rkGtSingleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGtFloat, vcBFJmp") \
    X(rkGeSingleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGeFloat, vcBFJmp") \
    X(rkEqualDoubleFJmp,    2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBEqualDouble, vcBFJmp") \
    X(rkNoteqDoubleFJmp,    2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBNoteqDouble, vcBFJmp") \
    X(rkLtDoubleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLtDouble, vcBFJmp") \
    X(rkLeDoubleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBLeDouble, vcBFJmp") \
    X(rkGtDoubleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGtDouble, vcBFJmp") \
    X(rkGeDoubleFJmp,       2,      TFalseJumpOperands,     3,   0,     0,   None,     "vcBGeDouble, vcBFJmp") \
    X(rkAddInt,             1,      TCodeOperand,           2,   1,     0,   Operator, "vcBAddInt") \
    X(rkSubInt,             1,      TCodeOperand,           2,   1,     0,   Operator, "vcBSubInt") \
    X(rkMulInt,             1,      TCodeOperand,           2,   1,     0,   Operator, "vcBMulInt") \
    X(rkAddSingle,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBAddFloat") \
    X(rkSubSingle,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBSubFloat") \
    X(rkMulSingle,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBMulFloat") \
    X(rkDivSingle,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBDivFloat") \
    X(rkAddDouble,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBAddDouble") \
    X(rkSubDouble,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBSubDouble") \
    X(rkMulDouble,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBMulDouble") \
    X(rkDivDouble,          1,      TCodeOperand,           2,   1,     0,   Operator, "vcBDivDouble") \
    X(rkIdivInt,            1,      TCodeOperand,           2,   1,     0,   Operator, "vcBIdivInt, vcBIdivFloat or vcBIdivDouble") \
    X(rkModInt,             1,      TCodeOperand,           2,   1,     0,   Operator, "vcBModInt, vcBModFloat or vcBModDouble") \
    X(rkForStep,            SPAN_OWN,TLoopOperands,          0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, step, vcBAddFor, " \
                                                                                     "vcBAssignArray, then rkForTest's codes (RunPlanFor.cpp)") \
    X(rkForTest,            SPAN_OWN,TLoopOperands,          0,   0,     0,   None,     "vcBPushString exit, M, vcBLoadArray V, limit, step, " \
                                                                                     "vcBCmpFor, vcBFJmp") \
    X(rkNextStep,           2,      TNextStepOperands,      0,   0,     0,   None,     "vcBPushString label or vcBPushInt line, vcBJmp of a NEXT: " \
                                                                                     "the jump to rkForStep's codes, which it runs at once") \
    X(rkNextWhole,          2,      TNextWholeOperands,     0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant limit and " \
                                                                                     "whole step over a whole-number variable: steps and tests it") \
    X(rkNextSingle,         2,      TNextSingleOperands,    0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant limit and " \
                                                                                     "step exact in single precision over a single-precision " \
                                                                                     "variable: steps and tests it") \
    X(rkNextWholeBy,        2,      TNextWholeByOperands,   0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a whole constant step and " \
                                                                                     "a computed limit over a whole-number variable") \
    X(rkNextSingleBy,       2,      TNextSingleByOperands,  0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step exact in " \
                                                                                     "single precision and a computed limit over a " \
                                                                                     "single-precision variable") \
    X(rkNextDouble,         2,      TNextDoubleOperands,    0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant limit and " \
                                                                                     "step over a double-precision variable: steps and tests it") \
    X(rkNextDoubleBy,       2,      TNextDoubleByOperands,  0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step and a " \
                                                                                     "computed limit over a double-precision variable") \
    X(rkNextWholeTo,        2,      TNextWholeToOperands,   0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a whole constant step " \
                                                                                     "over a whole-number variable up to a whole-number variable") \
    X(rkNextSingleTo,       2,      TNextSingleToOperands,  0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step exact in " \
                                                                                     "single precision over a single-precision variable up to a " \
                                                                                     "single-precision variable") \
    X(rkNextDoubleTo,       2,      TNextDoubleToOperands,  0,   0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step over a " \
                                                                                     "double-precision variable up to a double-precision variable") \
    X(rkNextWholeDown,      2,      TNextWholeOperands,     0,   0,     0,   None,     "rkNextWhole's codes, of a loop down (a step below 0)") \
    X(rkNextSingleDown,     2,      TNextSingleOperands,    0,   0,     0,   None,     "rkNextSingle's codes, of a loop down") \
    X(rkNextWholeByDown,    2,      TNextWholeByOperands,   0,   0,     0,   None,     "rkNextWholeBy's codes, of a loop down") \
    X(rkNextSingleByDown,   2,      TNextSingleByOperands,  0,   0,     0,   None,     "rkNextSingleBy's codes, of a loop down") \
    X(rkNextDoubleDown,     2,      TNextDoubleOperands,    0,   0,     0,   None,     "rkNextDouble's codes, of a loop down") \
    X(rkNextDoubleByDown,   2,      TNextDoubleByOperands,  0,   0,     0,   None,     "rkNextDoubleBy's codes, of a loop down") \
    X(rkNextWholeToDown,    2,      TNextWholeToOperands,   0,   0,     0,   None,     "rkNextWholeTo's codes, of a loop down to the variable") \
    X(rkNextSingleToDown,   2,      TNextSingleToOperands,  0,   0,     0,   None,     "rkNextSingleTo's codes, of a loop down to the variable") \
    X(rkNextDoubleToDown,   2,      TNextDoubleToOperands,  0,   0,     0,   None,     "rkNextDoubleTo's codes, of a loop down to the variable") \
    X(rkNextWholeToPair,    2,      TNextWholeToPairOperands,0,  0,     0,   None,     "rkNextStep's codes, of a loop up with a whole constant step " \
                                                                                     "over a whole-number variable to the sum or difference of " \
                                                                                     "two other whole-number variables") \
    X(rkNextSingleToPair,   2,      TNextSingleToPairOperands,0, 0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step exact " \
                                                                                     "in single precision over a single-precision variable to " \
                                                                                     "the sum or difference of two other single-precision " \
                                                                                     "variables") \
    X(rkNextDoubleToPair,   2,      TNextDoubleToPairOperands,0, 0,     0,   None,     "rkNextStep's codes, of a loop up with a constant step over a " \
                                                                                     "double-precision variable to the sum or difference of two " \
                                                                                     "other double-precision variables") \
    X(rkNextWholeToPairDown,2,      TNextWholeToPairOperands,0,  0,     0,   None,     "rkNextWholeToPair's codes, of a loop down") \
    X(rkNextSingleToPairDown,2,     TNextSingleToPairOperands,0, 0,     0,   None,     "rkNextSingleToPair's codes, of a loop down") \
    X(rkNextDoubleToPairDown,2,     TNextDoubleToPairOperands,0, 0,     0,   None,     "rkNextDoubleToPair's codes, of a loop down") \
    X(rkNextWholeToOffset,  2,      TNextWholeToOffsetOperands,0,0,     0,   None,     "rkNextStep's codes, of a loop up with a whole constant step " \
                                                                                     "over a whole-number variable to a whole constant and another " \
                                                                                     "whole-number variable added or subtracted") \
    X(rkNextSingleToOffset, 2,      TNextSingleToOffsetOperands,0,0,    0,   None,     "rkNextStep's codes, of a loop up with a constant step exact " \
                                                                                     "in single precision over a single-precision variable to a " \
                                                                                     "constant and another single-precision variable added or " \
                                                                                     "subtracted") \
    X(rkNextDoubleToOffset, 2,      TNextDoubleToOffsetOperands,0,0,    0,   None,     "rkNextStep's codes, of a loop up with a constant step over a " \
                                                                                     "double-precision variable to a constant and another " \
                                                                                     "double-precision variable added or subtracted") \
    X(rkNextWholeToOffsetDown,2,    TNextWholeToOffsetOperands,0,0,     0,   None,     "rkNextWholeToOffset's codes, of a loop down") \
    X(rkNextSingleToOffsetDown,2,   TNextSingleToOffsetOperands,0,0,    0,   None,     "rkNextSingleToOffset's codes, of a loop down") \
    X(rkNextDoubleToOffsetDown,2,   TNextDoubleToOffsetOperands,0,0,    0,   None,     "rkNextDoubleToOffset's codes, of a loop down") \
    X(rkNextWholeIdle,      2,      TNextWholeOperands,     0,   0,     0,   None,     "rkNextWhole's codes, of a loop whose body has no codes") \
    X(rkNextSingleIdle,     2,      TNextSingleOperands,    0,   0,     0,   None,     "rkNextSingle's codes, of a loop whose body has no codes") \
    X(rkNextDoubleIdle,     2,      TNextDoubleOperands,    0,   0,     0,   None,     "rkNextDouble's codes, of a loop whose body has no codes") \
    X(rkNextWholeToIdle,    2,      TNextWholeToOperands,   0,   0,     0,   None,     "rkNextWholeTo's codes, of a loop whose body has no codes") \
    X(rkNextSingleToIdle,   2,      TNextSingleToOperands,  0,   0,     0,   None,     "rkNextSingleTo's codes, of a loop whose body has no codes") \
    X(rkNextDoubleToIdle,   2,      TNextDoubleToOperands,  0,   0,     0,   None,     "rkNextDoubleTo's codes, of a loop whose body has no codes") \
    X(rkNextWholeIdleDown,  2,      TNextWholeOperands,     0,   0,     0,   None,     "rkNextWholeIdle's codes, of a loop down") \
    X(rkNextSingleIdleDown, 2,      TNextSingleOperands,    0,   0,     0,   None,     "rkNextSingleIdle's codes, of a loop down") \
    X(rkNextDoubleIdleDown, 2,      TNextDoubleOperands,    0,   0,     0,   None,     "rkNextDoubleIdle's codes, of a loop down") \
    X(rkNextWholeToIdleDown,2,      TNextWholeToOperands,   0,   0,     0,   None,     "rkNextWholeToIdle's codes, of a loop down") \
    X(rkNextSingleToIdleDown,2,      TNextSingleToOperands,  0,   0,     0,   None,     "rkNextSingleToIdle's codes, of a loop down") \
    X(rkNextDoubleToIdleDown,2,      TNextDoubleToOperands,  0,   0,     0,   None,     "rkNextDoubleToIdle's codes, of a loop down") \
    X(rkEqualIntConstFJmp,  3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBEqualInt, vcBFJmp: label and left operand") \
    X(rkNoteqIntConstFJmp,  3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBNoteqInt, vcBFJmp") \
    X(rkLtIntConstFJmp,     3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBLtInt, vcBFJmp") \
    X(rkLeIntConstFJmp,     3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBLeInt, vcBFJmp") \
    X(rkGtIntConstFJmp,     3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBGtInt, vcBFJmp") \
    X(rkGeIntConstFJmp,     3,      TConstCompareOperands,  2,   0,     0,   None,     "vcBPushInt c, vcBGeInt, vcBFJmp") \
    X(rkEqualVarConstFJmp,  6,      TVarCompareOperands,    0,   0,     0,   None,     "vcBPushString label, M, vcBLoadArray V, vcBPushInt c, " \
                                                                                     "vcBEqualInt, vcBFJmp: V a plain whole-number variable") \
    X(rkNoteqVarConstFJmp,  6,      TVarCompareOperands,    0,   0,     0,   None,     "the same with vcBNoteqInt") \
    X(rkLtVarConstFJmp,     6,      TVarCompareOperands,    0,   0,     0,   None,     "the same with vcBLtInt") \
    X(rkLeVarConstFJmp,     6,      TVarCompareOperands,    0,   0,     0,   None,     "the same with vcBLeInt") \
    X(rkGtVarConstFJmp,     6,      TVarCompareOperands,    0,   0,     0,   None,     "the same with vcBGtInt") \
    X(rkGeVarConstFJmp,     6,      TVarCompareOperands,    0,   0,     0,   None,     "the same with vcBGeInt") \
    X(rkSkipVarRef,         2,      TNoOperands,            0,   0,     2,   None,     "M, vcBPushVar V of an assignment that rkStorePlain ends") \
    X(rkStorePlain,         1,      TVarOperands,           1,   0,     -2,  None,     "vcBAssignArray after M, vcBPushVar V, value") \
    X(rkReturn,             1,      TCodeOperand,           1,   0,     0,   None,     "vcBRet: pops the return position; one with a target " \
                                                                                     "line, or with entries above the return position, runs " \
                                                                                     "through its handler") \
    X(rkNumberFunction,     1,      TCodeOperand,           OWN, OWN,   0,   None,     "a function of numbers: ABS, ATN, CINT, CSNG, CDBL, COS, " \
                                                                                     "EXP, FIX, INT, LOG, SGN, SIN, TAN, ^ of doubles (the " \
                                                                                     "three below take RND, SQR and ^ of singles)") \
    X(rkRnd,                1,      TCodeOperand,           1,   1,     0,   None,     "vcRnd: draws in place when its argument is a whole number " \
                                                                                     "or a single above 0, else runs its handler") \
    X(rkSqrSingle,          1,      TCodeOperand,           1,   1,     0,   None,     "vcSqr: in place when its argument is a single not below 0, " \
                                                                                     "else runs its handler") \
    X(rkPowSingle,          1,      TCodeOperand,           2,   1,     0,   None,     "vcBPowFloat: a single squared in place when the power is " \
                                                                                     "2, else runs its handler") \
    X(rkReadTextLater,      2,      TVarOperands,           0,   0,     1,   None,     "M, vcBLoadArray V$, read by the rkStringFunc or " \
                                                                                     "rkStringFuncJoin below") \
    X(rkStringFunc,         1,      TNoOperands,            OWN, OWN,   -1,  None,     "vcLeftDl, vcRightDl, vcMidDlFunc, vcInstr or vcKinstr " \
                                                                                     "of that text") \
    X(rkStringFuncJoin,     2,      TNoOperands,            OWN, OWN,   -1,  None,     "vcLeftDl, vcRightDl or vcMidDlFunc of that text, " \
                                                                                     "vcBAddString") \
    X(rkCountedSpan,        SPAN_OWN,TCountedSpanOperands,   0,   1,     0,   None,     "M, vcBLoadArray V$, each count as M, vcBLoadArray N (N " \
                                                                                     "numeric) or vcBPushInt c, then vcLeftDl, vcRightDl or " \
                                                                                     "vcMidDlFunc: the counts read in place") \
    X(rkCountedSpanJoin,    SPAN_OWN,TCountedSpanOperands,   1,   1,     0,   None,     "rkCountedSpan's codes, vcBAddString: the part joined " \
                                                                                     "onto the text below") \
    X(rkStoreSpans,         SPAN_OWN,TStoreSpansOperands,    0,   0,     0,   None,     "M, vcBPushVar X$, rkCountedSpan's codes, rkCountedSpanJoin's " \
                                                                                     "(any number), vcBAssignArray: the parts written into X$") \
    X(rkCountedInstr,       SPAN_OWN,TCountedInstrOperands,  0,   1,     0,   None,     "M, vcBLoadArray N (N numeric) or vcBPushInt c, M, " \
                                                                                     "vcBLoadArray V$, vcBPushString literal, vcInstr or " \
                                                                                     "vcKinstr: pushes the position") \
    X(rkLenOfText,          3,      TVarOperands,           0,   1,     0,   Value,    "M, vcBLoadArray V$, vcLen: pushes the length") \
    X(rkInstrOfTexts,       5,      TTwoTextsOperands,      0,   1,     0,   None,     "M, vcBLoadArray X$, M, vcBLoadArray Y$, vcInstr or " \
                                                                                     "vcKinstr: pushes the position") \
    X(rkUpdatePlain,        7,      TUpdateOperands,        0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, c, op, vcBAssignArray") \
    X(rkCountWhole,         7,      TCountWholeOperands,    0,   0,     0,   None,     "rkUpdatePlain's codes, vcBPushInt c, vcBAddInt or vcBSubInt " \
                                                                                     "for a whole-number V: adds the signed step") \
    X(rkCountSingle,        7,      TCountSingleOperands,   0,   0,     0,   None,     "rkUpdatePlain's codes, a whole or single c, vcBAddFloat or " \
                                                                                     "vcBSubFloat for a single-precision V: adds the signed step") \
    X(rkUpdateByVar,        8,      TUpdateByVarOperands,   0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, M, vcBLoadArray W, " \
                                                                                     "vcBAdd/vcBSub (Int or Float), vcBAssignArray") \
    X(rkAppendPlain,        7,      TAppendOperands,        0,   0,     0,   None,     "M, vcBPushVar V$, M, vcBLoadArray V$, vcBPushString " \
                                                                                     "literal, vcBAddString, vcBAssignArray") \
    X(rkJoinPlain,          8,      TJoinOperands,          0,   0,     0,   None,     "M, vcBPushVar X$, M, vcBLoadArray A$, M, vcBLoadArray B$, " \
                                                                                     "vcBAddString, vcBAssignArray") \
    X(rkAppendLater,        4,      TVarOperands,           0,   0,     3,   None,     "M, vcBPushVar V$, M, vcBLoadArray V$ before text, then " \
                                                                                     "rkAppendStore or rkAppendChr: reference and value") \
    X(rkAppendStore,        2,      TNoOperands,            1,   0,     -3,  None,     "vcBAddString, vcBAssignArray that end rkAppendLater's: " \
                                                                                     "pops the text") \
    X(rkAppendChr,          3,      TNoOperands,            1,   0,     -3,  None,     "vcChrDl as the last code of that text, then " \
                                                                                     "rkAppendStore's codes: pops the character code") \
    X(rkLoadElement,        SPAN_OWN,TElementOperands,       0,   1,     0,   None,     "M, M, vcBLoadArray J, [c, op,] vcBLoadArray A (J numeric): " \
                                                                                     "pushes the element's value") \
    X(rkStoreElementRef,    SPAN_OWN,TElementOperands,       0,   0,     3,   None,     "M, M, vcBLoadArray J, [vcBPushInt n, op,] vcBPushVar A " \
                                                                                     "before value, then rkStoreElement: A's reference") \
    X(rkStoreElement,       1,      TNoOperands,            1,   0,     -3,  None,     "vcBAssignArray that ends rkStoreElementRef's: pops the value") \
    X(rkStoreConstElement,  2,      TWholeOperands,         0,   0,     -3,  None,     "vcBPushInt c, vcBAssignArray that end rkStoreElementRef's: " \
                                                                                     "stores c, never pushed") \
    X(rkCopyElement,        SPAN_OWN,TElementCopyOperands,   0,   0,     0,   None,     "M, vcBPushVar V, rkLoadElement's codes, vcBAssignArray " \
                                                                                     "(V = A(J [op c])): copies the element into V") \
    X(rkStoreVarElement,    SPAN_OWN,TElementCopyOperands,   0,   0,     0,   None,     "rkStoreElementRef's codes, M, vcBLoadArray V, vcBAssignArray " \
                                                                                     "(A(J [op n]) = V): copies V into the element") \
    X(rkMoveElement,        SPAN_OWN,TElementMoveOperands,   0,   0,     0,   None,     "rkStoreElementRef's codes, rkLoadElement's codes, " \
                                                                                     "vcBAssignArray (A(J + m) = B(J + n), whole offsets): " \
                                                                                     "copies the element") \
    X(rkElementsCompareFJmp,SPAN_OWN,TElementsCompareOperands,0, 0,     0,   None,     "vcBPushString label, rkLoadElement's codes twice (one " \
                                                                                     "array, one subscript, whole offsets), a comparison of " \
                                                                                     "their type, vcBFJmp") \
    X(rkElementConstCompareFJmp,SPAN_OWN,TElementConstCompareOperands,0,0,0,None,  "vcBPushString label, rkLoadElement's codes (a whole " \
                                                                                     "offset), then an rkEqualIntConstFJmp-like block's codes") \
    X(rkStoreConstIntoElement,SPAN_OWN,TConstIntoElementOperands,0,0,   0,   None,     "rkStoreElementRef's codes, vcBPushInt c, vcBAssignArray " \
                                                                                     "(A(J + n) = c, n whole): stores c, never pushed") \
    X(rkResume,             1,      TResumeOperands,        0,   0,     0,   None,     "none: the end of a block's codes laid out away from " \
                                                                                     "the line, which goes on at the code after them")
// clang-format on

enum TRunKind : uint8_t {
#define KIVO_RUN_KIND_ENUM(kind, ...) kind,
    KIVO_RUN_KINDS(KIVO_RUN_KIND_ENUM)
#undef KIVO_RUN_KIND_ENUM
};

struct TRunKindRow {
    const char* name;
    uint8_t width;
    uint8_t data;  // the data entries its operands take after its run code
    int8_t pops;
    int8_t pushes;
    int8_t left;
    TRunOperand operand;
    const char* shape;
};

inline constexpr TRunKindRow RUN_KIND_ROWS[] = {
#define KIVO_RUN_KIND_ROW(kind, width, operands, pops, pushes, left, operand, shape)                                   \
    {#kind, width, data_entries_for<operands>(), pops, pushes, left, TRunOperand::operand, shape},
    KIVO_RUN_KINDS(KIVO_RUN_KIND_ROW)
#undef KIVO_RUN_KIND_ROW
};

// Whether a kind is a NEXT that steps its loop itself (a constant step, stored in the
// counter and tested): its operands name the counter, the step and the loop's exit.
template <typename Operands>
inline constexpr bool STEPS_ITS_LOOP = requires(const Operands& o)
{
    o.var;
    o.step;
    o.exit;
};
inline constexpr bool NEXT_STEPS_ITS_LOOP[] = {
#define KIVO_RUN_KIND_STEPS(kind, width, operands, ...) STEPS_ITS_LOOP<operands>,
    KIVO_RUN_KINDS(KIVO_RUN_KIND_STEPS)
#undef KIVO_RUN_KIND_STEPS
};

// The NEXT kinds that step their loop come in pairs, one for a loop up (a step not below
// 0) and one for the same loop down, so that a pass tests its counter in its own
// direction without asking which it is. One row a pair.
// clang-format off
//    up                    down
#define KIVO_NEXT_DIRECTIONS(X) \
    X(rkNextWhole,          rkNextWholeDown)      \
    X(rkNextSingle,         rkNextSingleDown)     \
    X(rkNextWholeBy,        rkNextWholeByDown)    \
    X(rkNextSingleBy,       rkNextSingleByDown)   \
    X(rkNextDouble,         rkNextDoubleDown)     \
    X(rkNextDoubleBy,       rkNextDoubleByDown)   \
    X(rkNextWholeTo,        rkNextWholeToDown)    \
    X(rkNextSingleTo,       rkNextSingleToDown)   \
    X(rkNextDoubleTo,       rkNextDoubleToDown)   \
    X(rkNextWholeToPair,    rkNextWholeToPairDown) \
    X(rkNextSingleToPair,   rkNextSingleToPairDown) \
    X(rkNextDoubleToPair,   rkNextDoubleToPairDown) \
    X(rkNextWholeToOffset,  rkNextWholeToOffsetDown) \
    X(rkNextSingleToOffset, rkNextSingleToOffsetDown) \
    X(rkNextDoubleToOffset, rkNextDoubleToOffsetDown) \
    X(rkNextWholeIdle,      rkNextWholeIdleDown) \
    X(rkNextSingleIdle,     rkNextSingleIdleDown) \
    X(rkNextDoubleIdle,     rkNextDoubleIdleDown) \
    X(rkNextWholeToIdle,    rkNextWholeToIdleDown) \
    X(rkNextSingleToIdle,   rkNextSingleToIdleDown) \
    X(rkNextDoubleToIdle,   rkNextDoubleToIdleDown)
// clang-format on

struct TNextDirections {
    TRunKind up;
    TRunKind down;
};
inline constexpr TNextDirections NEXT_DIRECTIONS[] = {
#define KIVO_NEXT_DIRECTION_ROW(up, down) {up, down},
    KIVO_NEXT_DIRECTIONS(KIVO_NEXT_DIRECTION_ROW)
#undef KIVO_NEXT_DIRECTION_ROW
};

// Whether `kind` is the NEXT of a loop down.
constexpr bool next_counts_down(TRunKind kind)
{
    return std::any_of(std::begin(NEXT_DIRECTIONS), std::end(NEXT_DIRECTIONS),
                       [kind](const TNextDirections& pair) { return pair.down == kind; });
}

// The kind of `up`'s pair for a loop in the given direction.
constexpr TRunKind next_kind_for(TRunKind up, bool upward)
{
    for (const TNextDirections& pair : NEXT_DIRECTIONS)
        if (pair.up == up) return upward ? pair.up : pair.down;
    return up;
}

// Every NEXT that steps its loop lies in one pair, once, and no other kind lies in any.
static_assert([] {
    for (size_t kind = 0; kind < std::size(NEXT_STEPS_ITS_LOOP); ++kind) {
        size_t found = 0;
        for (const TNextDirections& pair : NEXT_DIRECTIONS)
            found += (pair.up == kind ? 1 : 0) + (pair.down == kind ? 1 : 0);
        if (found != (NEXT_STEPS_ITS_LOOP[kind] ? 1u : 0u)) return false;
    }
    return true;
}());

// The operands struct of each kind.
template <TRunKind kind>
struct TRunOperandsOf;
#define KIVO_RUN_KIND_OPERANDS(kind, width, operands, ...)                                                             \
    template <>                                                                                                        \
    struct TRunOperandsOf<kind> {                                                                                      \
        using type = operands;                                                                                         \
    };
KIVO_RUN_KINDS(KIVO_RUN_KIND_OPERANDS)
#undef KIVO_RUN_KIND_OPERANDS
template <TRunKind kind>
using TOperandsOf = typename TRunOperandsOf<kind>::type;

// What a run code's two bytes of its own (RunCode.h) mean for each kind that uses them:
// the type of its op and of its flag, one row a kind. A kind without a row has neither;
// run_op<kind> and run_flag<kind> read them as the row's types, so that a kind cannot be
// read as holding another kind's meaning, and set_op and set_flag write them so.
// TRunArith as J's type is AddInt for a whole-number J, AddSingle for a single.
// clang-format off
//    kind                        op: what it is                flag: what it is
#define KIVO_RUN_HEADERS(X) \
    X(rkReturn,                   TNoHeader,                    bool)          /* no target line */ \
    X(rkUpdatePlain,              TRunArith,                    TRunNumber)    /* operator, constant's type */ \
    X(rkUpdateByVar,              TRunArith,                    TNoHeader)     /* operator */ \
    X(rkAppendPlain,              TNoHeader,                    bool)          /* the literal is all ASCII */ \
    X(rkInstrOfTexts,             TNoHeader,                    bool)          /* KINSTR */ \
    X(rkCountedInstr,             TNoHeader,                    bool)          /* KINSTR */ \
    X(rkCountedSpan,              TNoHeader,                    TCountedSpan)  /* which function */ \
    X(rkCountedSpanJoin,          TNoHeader,                    TCountedSpan)  \
    X(rkLoadElement,              TRunArith,                    TRunNumber)    /* operator, constant's type */ \
    X(rkStoreElementRef,          TRunArith,                    TRunNumber)    \
    X(rkCopyElement,              TRunArith,                    TRunNumber)    \
    X(rkStoreVarElement,          TRunArith,                    TRunNumber)    \
    X(rkElementsCompareFJmp,      TRunArith,                    TRunNumber)    /* J's type, the elements' type */ \
    X(rkElementConstCompareFJmp,  TRunArith,                    TNoHeader)     /* J's type */ \
    X(rkStoreConstIntoElement,    TRunArith,                    TNoHeader)     /* J's type */ \
    X(rkMoveElement,              TRunArith,                    TNoHeader)     /* J's type */
// clang-format on

// What a kind without a meaning for its op or flag has there.
struct TNoHeader {};

template <TRunKind kind>
struct TRunHeaderOf {
    using Op = TNoHeader;
    using Flag = TNoHeader;
};
#define KIVO_RUN_HEADER(kind, op, flag)                                                                                \
    template <>                                                                                                        \
    struct TRunHeaderOf<kind> {                                                                                        \
        using Op = op;                                                                                                 \
        using Flag = flag;                                                                                             \
    };
KIVO_RUN_HEADERS(KIVO_RUN_HEADER)
#undef KIVO_RUN_HEADER

namespace run_header {

template <typename T>
[[gnu::always_inline]] inline T from_byte(uint8_t byte)
{
    static_assert(!std::is_same_v<T, TNoHeader>, "this kind gives no meaning to that byte: KIVO_RUN_HEADERS");
    if constexpr (std::is_same_v<T, bool>)
        return byte != 0;
    else
        return static_cast<T>(byte);
}
template <typename T>
uint8_t to_byte(T value)
{
    static_assert(!std::is_same_v<T, TNoHeader>, "this kind gives no meaning to that byte: KIVO_RUN_HEADERS");
    return static_cast<uint8_t>(value);
}

}  // namespace run_header

template <TRunKind kind>
[[gnu::always_inline]] inline auto run_op(const TRunCode& code)
{
    return run_header::from_byte<typename TRunHeaderOf<kind>::Op>(code.rawOp);
}
template <TRunKind kind>
[[gnu::always_inline]] inline auto run_flag(const TRunCode& code)
{
    return run_header::from_byte<typename TRunHeaderOf<kind>::Flag>(code.rawFlag);
}
template <TRunKind kind>
void set_op(TRunCode& code, std::type_identity_t<typename TRunHeaderOf<kind>::Op> op)
{
    code.rawOp = run_header::to_byte(op);
}
template <TRunKind kind>
void set_flag(TRunCode& code, std::type_identity_t<typename TRunHeaderOf<kind>::Flag> flag)
{
    code.rawFlag = run_header::to_byte(flag);
}

// The kinds whose bodies read their constant as a whole number without asking their
// flag, the constant's type: the planner gives them a whole constant or none. A plan
// that gives one another type is refused before it runs (misheld_constant, RunPlanner.h),
// so that a slip in the planner fails at once instead of a single's or a double's bytes being read
// as a whole number. A body reads so only through unflagged_whole<kind>, which does not
// build for a kind missing here.
inline constexpr TRunKind WHOLE_CONSTANT_KINDS[] = {rkStoreElementRef, rkStoreVarElement};
constexpr bool reads_whole_constant(TRunKind kind)
{
    return std::find(std::begin(WHOLE_CONSTANT_KINDS), std::end(WHOLE_CONSTANT_KINDS), kind) !=
           std::end(WHOLE_CONSTANT_KINDS);
}
template <auto kind>
struct TUnflaggedWhole {
    static_assert(reads_whole_constant(kind),
                  "a body that reads its constant as a whole number without its flag: list its kind in "
                  "WHOLE_CONSTANT_KINDS, so that the plan is checked to give it none other");
    [[gnu::always_inline]] static int32_t Read(TRunConstant::TInPlace constant) { return constant.mWord->l; }
};
template <TRunKind kind>
[[gnu::always_inline]] inline int32_t unflagged_whole(TRunConstant::TInPlace constant)
{
    return TUnflaggedWhole<kind>::Read(constant);
}
// Their flag is the constant's type.
template <size_t... i>
constexpr bool flags_are_constant_types(std::index_sequence<i...>)
{
    return (std::is_same_v<typename TRunHeaderOf<WHOLE_CONSTANT_KINDS[i]>::Flag, TRunNumber> && ...);
}
static_assert(flags_are_constant_types(std::make_index_sequence<std::size(WHOLE_CONSTANT_KINDS)>()));
// Whether a planned run code holds what its body reads: false for a kind of
// WHOLE_CONSTANT_KINDS whose flag names a constant that is not a whole number.
inline bool holds_whole_constant(const TRunCode& code)
{
    if (!reads_whole_constant(static_cast<TRunKind>(code.kind))) return true;
    const auto type = run_header::from_byte<TRunNumber>(code.rawFlag);
    return type == TRunNumber::None || type == TRunNumber::Int;
}

// The codes a kind of fixed width spans: a constant wherever it is read.
template <TRunKind kind>
requires(RUN_KIND_ROWS[kind].width != SPAN_OWN) inline constexpr size_t WIDTH_OF = RUN_KIND_ROWS[kind].width;
// The data entries after a kind's run code.
template <TRunKind kind>
inline constexpr size_t DATA_OF = RUN_KIND_ROWS[kind].data;

// A kind's operands, read from its run code and the entries after it.
template <TRunKind kind>
TOperandsOf<kind> operands_of(const TRunCode* code)
{
    return read_operands<TOperandsOf<kind>>(code);
}

// Calls `f` with std::type_identity of the operands struct of `kind`.
template <typename F>
void with_operands_type(uint8_t kind, F&& f)
{
    switch (kind) {
#define KIVO_RUN_KIND_TYPE(name, width, operands, ...)                                                                 \
    case name: f(std::type_identity<operands>{}); return;
        KIVO_RUN_KINDS(KIVO_RUN_KIND_TYPE)
#undef KIVO_RUN_KIND_TYPE
    default: return;
    }
}

// Visits the operands of the run code `code`, as the struct of its kind's row, and
// writes them back as `visit` left them.
template <typename F>
void visit_operands(TRunCode* code, F&& visit)
{
    with_operands_type(code->kind, [&](auto type) {
        auto held = read_operands<typename decltype(type)::type>(code);
        visit(held);
        write_operands(code, held);
    });
}

// The bytes the largest operands struct takes, from the run code's operand word on.
constexpr size_t largest_run_operands()
{
    size_t largest = 0;
#define KIVO_RUN_KIND_SIZE(name, width, operands, ...)                                                                 \
    largest = std::max(largest, std::is_empty_v<operands> ? size_t{0} : sizeof(operands));
    KIVO_RUN_KINDS(KIVO_RUN_KIND_SIZE)
#undef KIVO_RUN_KIND_SIZE
    return largest;
}
