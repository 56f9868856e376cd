// Names that begin with a keyword. Published listings crunch their statements
// (FORI=1TO3, GOTO40, DEFFNX(X)=X*2), and under the old-listings setting the tokenizer
// reads a name that begins with a keyword as that keyword and what follows. Listings
// also keep their values in such names (COMD$, TOTAL, ENDX), which ran where they were
// written. So a statement that fails where a name was read split is compiled again
// with that name whole; where both readings compile, the keyword is taken (DEFFNX(X)=
// would otherwise store into an array). A name found to be a name is one in the whole
// listing: when a statement before it read it split, the listing is compiled again.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/MidCode.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Each pass reads at least one more name whole; a listing that would need more passes
// keeps what the last one read.
constexpr int MAX_PASSES = 8;
// A statement is read again for at most so many of its names: each reading compiles it
// whole, with whatever it holds (an IF's branches, a loop's body).
constexpr size_t MAX_NAMES_READ_WHOLE = 16;

// Gives the flag back its value when the statement that set it for its readings ends.
class TSeekScope {
public:
    explicit TSeekScope(bool& flag) : mFlag(flag), mOuter(flag) {}
    ~TSeekScope() { mFlag = mOuter; }
    TSeekScope(const TSeekScope&) = delete;
    TSeekScope& operator=(const TSeekScope&) = delete;

private:
    bool& mFlag;
    bool mOuter;
};

// A new statement may follow a statement at these without a colon.
bool ends_statement(const TToken& token)
{
    switch (token.kind) {
    case tkColon:
    case tkElse:
    case tkEol:
    case tkEot: return true;
    default: return false;
    }
}

// The last entry of `names` from `start` up to `end`, or -1.
template <typename TNames>
int64_t last_name_between(const TNames& names, int64_t start, int64_t end)
{
    auto last = names.upper_bound(end);
    if (last == names.begin()) return -1;
    --last;
    return last->first >= start ? last->first : -1;
}

}  // namespace

bool TCompiler::CompileStatementReadingNames(TToken first, bool afterThenElse, int64_t start, TStatementStep* step,
                                             TFaultyStatement* fault)
{
    std::vector<std::string> madeWhole;
    // The names an earlier compile of the text after the statement's start split are
    // read again.
    mSplitNameAt.erase(mSplitNameAt.upper_bound(start), mSplitNameAt.end());
    mWholeNameAt.erase(mWholeNameAt.upper_bound(start), mWholeNameAt.end());
    // A statement that does nothing here passes over whatever follows its keyword, so
    // the keyword read from a name compiles anyway (CLEARED=1, CMD$="X"): the name is
    // read whole where that compiles, and the keyword is taken where it does not.
    std::optional<size_t> ignoredWith;
    // Each reading looks first for the keywords its statement needs inside names
    // (IFA=BTHEN100), then, where that fails, reads on without.
    const TSeekScope seekScope(mSeekKeywordsInNames);
    const bool userFunction = first.kind == tkUserFunc && first.text.find(' ') == std::string::npos;
    bool seek = true;
    for (;;) {
        mSeekKeywordsInNames = seek;
        mSwallowingName.clear();
        const TTakeBackMark mark = MarkForTakeBack();
        const size_t idleUses = mIdleUses.size();
        mRaisedKey = nullptr;
        mIgnoredStatementAt = -1;
        const char* key = CE_SYNTAX_ERR;
        int64_t blamed = -1;
        int64_t failedAt = SrcPos;
        try {
            *step = CompileStatement(first, afterThenElse);
            if (mIgnoredStatementAt == start && mSplitNameAt.count(start) != 0) {
                blamed = start;
                if (!ignoredWith) ignoredWith = madeWhole.size();
            } else {
                if (step->EndsStatements || ends_statement(step->Next)) return true;
                blamed = SplitRunOnByLastToken();
                if (blamed < 0) {
                    // A statement may run on into the next here; a name read whole
                    // that makes it (FORI=1 TO from FORI=1TO) is no reading of it.
                    if (madeWhole.empty()) return true;
                    failedAt = mTokenStart;
                    blamed = SplitBlamedForFailure(start, failedAt);
                }
            }
        } catch (const TException&) {
            if (failed_lines::RunErrorNumber(mRaisedKey) == 0) throw;
            key = mRaisedKey;
            failedAt = SrcPos;
            blamed = SplitBlamedForFailure(start, failedAt);
        }
        // Whatever the statement began is taken back, a loop's body too: its lines are
        // compiled again after it.
        TakeBack(mark);
        // A reading taken back notes no statement that does nothing.
        mIdleUses.resize(idleUses);
        const TSplitName* split = blamed >= 0 ? &mSplitNameAt.at(blamed) : nullptr;
        const bool swallowed = seek && !mSwallowingName.empty();
        if (fault->Key == nullptr) {
            fault->Key = key;
            const int64_t whole = WholeNameBeforeFailure(start, failedAt);
            const TSplitName* named = split != nullptr ? split : whole >= 0 ? &mWholeNameAt.at(whole) : nullptr;
            if (swallowed) {
                fault->Name = mSwallowingName;
                fault->Keyword = mSwallowedKeyword;
                fault->KeywordInside = true;
            } else if (named != nullptr) {
                fault->Name = named->Name;
                fault->Keyword = named->Name.substr(0, named->Keyword);
            } else if (userFunction) {
                // FNAME$="A": no statement begins with a function, whose FN took the name.
                fault->Name = first.text;
                fault->Keyword = "FN";
            }
        }
        seek = !swallowed;
        if (swallowed) {
            // The same reading again, with the names that held a keyword whole.
            mSplitNameAt.erase(mSplitNameAt.lower_bound(start), mSplitNameAt.end());
            mWholeNameAt.erase(mWholeNameAt.lower_bound(start), mWholeNameAt.end());
            ForgetJumpOperandsFrom(start);
            SrcPos = start;
            first = Token();
            continue;
        }
        if (split == nullptr || madeWhole.size() == MAX_NAMES_READ_WHOLE) break;
        madeWhole.push_back(split->Name);
        mWholeNames.insert(split->Name);
        mSplitNameAt.erase(mSplitNameAt.lower_bound(start), mSplitNameAt.end());
        mWholeNameAt.erase(mWholeNameAt.lower_bound(start), mWholeNameAt.end());
        SrcPos = start;
        first = Token();
    }
    // No reading compiles: the names stay split, as the error names them, or as the
    // statement that does nothing read them.
    const size_t kept = ignoredWith.value_or(0);
    for (size_t i = kept; i < madeWhole.size(); ++i) mWholeNames.erase(madeWhole[i]);
    if (!ignoredWith) return false;
    mSplitNameAt.erase(mSplitNameAt.lower_bound(start), mSplitNameAt.end());
    mWholeNameAt.erase(mWholeNameAt.lower_bound(start), mWholeNameAt.end());
    SrcPos = start;
    *step = CompileStatement(Token(), afterThenElse);
    return true;
}

TCompiler::TSoughtKeywords::TSoughtKeywords(TCompiler* compiler, std::vector<std::string_view> words)
    : mCompiler(compiler), mOuter(std::move(compiler->mSoughtKeywords))
{
    mCompiler->mSoughtKeywords = std::move(words);
}

TCompiler::TSoughtKeywords::~TSoughtKeywords()
{
    mCompiler->mSoughtKeywords = std::move(mOuter);
}

std::pair<std::size_t, std::size_t> TCompiler::SoughtKeywordIn(const std::string& name, bool fromStart) const
{
    for (std::size_t at = fromStart ? 0 : 1; at < name.size(); ++at) {
        for (const std::string_view word : mSoughtKeywords) {
            if (name.compare(at, word.size(), word) == 0) return {at, word.size()};
        }
    }
    return {0, 0};
}

int64_t TCompiler::SplitBlamedForFailure(int64_t start, int64_t failedAt) const
{
    return last_name_between(mSplitNameAt, start, failedAt);
}

int64_t TCompiler::WholeNameBeforeFailure(int64_t start, int64_t failedAt) const
{
    return last_name_between(mWholeNameAt, start, failedAt);
}

int64_t TCompiler::SplitRunOnByLastToken() const
{
    // The token is the keyword of a split name (PRINT END from PRINT ENDX)...
    if (mSplitNameAt.count(mTokenStart) != 0) return mTokenStart;
    // ...or what followed the keyword in it (END X=2 from ENDX=2).
    auto split = mSplitNameAt.lower_bound(mTokenStart);
    if (split == mSplitNameAt.begin()) return -1;
    --split;
    return split->first + static_cast<int64_t>(split->second.Keyword) == mTokenStart ? split->first : -1;
}

bool TCompiler::SplitAWholeName() const
{
    for (const auto& [at, split] : mSplitNameAt) {
        if (mWholeNames.count(split.Name) != 0) return true;
    }
    return false;
}

void TCompiler::ResetForAnotherPass()
{
    MidCode->Clear();
    InitDefVarTypeTable();
    DosBasicSignCount = 0;
    DataMode = false;
    InUserFuncDef = false;
    StatementEndsValue = false;
    CurUserFuncInfo = nullptr;
    mFailedAt.clear();
    mFaultyStatementAt.clear();
    mUnclosedAt.clear();
    mSplitNameAt.clear();
    mWholeNameAt.clear();
}

bool TCompiler::CompileReadingNames(const char* text)
{
    mWholeNames.clear();
    mSplitNameAt.clear();
    mWholeNameAt.clear();
    bool compiled = CompilePass(text);
    for (int pass = 1; compiled && mOldListings && pass < MAX_PASSES && SplitAWholeName(); ++pass) {
        ResetForAnotherPass();
        compiled = CompilePass(text);
    }
    if (compiled && !mOldListings && !mJoinedKeywordUses.empty()) KeepJoinedUsesTheSettingSplits(text);
    // A name a reading took whole, which a later reading split again, is no name.
    std::erase_if(mWholeNameUses, [this](const TJoinedKeywordUse& use) { return mWholeNames.count(use.Name) == 0; });
    return compiled;
}

void TCompiler::KeepJoinedUsesTheSettingSplits(const char* text)
{
    TMidCode scratch;
    TCompiler underTheSetting(&scratch, nullptr, mCompatModePreference);
    underTheSetting.SetOldListings(true);
    underTheSetting.SetStopCheck(mStopCheck);
    underTheSetting.Compile(text, nullptr);
    if (underTheSetting.Stopped()) return;
    std::erase_if(mJoinedKeywordUses, [&underTheSetting](const TJoinedKeywordUse& use) {
        return underTheSetting.mWholeNames.count(use.Name) != 0;
    });
}
