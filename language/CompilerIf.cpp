// IF condition THEN|GOTO branch [ELSE branch]: a conditional jump over the
// then-part to an internal label and, with an ELSE, a jump over the else-part.
// The branches are compiled by the line compiler, so any statement may stand
// in them and IFs nest; an ELSE belongs to the nearest IF before it that has
// none yet.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

TToken TCompiler::GenIf(const TToken& /*keyword*/)
{
    const int32_t ifStart = NextCodeIndex();
    AddStatementBegin();
    const std::string elseLabel = NextInternalLabel();
    AddCode(vcBPushString, elseLabel);

    const int32_t conditionStart = NextCodeIndex();
    TTokenKind conditionType;
    // The condition's first word is its value, where THEN and GOTO cannot stand: a name
    // the listing keeps there that begins with GOTO is the name (IFGOTOX=2THEN).
    TToken token = Token();
    {
        const TSoughtKeywords sought(this, {"THEN", "GOTO"});
        token = GenExpr(token, false, &conditionType);
    }
    // vcBFJmp would take the label for the condition.
    if (NextCodeIndex() == conditionStart) RaiseCompileError(CE_MISSING_OPERAND);
    // GOTO stands for THEN; a string literal that reads GOTO does not.
    const bool isGoto = token.kind != tkString && token.text == "GOTO";
    if (token.kind != tkThen && !isGoto) {
        if (token.kind == tkVar) RaiseCompileErrorAt(CE_IF_WITHOUT_THEN, token.text);
        RaiseCompileError(CE_IF_WITHOUT_THEN);
    }
    if (conditionType == tkString) RaiseCompileError(CE_TYPE_MISMATCH_CALC);
    AddCode(vcBFJmp);

    mJumpKeyword = isGoto ? token.text : "THEN";
    const size_t marksBefore = mBranchMarks.size();
    token = CompileBranch(Token());
    const bool colonFirst = mBranchMarks.size() > marksBefore && !mBranchMarks[marksBefore].Else;
    const int32_t firstColon = colonFirst ? mBranchMarks[marksBefore].CodeIndex : -1;
    if (token.kind != tkElse) {
        RegistInternalLabel(elseLabel);
        MidCode->IfResumeNext[ifStart] = colonFirst ? firstColon : NextCodeIndex();
        return token;
    }
    mBranchMarks.push_back({NextCodeIndex(), true});

    AddStatementBegin();
    const std::string endLabel = NextInternalLabel();
    AddCode(vcBPushString, endLabel);
    AddCode(vcBJmp);
    RegistInternalLabel(elseLabel);
    mJumpKeyword = "ELSE";
    token = CompileBranch(Token());
    RegistInternalLabel(endLabel);
    MidCode->IfResumeNext[ifStart] = colonFirst ? firstColon : NextCodeIndex();
    return token;
}

TToken TCompiler::CompileBranch(const TToken& first)
{
    // The IF parts, kept right when an error leaves this one.
    struct TBranchLine {
        std::vector<int64_t>& lines;
        TBranchLine(std::vector<int64_t>& l, int64_t line) : lines(l) { lines.push_back(line); }
        ~TBranchLine() { lines.pop_back(); }
        TBranchLine(const TBranchLine&) = delete;
        TBranchLine& operator=(const TBranchLine&) = delete;
    } inBranch(mBranchLines, CurLineNumPos);
    if (!mOldListings || first.kind != tkProc || first.text != "DATA") return CompileLine(first, true);
    // DATA right after THEN or ELSE: the family's READ finds DATA only where a statement
    // begins, so it never takes these items, and the run passes over them to the colon
    // that ends the statement; an ELSE among them is part of their text, as the family
    // reads none of it.
    bool quoted = false;
    for (unsigned char c = SrcByte(0); c != '\n' && c != '\0'; c = SrcByte(0)) {
        if (!quoted && c == ':') break;
        if (c == '"') quoted = !quoted;
        ++SrcPos;
    }
    const TToken end = Token();
    if (end.kind != tkColon) return end;
    mBranchMarks.push_back({NextCodeIndex(), false});
    return CompileLine(Token(), false);
}
