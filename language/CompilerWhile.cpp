// WHILE condition, a body over any number of lines, WEND: a test at the top
// that jumps to the exit label, and a jump back to the top label at WEND.
// Loops nest by recursion through CompileBlock; a WEND closes the innermost
// open WHILE. Under the old-listings setting a NEXT that ends the body of a WHILE
// (it closes a FOR opened before it) leaves the WHILE open past the loops it closes,
// so that the WEND the text has further on closes it (Compiler.h, TCrossedWhile).

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"

TToken TCompiler::GenWhile(const TToken& /*keyword*/)
{
    const TLoopStart loopStart = LoopStart();
    const int64_t whileAt = SrcPos;
    AddStatementBegin();
    const int32_t loopError = GenRunLoopError(false);
    const std::string topLabel = NextInternalLabel();
    RegistInternalLabel(topLabel);
    const std::string exitLabel = NextInternalLabel();
    AddCode(vcBPushString, exitLabel);

    const int32_t conditionStart = NextCodeIndex();
    TTokenKind conditionType;
    TToken token = GenExpr(Token(), false, &conditionType);
    // vcBFJmp would take the label for the condition.
    if (NextCodeIndex() == conditionStart) RaiseCompileError(CE_MISSING_OPERAND);
    if (conditionType == tkString) RaiseCompileError(CE_TYPE_MISMATCH_CALC);
    AddCode(vcBFJmp);
    // Run by records, the body is the statements that follow (CompilerRunLoops.cpp).
    if (mRunLoops) {
        if (token.kind == tkTo || token.kind == tkStep) RaiseRunOnHead(token);
        GenRunLoopEnter(false, topLabel, exitLabel, nullptr, loopError);
        return token;
    }

    const TLoopBody body = LoopBody(token);
    if (KnownUnclosed(body)) return UnclosedLoop(loopStart, body, CE_WHILE_WITHOUT_WEND);
    mOpenWhiles.push_back({body.Position, mBranchLines.size()});
    const bool begunInBranch = InBranchOfThisLine(0);
    const int64_t whileLineAt = CurLineNumPos;
    token = CompileLoopBody(body);
    mOpenWhiles.pop_back();
    // A NEXT that ends the body before the WEND: the family pairs WHILE and WEND by the
    // text alone.
    if (token.kind == tkNext && mOldListings) RunLoopsByRecords();
    if (token.kind == tkNext && mOldListings) {
        mCrossedWhiles.push_back({topLabel, exitLabel, body.Position, loopStart.CodeIndex});
        mNextCrossedWhile = true;
        return token;
    }
    if (token.kind != tkWend) {
        if (!mOldListings) RaiseCompileError(CE_WHILE_WITHOUT_WEND);
        return UnclosedLoop(loopStart, body, CE_WHILE_WITHOUT_WEND);
    }
    LeaveNoBranchOpen(begunInBranch, whileLineAt,
                      "a WHILE inside an IF's THEN or ELSE part whose WEND is on a later line");
    const TToken after = GenWend(topLabel, exitLabel);
    mLoopSpans.push_back({whileAt, SrcPos});
    return after;
}

TToken TCompiler::GenWend(const std::string& topLabel, const std::string& exitLabel)
{
    AddStatementBegin();
    AddCode(vcBPushString, topLabel);
    AddCode(vcBJmp);
    RegistInternalLabel(exitLabel);
    return Token();
}

TCompiler::TCrossedWhile* TCompiler::CrossedWhileOfWend()
{
    // The WHILE opened last in the text that is still open: a crossed one, unless a
    // WHILE whose body is being compiled began after it.
    TCrossedWhile* last = nullptr;
    for (TCrossedWhile& crossed : mCrossedWhiles) {
        if (crossed.ClosedAt < 0 && (last == nullptr || crossed.BodyAt > last->BodyAt)) last = &crossed;
    }
    if (last == nullptr || (!mOpenWhiles.empty() && mOpenWhiles.back().BodyAt > last->BodyAt)) return nullptr;
    return last;
}

TToken TCompiler::GenCrossedWend(TCrossedWhile& crossed)
{
    crossed.ClosedAt = NextCodeIndex();
    return GenWend(crossed.TopLabel, crossed.ExitLabel);
}
