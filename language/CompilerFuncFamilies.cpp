// Built-in function calls: the families of generators that most functions
// share, and the one-line generators that call them. A call compiles to the
// codes of its arguments in the written order, then the function's code; no
// conversion is emitted, only the arguments' value types are checked.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"

// A function of one number: its argument's codes and `code`, the argument's type in
// `argType`.
TToken TCompiler::GenFuncOfNumber(TVMCodeCmd code, TTokenKind* argType)
{
    // CheckLpar takes the token after the keyword and demands "(", and CheckNotRpar refuses "()"
    // before GenExpr compiles the single argument, which reports its value type through argType.
    TToken token = CheckLpar(Token());
    CheckNotRpar(token);
    token = GenExpr(token, false, argType);
    token = CheckRpar(token);
    AddCode(code);
    // The type is checked only after the argument and the function code have been added, so a
    // string argument still reaches AddCode before the mismatch error is raised.
    if (*argType == tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    return token;
}

TToken TCompiler::GenFuncMath(const TToken& /*keyword*/, TVMCodeCmd code, TTokenKind* type)
{
    TTokenKind argType;
    // The result follows from the argument's type: an integer or single argument gives tkSingle,
    // and only a tkDouble argument keeps tkDouble, so ABS of an integer is typed single.
    const TToken token = GenFuncOfNumber(code, &argType);
    // The result follows the argument's precision, but never below single.
    *type = argType == tkDouble ? tkDouble : tkSingle;
    return token;
}

// FIX and INT: a whole number; under the old-listings setting the argument's own type,
// as the PC-98 gives it.
TToken TCompiler::GenFuncWholePart(const TToken& keyword, TVMCodeCmd code, TTokenKind* type)
{
    // Without the setting, FIX and INT take a tkInt operand and give tkInt. Under it,
    // GenFuncOfNumber passes the argument's own type through, so INT of a double stays double, and
    // a string argument is still refused.
    if (!mOldListings) return GenFuncSpecifyArgAndRet(keyword, code, tkInt, tkInt, type);
    return GenFuncOfNumber(code, type);
}

// Functions of exactly one operand whose result type is fixed: the operand's codes come first,
// then `code`, and *type is retRype as given, whatever the argument compiled to.
TToken TCompiler::GenFuncSpecifyArgAndRet(const TToken& keyword, TVMCodeCmd code, TTokenKind argType,
                                          TTokenKind retType, TTokenKind* type)
{
    // In each pattern entry the flag marks whether the operand may be left out. The single operand
    // here is required, and argType is the kind GenFuncDealToken checks it against.
    TOperandSpec pattern{{argType, false}};
    std::vector<TToken> tokens;
    // Minimum and maximum counts of 1 and 1 let GenFuncDealToken accept exactly one operand. The
    // tokens vector is filled but not read afterwards.
    const TToken token = GenFuncDealToken(keyword, 1, 1, &pattern, &tokens);
    *type = retType;
    AddCode(code);
    return token;
}

// Functions written without any parentheses, such as CSRLIN or INKEY$.
TToken TCompiler::GenFuncNoArgSpecifyRet(const TToken& /*keyword*/, TVMCodeCmd code, TTokenKind retType,
                                         TTokenKind* type)
{
    // CheckNotLpar refuses a "(" right after the keyword, so CSRLIN() is an error and not an empty
    // call.
    const TToken token = CheckNotLpar(Token());
    *type = retType;
    AddCode(code);
    return token;
}

// INSTR and KINSTR: [start,] searched string, string to find.
TToken TCompiler::GenFuncInstrFamily(const TToken& keyword, TVMCodeCmd code, TTokenKind* type)
{
    // Only the leading start position is optional, and tokens collects the operands actually
    // written, so its size shows whether a start was given.
    TOperandSpec pattern{{tkInt, true}, {tkString, false}, {tkString, false}};
    std::vector<TToken> tokens;
    const TToken token = GenFuncDealToken(keyword, 2, 3, &pattern, &tokens);
    *type = tkInt;
    // The second AddCode argument is true only when three operands were written: INSTR(A$,B$)
    // gives false, and INSTR(5,A$,B$) gives true.
    AddCode(code, tokens.size() == 3);
    return token;
}

// MID$ and KMID$: string, start [, length].
TToken TCompiler::GenFuncMidDlFamily(const TToken& keyword, TVMCodeCmd code, TTokenKind* type)
{
    // The length is the optional trailing operand, and between two and three operands are
    // accepted.
    TOperandSpec pattern{{tkString, false}, {tkInt, false}, {tkInt, true}};
    std::vector<TToken> tokens;
    const TToken token = GenFuncDealToken(keyword, 2, 3, &pattern, &tokens);
    *type = tkString;
    // The flag tells the machine whether a length was pushed: MID$(A$,2) gives false, and
    // MID$(A$,2,3) gives true.
    AddCode(code, tokens.size() == 3);
    return token;
}

// clang-format off
// One row a function: keyword's generator -> family, code emitted, argument and result types.
TToken TCompiler::GenFuncAbs(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcAbs, t); }
// Each row only picks a family and passes the code and types. Changing a function's argument or
// result kind is therefore done here, not in the families.
TToken TCompiler::GenFuncAkcnvDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcAkcnvDl, tkString, tkString, t); }
TToken TCompiler::GenFuncAsc(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcAsc, tkString, tkInt, t); }
TToken TCompiler::GenFuncAtn(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcAtn, t); }
// CDBL, CSNG and CINT all name tkInt as the operand kind and differ only in the result kind they
// report.
TToken TCompiler::GenFuncCdbl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcCdbl, tkInt, tkDouble, t); }
TToken TCompiler::GenFuncChrDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcChrDl, tkInt, tkString, t); }
TToken TCompiler::GenFuncCint(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcCint, tkInt, tkInt, t); }
TToken TCompiler::GenFuncCos(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcCos, t); }
TToken TCompiler::GenFuncCsng(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcCsng, tkInt, tkSingle, t); }
// CSRLIN, DATE$, INKEY$, TIME$ and the X-prefixed rows take no argument list at all.
TToken TCompiler::GenFuncCsrlin(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcCsrlin, tkInt, t); }
TToken TCompiler::GenFuncDateDl(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcDateDl, tkString, t); }
TToken TCompiler::GenFuncEof(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcEof, tkInt, tkInt, t); }
TToken TCompiler::GenFuncExp(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcExp, t); }
// FIX and INT go through GenFuncWholePart, so their result type depends on mOldListings at compile
// time.
TToken TCompiler::GenFuncFix(const TToken& k, TTokenKind* t) { return GenFuncWholePart(k, vcFix, t); }
TToken TCompiler::GenFuncHexDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcHexDl, tkInt, tkString, t); }
TToken TCompiler::GenFuncInkeyDl(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcInkeyDl, tkString, t); }
TToken TCompiler::GenFuncInp(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcInp, tkInt, tkInt, t); }
// INSTR and KINSTR share one family and differ only in the code emitted after the operands.
TToken TCompiler::GenFuncInstr(const TToken& k, TTokenKind* t) { return GenFuncInstrFamily(k, vcInstr, t); }
TToken TCompiler::GenFuncInt(const TToken& k, TTokenKind* t) { return GenFuncWholePart(k, vcInt, t); }
TToken TCompiler::GenFuncJisDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcJisDl, tkString, tkString, t); }
TToken TCompiler::GenFuncKacnvDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcKacnvDl, tkString, tkString, t); }
TToken TCompiler::GenFuncKinstr(const TToken& k, TTokenKind* t) { return GenFuncInstrFamily(k, vcKinstr, t); }
TToken TCompiler::GenFuncXKivoversionDl(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcXKivoversionDl, tkString, t); }
TToken TCompiler::GenFuncKmidDl(const TToken& k, TTokenKind* t) { return GenFuncMidDlFamily(k, vcKmidDl, t); }
TToken TCompiler::GenFuncKnjDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcKnjDl, tkString, tkString, t); }
TToken TCompiler::GenFuncLen(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcLen, tkString, tkInt, t); }
TToken TCompiler::GenFuncLog(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcLog, t); }
// The function form of MID$ emits vcMidDlFunc, a code distinct from the keyword's name.
TToken TCompiler::GenFuncMidDl(const TToken& k, TTokenKind* t) { return GenFuncMidDlFamily(k, vcMidDlFunc, t); }
TToken TCompiler::GenFuncOctDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcOctDl, tkInt, tkString, t); }
TToken TCompiler::GenFuncPos(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcPos, tkInt, tkInt, t); }
// SGN is declared as an integer-to-integer function, not a member of the math family, so its
// result is always tkInt.
TToken TCompiler::GenFuncSgn(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcSgn, tkInt, tkInt, t); }
TToken TCompiler::GenFuncSin(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcSin, t); }
TToken TCompiler::GenFuncSpaceDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcSpaceDl, tkInt, tkString, t); }
// SPC and TAB are typed as functions returning a string from an integer operand.
TToken TCompiler::GenFuncSpc(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcSpc, tkInt, tkString, t); }
TToken TCompiler::GenFuncSqr(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcSqr, t); }
TToken TCompiler::GenFuncStrDl(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcStrDl, tkInt, tkString, t); }
TToken TCompiler::GenFuncXSystemtime(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcXSystemtime, tkInt, t); }
TToken TCompiler::GenFuncTab(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcTab, tkInt, tkString, t); }
TToken TCompiler::GenFuncTan(const TToken& k, TTokenKind* t) { return GenFuncMath(k, vcTan, t); }
TToken TCompiler::GenFuncTimeDl(const TToken& k, TTokenKind* t) { return GenFuncNoArgSpecifyRet(k, vcTimeDl, tkString, t); }
// VAL takes a string and is typed tkDouble, the only string-to-number conversion here that reports
// double.
TToken TCompiler::GenFuncVal(const TToken& k, TTokenKind* t) { return GenFuncSpecifyArgAndRet(k, vcVal, tkString, tkDouble, t); }
// clang-format on
