// Error trapping: ON ERROR GOTO, RESUME, ERROR and the functions ERR and ERL. They
// work under the old-listings setting; without it they are accepted and do nothing
// (ERR and ERL give 0), and the note before the run names them.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtSupport.h"

using namespace compiler_stmt;

// ON ERROR GOTO target: `first` is the ERROR token. GOTO 0 ends trapping; the machine
// tells it from a line by its value.
TToken TCompiler::GenProcOnError(const TToken& first)
{
    if (!mOldListings) {
        NoteIgnoredJumpOperand("GOTO");
        NoteIdle(TIdleForm::OnEvent, vcError);
        return SkipMultiExpr(first);
    }
    const TToken word = Token();
    if (word.kind == tkString || KeywordCode(word.text) != vcGoto) RaiseCompileError(CE_SYNTAX_ERR);
    mJumpKeyword = word.text;
    const TToken token = GenJumpTarget(CheckNotMultiExprEnd(Token()));
    AddCode(vcOnErrorGoto);
    return token;
}

// RESUME, RESUME 0, RESUME NEXT, RESUME target.
TToken TCompiler::GenProcResume(const TToken& /*keyword*/)
{
    if (!mOldListings) {
        NoteIgnoredJumpOperand("RESUME");
        return SkipIgnoredStatement(TIdleForm::Statement, vcResume);
    }
    TToken token = Token();
    if (IsMultiExprEndToken(token)) {
        AddCode(vcResume, int32_t{0});
        return token;
    }
    if (token.kind == tkNext) {
        AddCode(vcResume, int32_t{1});
        return Token();
    }
    token = GenJumpTarget(token);
    AddCode(vcResume, int32_t{2});
    return token;
}

// ERROR n: raises error n.
TToken TCompiler::GenProcError(const TToken& keyword)
{
    if (!mOldListings) return SkipIgnoredStatement(TIdleForm::Statement, vcError);
    std::vector<TToken> tokens;
    const TToken rest = GenProcDealToken(keyword, 1, 1, {{tkInt, false}}, &tokens);
    AddCode(vcError);
    return rest;
}

// ERL and ERR take no argument list at all: a "(" after them is left to the
// expression.
TToken TCompiler::GenFuncErl(const TToken& /*keyword*/, TTokenKind* type)
{
    const TToken token = Token();
    if (mOldListings) {
        AddCode(vcErl);
    } else {
        NoteIdle(TIdleForm::Function, vcErl);
        AddCode(vcBPushInt, int32_t{0});
    }
    *type = tkInt;
    return token;
}

TToken TCompiler::GenFuncErr(const TToken& /*keyword*/, TTokenKind* type)
{
    const TToken token = Token();
    if (mOldListings) {
        AddCode(vcErr);
    } else {
        NoteIdle(TIdleForm::Function, vcErr);
        AddCode(vcBPushInt, int32_t{0});
    }
    *type = tkInt;
    return token;
}
