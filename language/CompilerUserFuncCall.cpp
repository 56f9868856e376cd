// Calls of DEF FN functions. Nothing is bound here: the machine finds the
// definition by the name when the call runs, so a call may come before its DEF FN.

#include "language/Compiler.h"

TToken TCompiler::GenFuncUserFuncCall(const TToken& name, TTokenKind* type)
{
    AddCode(vcBPushSpecial, static_cast<int32_t>(tkComma));  // the argument-list marker
    TToken token = Token();
    if (token.kind == tkLpar) {
        // The arguments are parted by commas only, as GenMultiExpr reads them otherwise
        // (an argument left out included): FNA((1) 2) is no call with two.
        TTokenKind last = tkComma;  // as if a comma stood before the first argument
        token = Token();
        while (token.kind != tkRpar && token.kind != tkRbracket && !IsMultiExprEndToken(token)) {
            if (token.kind == tkComma) {
                if (last != tkNone) AddCode(vcBPushAbbrev);
                last = tkComma;
                token = Token();
                continue;
            }
            if (last == tkNone) RaiseCompileError(CE_SYNTAX_ERR);
            last = tkNone;
            TTokenKind argumentType;
            const int32_t before = NextCodeIndex();
            token = GenExpr(token, false, &argumentType);
            if (NextCodeIndex() == before) RaiseCompileError(CE_SYNTAX_ERR);
        }
        token = CheckRpar(token);
    }
    AddCode(vcBCallUserFunc, name.text);
    *type = UserFuncType(name.text);
    return token;
}
