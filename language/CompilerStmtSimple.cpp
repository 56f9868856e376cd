// Statements with one numeric operand (BEEP, RANDOMIZE, SLEEP), BASE, which
// cannot begin a statement, and the statements that the dialect has but that
// do nothing here: they are accepted with any operands and compile to nothing.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/IdleStatements.h"

#include <string_view>

// Passes over an ignored statement's operands, from the token after the keyword,
// up to the statement's end, and notes the statement for the note before the run. AS
// is an operand word here (NAME "A" AS "B", FIELD #1, 20 AS A$); parentheses must
// balance: a "(" left open is CE_NO_RPAR, and a ")" without its "(" ends the skip and
// is left to the line compiler, which refuses it.
TToken TCompiler::SkipIgnoredStatement(TIdleForm form, TVMCodeCmd code)
{
    mIgnoredStatementAt = mTokenStart;  // the keyword's
    NoteIdle(form, code);
    int32_t depth = 0;
    for (TToken token = Token();; token = Token()) {
        if (token.kind != tkAs && IsMultiExprEndToken(token)) {
            if (depth > 0) RaiseCompileError(CE_NO_RPAR);
            return token;
        }
        if (token.kind == tkLpar) {
            ++depth;
        } else if (token.kind == tkRpar) {
            if (depth == 0) return token;
            --depth;
        }
    }
}

void TCompiler::NoteIdle(TIdleForm form, TVMCodeCmd code)
{
    const TIdleRow* row = idle_statements::Find(form, code);
    if (row == nullptr) return;
    for (const TIdleUse& use : mIdleUses) {
        if (std::string_view(use.Row->Name) == row->Name) return;
    }
    mIdleUses.push_back({row, CurLineNumText});
}

// The ignored statements, one row a line.
#define KIVO_IGNORED_STATEMENT(generator, code)                                                                        \
    TToken TCompiler::generator(const TToken& /*keyword*/)                                                             \
    {                                                                                                                  \
        return SkipIgnoredStatement(TIdleForm::Statement, code);                                                       \
    }

// Ignored unless the old-listings setting is on, one row a line.
#define KIVO_OLD_LISTINGS_STATEMENT(generator, code, oldForm)                                                          \
    TToken TCompiler::generator([[maybe_unused]] const TToken& keyword)                                                \
    {                                                                                                                  \
        if (mOldListings) return oldForm;                                                                              \
        return SkipIgnoredStatement(TIdleForm::Statement, code);                                                       \
    }

KIVO_OLD_LISTINGS_STATEMENT(GenProcCommon, vcCommon, GenProcOldCommon(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcErase, vcErase, GenProcOldErase(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcField, vcField, GenProcOldField(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcKill, vcKill, GenProcOldKill(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcLprint, vcLprint, GenProcPrintWrite(keyword, vcLprint))
KIVO_OLD_LISTINGS_STATEMENT(GenProcLlist, vcLlist, GenProcOldLlist(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcLset, vcLset, GenProcOldSet(vcLset))
KIVO_OLD_LISTINGS_STATEMENT(GenProcName, vcName, GenProcOldName(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcRset, vcRset, GenProcOldSet(vcRset))
KIVO_OLD_LISTINGS_STATEMENT(GenProcView, vcView, GenProcOldView(keyword))
KIVO_OLD_LISTINGS_STATEMENT(GenProcWindow, vcWindow, GenProcOldWindow(keyword))

#undef KIVO_OLD_LISTINGS_STATEMENT

KIVO_IGNORED_STATEMENT(GenProcAuto, vcAuto)
KIVO_IGNORED_STATEMENT(GenProcBsave, vcBsave)
KIVO_IGNORED_STATEMENT(GenProcBload, vcBload)
KIVO_IGNORED_STATEMENT(GenProcCopy, vcCopy)
KIVO_IGNORED_STATEMENT(GenProcCont, vcCont)
KIVO_IGNORED_STATEMENT(GenProcClear, vcClear)
KIVO_IGNORED_STATEMENT(GenProcCom, vcCom)
KIVO_IGNORED_STATEMENT(GenProcDelete, vcDelete)
KIVO_IGNORED_STATEMENT(GenProcDskoDl, vcDskoDl)
KIVO_IGNORED_STATEMENT(GenProcDraw, vcDraw)
KIVO_IGNORED_STATEMENT(GenProcEdit, vcEdit)
KIVO_IGNORED_STATEMENT(GenProcLoad, vcLoad)
KIVO_IGNORED_STATEMENT(GenProcLfiles, vcLfiles)
KIVO_IGNORED_STATEMENT(GenProcMerge, vcMerge)
KIVO_IGNORED_STATEMENT(GenProcNew, vcNew)
KIVO_IGNORED_STATEMENT(GenProcOut, vcOut)
KIVO_IGNORED_STATEMENT(GenProcPoke, vcPoke)
KIVO_IGNORED_STATEMENT(GenProcRenum, vcRenum)
KIVO_IGNORED_STATEMENT(GenProcSave, vcSave)
KIVO_IGNORED_STATEMENT(GenProcTron, vcTron)
KIVO_IGNORED_STATEMENT(GenProcTroff, vcTroff)
KIVO_IGNORED_STATEMENT(GenProcTerm, vcTerm)
KIVO_IGNORED_STATEMENT(GenProcWait, vcWait)
KIVO_IGNORED_STATEMENT(GenProcList, vcList)
KIVO_IGNORED_STATEMENT(GenProcSet, vcSet)
KIVO_IGNORED_STATEMENT(GenProcCmd, vcCmd)
KIVO_IGNORED_STATEMENT(GenProcKpload, vcKpload)
KIVO_IGNORED_STATEMENT(GenProcVoice, vcVoice)
KIVO_IGNORED_STATEMENT(GenProcPen, vcPen)
// DEF USR, handed over by the DEF generator with the USR token.
KIVO_IGNORED_STATEMENT(GenProcDefUsr, vcUsr)

#undef KIVO_IGNORED_STATEMENT

// BASE only follows OPTION.
TToken TCompiler::GenProcBase(const TToken& /*keyword*/)
{
    RaiseCompileError(CE_SYNTAX_ERR);
}

// BEEP [n] and RANDOMIZE [n]: the flag tells the machine whether a value lies
// on the stack (a lone comma pushes an omitted value and counts as given).
TToken TCompiler::GenProcBeep(const TToken& keyword)
{
    std::vector<TToken> tokens;
    const TToken rest = GenProcDealToken(keyword, 0, 1, {{tkInt, true}}, &tokens);
    AddCode(vcBeep, !tokens.empty());
    return rest;
}

TToken TCompiler::GenProcRandomize(const TToken& keyword)
{
    std::vector<TToken> tokens;
    const TToken rest = GenProcDealToken(keyword, 0, 1, {{tkInt, true}}, &tokens);
    AddCode(vcRandomize, !tokens.empty());
    return rest;
}

// SLEEP milliseconds.
TToken TCompiler::GenProcXSleep(const TToken& keyword)
{
    std::vector<TToken> tokens;
    const TToken rest = GenProcDealToken(keyword, 1, 1, {{tkInt, false}}, &tokens);
    AddCode(vcXSleep);
    return rest;
}
