// VIEW and WINDOW under the old-listings setting (without it they compile to nothing):
//
//   VIEW [(x1, y1) - (x2, y2) [, [fill colour] [, border colour]]]
//       x1, y1, x2, y2, the two colours (vcBPushAbbrev for one left out), vcView 1;
//       VIEW alone vcView 0
//   WINDOW [(x1, y1) - (x2, y2)]
//       x1, y1, x2, y2, vcWindow 1; WINDOW alone vcWindow 0

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/CompilerStmtPoint.h"
#include "language/CompilerStmtSupport.h"

using namespace compiler_stmt;

namespace {

// "(" x1, y1 ")" "-" "(" x2, y2 ")" from `first`; returns the token after it.
TToken GenCorners(TCompiler& compiler, const TToken& first)
{
    TToken token = GenCoordinatePair(compiler, compiler.CheckLpar(first));
    if (token.kind != tkMinus) compiler.RaiseCompileError(CE_SYNTAX_ERR);
    return GenCoordinatePair(compiler, compiler.CheckLpar(compiler.Token()));
}

}  // namespace

TToken TCompiler::GenProcOldView(const TToken& /*keyword*/)
{
    TToken token = Token();
    if (IsMultiExprEndToken(token)) {
        AddCode(vcView, 0);
        return token;
    }
    token = GenCorners(*this, token);
    for (int colours = 0; colours < 2; ++colours) {
        if (IsMultiExprEndToken(token)) {
            AddCode(vcBPushAbbrev);
            continue;
        }
        bool given;
        token = GenNumericOption(*this, CheckOptionComma(*this, token), &given);
    }
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcView, 1);
    return token;
}

TToken TCompiler::GenProcOldWindow(const TToken& /*keyword*/)
{
    TToken token = Token();
    if (IsMultiExprEndToken(token)) {
        AddCode(vcWindow, 0);
        return token;
    }
    token = GenCorners(*this, token);
    if (!IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    AddCode(vcWindow, 1);
    return token;
}
