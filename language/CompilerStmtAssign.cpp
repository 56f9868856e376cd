// LET, DIM, SWAP and the MID$ statement: the statements that store into
// variables. A variable to be written travels as a reference: the reference
// marker, its subscripts, then vcBPushVar.

#include <cctype>

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"
#include "language/MidCode.h"

using namespace compiler_stmt;

// LET leads into the assignment of the expression compiler. Tokens that form
// no assignment are refused as they are without LET: their value would stay
// on the machine's stack for good.
TToken TCompiler::GenProcLet(const TToken& /*keyword*/)
{
    const TToken first = CheckNotMultiExprEnd(Token());
    const int32_t start = NextCodeIndex();
    TTokenKind type;
    const TToken token = GenExpr(first, true, &type);
    if (NextCodeIndex() == start || MidCode->Codes.back().Cmd != vcBAssignArray) RaiseCompileError(CE_SYNTAX_ERR);
    return token;
}

// DIM v(bounds) [, ...]: the references with their bounds, then the count.
TToken TCompiler::GenProcDim(const TToken& /*keyword*/)
{
    return GenVariableListStatement(*this, vcDim);
}

// ERASE a [, ...] (old listings): the arrays' references, without subscripts, then
// their count. A name with subscripts is a syntax error, as in the family.
TToken TCompiler::GenProcOldErase(const TToken& /*keyword*/)
{
    TToken token = Token();
    int32_t count = 0;
    for (;;) {
        if (token.kind != tkVar) RaiseCompileError(CE_SYNTAX_ERR);
        AddVarRefMarker();
        AddCode(vcBPushVar, FindVarInfo(token.text));
        ++count;
        token = Token();
        if (token.kind != tkComma) break;
        token = Token();
    }
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcErase, count);
    return token;
}

// SWAP a, b: two references; the machine compares their types.
TToken TCompiler::GenProcSwap(const TToken& /*keyword*/)
{
    TToken token = CheckNotMultiExprEnd(Token());
    int32_t count;
    GenMultiVar(&token, &count);
    if (count != 2) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcSwap);
    return token;
}

bool TCompiler::SameSourceText(int64_t from, int64_t to, int64_t otherFrom, int64_t otherTo) const
{
    auto next = [this](int64_t& at, int64_t end) {
        while (at < end && (SrcText[at] == ' ' || SrcText[at] == '\t')) ++at;
        return at < end ? std::toupper(static_cast<unsigned char>(SrcText[at++])) : -1;
    };
    for (;;) {
        const int c = next(from, to);
        if (c != next(otherFrom, otherTo)) return false;
        if (c < 0) return true;
    }
}

// MID$(v$, start [, length]) = text. On the stack, from the bottom: the
// reference of v$, start, length when the flag is set, the new text.
TToken TCompiler::GenProcMidDl(const TToken& /*keyword*/)
{
    TToken token = CheckLpar(Token());
    const int64_t targetStart = mTokenStart;
    bool lvalue = true;
    bool keepType = false;
    TTokenKind targetType = tkUntyped;
    GenVar(&token, &lvalue, &keepType, true, true, &targetType);
    if (targetType != tkString) RaiseCompileError(CE_TYPE_MISMATCH_ARG);
    const int64_t targetEnd = mTokenStart;
    token = CheckComma(token);

    int32_t count;
    token = GenCountedValues(*this, token, 1, 2, &count);
    token = CheckEqual(CheckRpar(token));

    TTokenKind valueType;
    const int64_t valueStart = mTokenStart;
    token = GenExpr(token, false, &valueType);
    if (valueType != tkString) RaiseCompileError(CE_TYPE_MISMATCH_ASSIGN);
    // The family writes the new text over the variable's bytes one by one: when the
    // new text is the variable itself, bytes written are read again further on.
    const bool own = mOldListings && SameSourceText(targetStart, targetEnd, valueStart, mTokenStart);
    AddCode(own ? vcMidDlOwnProc : vcMidDlProc, count == 2);
    return CheckNoFurtherValue(*this, token);
}
