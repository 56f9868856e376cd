// The compile driver: the whole text, the line loop and one line's statements.

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

#include "foundation/AlertSink.h"

void TCompiler::SetSource(const char* text)
{
    SrcText = text ? text : "";
    mSourceBytes = std::strlen(SrcText) + 1;
    SrcPos = 0;
    CurLineNumText.clear();
    CurLineNumPos = 0;
    PrevLineNumText.clear();
    mLastErrorLine = -1;
}

namespace {

// Thrown between lines when the stop check answers true.
struct TCompileStopped {};

// Lines compiled between two questions to the stop check.
constexpr uint32_t STOP_CHECK_LINES = 256;

}  // namespace

bool TCompiler::Compile(const char* text, int32_t* compatMode)
{
    mRunLoops = false;
    const bool result = CompileReadingNames(text);
    if (compatMode) {
        if (mCompatModePreference != 0)
            *compatMode = mCompatModePreference;
        else
            *compatMode = DosBasicSignCount != 0 ? COMPAT_DOS_BASIC : COMPAT_DISK_BASIC;
    }
    return result;
}

bool TCompiler::CompilePass(const char* text)
{
    SetSource(text);
    mLastErrorText.clear();
    mStopped = false;
    mLinesCompiled = 0;
    mIdleUses.clear();
    mScreenSegmentSet = false;
    mJoinedKeywordUses.clear();
    mWholeNameUses.clear();
    mRetypingDefs.clear();
    mLetterUsed.fill(false);
    mWholeNamesNoted.clear();
    mLastWholeNameUseAt = -1;
    mJumpOperands.clear();
    mFurthestNameAt = -1;
    mDataItemElseAt = -1;
    mBranchMarks.clear();
    mLineNumLog.clear();
    mLabelLog.clear();
    mJoinedStatementName.clear();
    mUsingFormats.clear();
    mFailedLines.clear();
    mVarLines.clear();
    mFailedAt.clear();
    mUnclosedAt.clear();
    mOpenFors.clear();
    mOpenWhiles.clear();
    mCrossedWhiles.clear();
    mNextCrossedWhile = false;
    mLoopsToPairAgain = false;
    mBranchLines.clear();
    mLoopSpans.clear();
    mRunLoopStatements.clear();
    bool result = false;
    try {
        AddCode(VM_CODE_PLACEHOLDER);
        const TToken stop = CompileBlock(ParseLineNum(Token()));
        if (stop.kind == tkNext) RaiseCompileError(CE_NEXT_WITHOUT_FOR);
        if (stop.kind == tkWend) RaiseCompileError(CE_WEND_WITHOUT_WHILE);
        // A crossed WHILE that no WEND closed raises its error where it stands, in
        // another pass.
        for (const TCrossedWhile& crossed : mCrossedWhiles) {
            if (crossed.ClosedAt < 0 && mWendlessWhileAt.insert(crossed.BodyAt).second) mLoopsToPairAgain = true;
        }
        AddCode(vcBExit);
        if (mRunLoops) {
            PairRunLoops();
        } else if (mOldListings && LoopsMustRunByRecords()) {
            mRunLoops = true;
            mLoopsToPairAgain = true;
        }
        ForgetPeeksUnderScreenSegment();
        NoteFaultyLineVars();
        result = MidCode->Codes.size() >= 4;
    } catch (const TException& error) {
        ShowCompileError(error);
        result = false;
    } catch (const TCompileStopped&) {
        mStopped = true;
        result = false;
    } catch (const TRunLoopsNeeded&) {
        // Compiled again with the loops run by records.
        mLoopsToPairAgain = true;
        result = true;
    }
    return result;
}

void TCompiler::ShowCompileError(const TException& error)
{
    mLastErrorText = error.String();
    mLastErrorLine = LineReadLast();
    if (mAlertSink) mAlertSink->ShowAlert(mLastErrorText);
}

TToken TCompiler::CompileBlock(const TToken& first)
{
    // The lines after a loop's head are statements of their own: a crunched FOR or
    // WHILE does not make them crunched (PRINT ATHENA after FORI=1TO2 keeps its name).
    // Its own line goes on as it was read.
    class TOwnReading {
    public:
        explicit TOwnReading(TCompiler& compiler)
            : mCompiler(compiler), mCrunched(compiler.mCrunched), mKeywordHeadAt(compiler.mKeywordHeadAt),
              mSought(std::move(compiler.mSoughtKeywords))
        {
            compiler.mCrunched = false;
            compiler.mKeywordHeadAt = -1;
            compiler.mSoughtKeywords.clear();
        }
        ~TOwnReading()
        {
            mCompiler.mCrunched = mCrunched;
            mCompiler.mKeywordHeadAt = mKeywordHeadAt;
            mCompiler.mSoughtKeywords = std::move(mSought);
        }
        TOwnReading(const TOwnReading&) = delete;
        TOwnReading& operator=(const TOwnReading&) = delete;

    private:
        TCompiler& mCompiler;
        bool mCrunched;
        int64_t mKeywordHeadAt;
        std::vector<std::string_view> mSought;
    };
    std::optional<TOwnReading> ownReading;
    TToken token = first;
    for (;;) {
        // Asked at the first line, then every STOP_CHECK_LINES.
        if (mStopCheck && mLinesCompiled++ % STOP_CHECK_LINES == 0 && mStopCheck()) throw TCompileStopped{};
        // A list too large for the memory limit ends in an error, line by line, before
        // the host runs short. The text being compiled counts, and so do the run's
        // tables of the code, which the run takes from the same budget.
        const size_t held = MidCode->HeldBytes() + mSourceBytes;
        if (held > mMemoryLimit ||
            (mRunTableBytes && mRunTableBytes(MidCode->Codes.size(), MidCode->TextPushes) > mMemoryLimit - held))
            RaiseCompileError(CE_LIST_TOO_LARGE);
        token = mOldListings || mReadEveryLine ? CompileLineOrItsError(token) : CompileLine(token, false);
        // An ELSE that no IF takes ends its line, as the family's ELSE met as a
        // statement does (an ELSE part that ends in another ELSE, ELSE joined to a name).
        if (mOldListings && token.kind == tkElse) token = PassOverUntakenElse();
        if (token.kind == tkEol) continue;  // an empty line follows
        if (token.kind == tkNext || token.kind == tkWend || token.kind == tkEot) return token;
        if (token.kind == tkElse && mTokenStart == mDataItemElseAt)
            RaiseOldListingsOnly("the word ELSE in a DATA item");
        token = ParseLineNum(token);
        if (!ownReading) ownReading.emplace(*this);
    }
}

TToken TCompiler::PassOverUntakenElse()
{
    // ELSEX=3 where a statement begins has no IF either: the listing meant a name, which
    // the keyword took, and the line raises an error that names both when the run
    // reaches it. After a faulty statement, or one that ends there, it ends the line.
    int64_t before = mTokenStart;
    while (before > 0 && (SrcText[before - 1] == ' ' || SrcText[before - 1] == '\t')) --before;
    const bool beginsStatement = (before > 0 && SrcText[before - 1] == ':') || before == CurLineNumPos;
    const auto joined = mSplitNameAt.find(mTokenStart);
    if (beginsStatement && joined != mSplitNameAt.end())
        GenRunError(CurLineNumText, CE_SYNTAX_ERR, joined->second.Name + ", which begins with the keyword ELSE");
    return SkipComment();
}

namespace {

// What may follow the line a jump after THEN or ELSE names.
bool ends_jump_statement(const TToken& next)
{
    switch (next.kind) {
    case tkColon:
    case tkElse:
    case tkEol:
    case tkEot: return true;
    default: return false;
    }
}

}  // namespace

TToken TCompiler::CompileLine(const TToken& first, bool afterThenElse)
{
    TNestGuard guard(this);
    TToken token = first;
    bool flag = afterThenElse;
    for (;; flag = false) {
        if (token.kind == tkColon) mBranchMarks.push_back({NextCodeIndex(), false});
        NoteJoinedKeyword(token);
        TStatementStep step =
            mOldListings ? CompileStatementOrItsError(token, flag, afterThenElse) : CompileStatement(token, flag);
        if (step.EndsStatements) return std::move(step.Next);
        token = std::move(step.Next);
    }
}

TCompiler::TStatementStep TCompiler::CompileStatement(const TToken& first, bool afterThenElse)
{
    const TToken& token = first;
    const bool flag = afterThenElse;
    switch (token.kind) {
    case tkProc:
    case tkFuncProc: return {GenProc(token)};
    case tkInt:
    case tkSingle:
    case tkDouble:
        // Right after THEN or ELSE a number is a jump to that line.
        if (!flag) RaiseCompileError(CE_SYNTAX_ERR);
        [[fallthrough]];
    case tkVar: {
        AddStatementBegin();
        const int64_t operandStart = mTokenStart;
        const int64_t firstEnd = SrcPos;
        TTokenKind type;
        TToken next = GenExpr(token, true, &type);
        const bool assigned = MidCode->Codes.back().Cmd == vcBAssignArray;
        if (flag) {
            if (!assigned) {
                // A jump's line ends its statement: THEN PRNT 2 is a typo of a keyword,
                // not a jump to line PRNT followed by a statement 2.
                if (!ends_jump_statement(next)) {
                    if (token.kind != tkVar) RaiseCompileError(CE_SYNTAX_ERR);
                    mTokenStart = operandStart;
                    RaiseCompileErrorAt(CE_SYNTAX_ERR, token.text);
                }
                AddCode(vcBJmp);
                NoteJumpOperand(operandStart, firstEnd, token);
            }
        } else if (!assigned) {
            // A statement that only computes a value would leave it on the
            // machine's stack for good: a typo of a keyword, mostly (PRNT "HI").
            if (!mJoinedStatementName.empty()) RaiseCompileError(CE_SYNTAX_ERR);
            mTokenStart = operandStart;
            RaiseCompileErrorAt(CE_SYNTAX_ERR, token.text);
        }
        return {std::move(next)};
    }
    case tkNot: {
        // NOT A = 1 reads as an assignment to NOT A, which the expression
        // refuses; without "=" it only computes a value.
        AddStatementBegin();
        TTokenKind type;
        GenExpr(token, true, &type);
        RaiseCompileError("@Compile_Err_Syntax_Err@");
    }
    case tkFunc:
        // DATE$ = x$ sets the run's clock under the old-listings setting.
        if (token.text != "DATE$") RaiseCompileError(CE_SYNTAX_ERR);
        AddStatementBegin();
        if (Token().kind != tkEqual) RaiseCompileError(CE_SYNTAX_ERR);
        if (!mOldListings) RaiseOldListingsOnly("setting the clock with DATE$=");
        return {GenProcClockSet(vcDateSet)};
    case tkColon: return {Token()};
    case tkIf: return {GenIf(token), true};
    case tkNext:
    case tkWend: {
        if (mRunLoops) return {GenRunLoopEnd(token)};
        // The family's NEXT or WEND in an IF's part acts only when that part runs.
        const bool next = token.kind == tkNext;
        const size_t outer = next ? (mOpenFors.empty() ? 0 : mOpenFors.back().BranchDepth)
                                  : (mOpenWhiles.empty() ? 0 : mOpenWhiles.back().BranchDepth);
        if (InBranchOfThisLine(outer)) {
            if (mOldListings) RunLoopsByRecords();
            RaiseOldListingsOnly(token.kind == tkNext ? "a NEXT inside an IF's THEN or ELSE part"
                                                      : "a WEND inside an IF's THEN or ELSE part");
        }
        if (token.kind == tkNext) {
            if (mOldListings && mOpenFors.empty()) return {GenUnpairedLoopEnd(token)};
            return {token, true};
        }
        if (mOldListings) {
            if (TCrossedWhile* crossed = CrossedWhileOfWend()) return {GenCrossedWend(*crossed)};
            if (mOpenWhiles.empty()) return {GenUnpairedLoopEnd(token)};
        }
        return {token, true};
    }
    case tkElse:
    case tkEot: return {token, true};
    case tkFor: return {GenFor(token)};
    case tkWhile: return {GenWhile(token)};
    case tkMul:
        if (flag) {
            TToken next = GenLabel(token);
            AddCode(vcBJmp);
            return {std::move(next)};
        }
        return {ParseLabel(token)};
    case tkEol: return {Token(), true};
    case tkSymbol:
        // The family's short form of PRINT.
        if (mOldListings && token.text == "?") return {GenProc(TToken(tkProc, "PRINT"))};
        RaiseCompileError(CE_SYNTAX_ERR);
    default: RaiseCompileError(CE_SYNTAX_ERR);
    }
}

TToken TCompiler::CompileLineOrItsError(const TToken& first)
{
    const int64_t position = SrcPos;
    const std::string lineNumText = CurLineNumText;
    const char* key = nullptr;
    // A line found faulty once is not compiled again when a loop's body around it is:
    // each such compile would repeat the ones inside it.
    const auto known = mFailedAt.find(position);
    if (known != mFailedAt.end()) {
        key = known->second;
    } else {
        const TTakeBackMark mark = MarkForTakeBack();
        mRaisedKey = nullptr;
        try {
            return CompileLine(first, false);
        } catch (const TException&) {
            if (failed_lines::RunErrorNumber(mRaisedKey) == 0 || mRunOnFailed) throw;
            key = mRaisedKey;
            // Whatever the line began is taken back (a loop's body too: its lines are
            // compiled again after it), and the compile goes on at the next line.
            TakeBack(mark);
            mFailedAt[position] = key;
        }
    }
    SrcPos = position;
    while (SrcByte(0) != '\0' && SrcByte(0) != '\n') ++SrcPos;
    GenRunError(lineNumText, key);
    return Token();
}

TCompiler::TTakeBackMark TCompiler::MarkForTakeBack() const
{
    return {NextCodeIndex(), mFailedLines.size(), mOpenFors.size(), mOpenWhiles.size(), CurLineNumText,
            CurLineNumPos,   PrevLineNumText,     mTokenStart,      mVarsMade.size(),   mVarLines.size()};
}

void TCompiler::TakeBack(const TTakeBackMark& mark)
{
    ForgetCodesFrom(mark.codeIndex);
    ForgetJumpOperandsFrom(mark.tokenStart);
    // No code left refers to a variable the reading made.
    for (size_t made = mark.varsMade; made < mVarsMade.size(); ++made) MidCode->VarInfoMap.erase(mVarsMade[made]);
    mVarsMade.resize(mark.varsMade);
    mVarLines.resize(mark.varLines);
    mFailedLines.resize(mark.failedLines);
    DataMode = false;
    InUserFuncDef = false;
    StatementEndsValue = false;
    mOpenFors.resize(mark.openFors);
    mOpenWhiles.resize(mark.openWhiles);
    // A crossing seen in the reading taken back crosses no loop.
    mNextCrossedWhile = false;
    CurLineNumText = mark.lineNumText;
    CurLineNumPos = mark.lineNumPos;
    PrevLineNumText = mark.prevLineNumText;
}

void TCompiler::NoteFaultyLineVars()
{
    MidCode->FaultyLineVars.clear();
    if (mFailedLines.empty()) return;
    std::set<int64_t> faulty;
    for (const TFailedLine& line : mFailedLines) faulty.insert(line.LineAt);
    std::set<const std::string*> named;
    std::set<const std::string*> compiled;
    for (const auto& [name, lineAt] : mVarLines) (faulty.count(lineAt) != 0 ? named : compiled).insert(name);
    for (const std::string* name : named) {
        if (compiled.count(name) == 0) MidCode->FaultyLineVars.insert(*name);
    }
}

void TCompiler::GenRunError(const std::string& lineNumText, const char* key, const std::string& detail)
{
    const int32_t number = failed_lines::RunErrorNumber(key);
    mFailedLines.push_back({lineNumText, number, key, detail, CurLineNumPos});
    AddStatementBegin();
    AddCode(vcBPushInt, number);
    // The alert names the error as the note before the run does.
    AddCode(vcError, failed_lines::ErrorText(mFailedLines.back()));
}

namespace {

// Pops the settings of `map` made for codes after `index` from `log` (in the order they
// were made) and erases each entry that still points after it.
template <typename TKey>
void forget_entries_after(std::vector<std::pair<TKey, int32_t>>& log, std::map<TKey, int32_t>& map, int32_t index)
{
    while (!log.empty() && log.back().second > index) {
        const auto entry = map.find(log.back().first);
        if (entry != map.end() && entry->second > index) map.erase(entry);
        log.pop_back();
    }
}

}  // namespace

void TCompiler::ForgetCodesFrom(int32_t index)
{
    MidCode->Codes.resize(static_cast<size_t>(index));
    MidCode->StatementBeginSet.erase(MidCode->StatementBeginSet.lower_bound(index), MidCode->StatementBeginSet.end());
    MidCode->IfResumeNext.erase(MidCode->IfResumeNext.lower_bound(index), MidCode->IfResumeNext.end());
    while (!mBranchMarks.empty() && mBranchMarks.back().CodeIndex > index) mBranchMarks.pop_back();
    // A label at `index` itself may be one that an earlier line set for the code that
    // follows it: it stays, and marks the code that takes the place.
    // The lines and labels set since, from the logs of their settings: a statement
    // taken back costs what it set, not the size of the maps.
    forget_entries_after(mLineNumLog, MidCode->LineNumMap, index);
    forget_entries_after(mLabelLog, MidCode->LabelMap, index);
    std::erase_if(MidCode->UserFuncInfoMap,
                  [this](const auto& entry) { return MidCode->LabelMap.count(entry.second.EntryLabel) == 0; });
    std::erase_if(mRunLoopStatements, [index](const TRunLoopStatement& loop) { return loop.CodeIndex >= index; });
    // A crossed WHILE taken back goes; one whose WEND was taken back is open again.
    std::erase_if(mCrossedWhiles, [index](const TCrossedWhile& crossed) { return crossed.CodeIndex >= index; });
    for (TCrossedWhile& crossed : mCrossedWhiles) {
        if (crossed.ClosedAt >= index) crossed.ClosedAt = -1;
    }
}

TToken TCompiler::GenUnpairedLoopEnd(const TToken& keyword)
{
    // The text may pair it with a loop before it that the compile left open.
    RunLoopsByRecords();
    const bool next = keyword.kind == tkNext;
    const char* key = next ? CE_NEXT_WITHOUT_FOR : CE_WEND_WITHOUT_WHILE;
    // The names after NEXT are read and dropped; anything else is no NEXT (NEXTX=1).
    TToken token = Token();
    while (next && token.kind == tkVar) {
        token = Token();
        if (token.kind == tkComma) token = Token();
    }
    if (next && !IsMultiExprEndToken(token)) RaiseCompileError(CE_SYNTAX_ERR);
    GenRunError(CurLineNumText, key);
    return token;
}

TToken TCompiler::UnclosedLoop(const TLoopStart& start, const TLoopBody& body, const char* key)
{
    // The family pairs the loops around it by the text, whatever this one lacks.
    if (mOldListings) RunLoopsByRecords();
    mUnclosedAt.insert(body.Position);
    ForgetCodesFrom(start.CodeIndex);
    // A statement of the body that does not compile may be the loop's end mistyped
    // (NXET): the error names the first such word.
    std::string detail;
    for (size_t failed = start.FailedLines; failed < mFailedLines.size() && detail.empty(); ++failed)
        detail = mFailedLines[failed].Detail;
    mFailedLines.resize(start.FailedLines);
    SrcPos = body.Position;
    ForgetJumpOperandsFrom(body.Position);
    mTokenStart = body.FirstStart;
    CurLineNumText = body.LineNumText;
    CurLineNumPos = body.LineNumPos;
    PrevLineNumText = body.PrevLineNumText;
    GenRunError(CurLineNumText, key, detail);
    return body.First;
}
