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
#include "language/JoinedKeywords.h"
#include "language/ListingNames.h"
#include "language/MidCode.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Each pass reads at least one more name whole; a listing that would need more passes
// keeps what the last one read.
constexpr int MAX_PASSES = 8;
// A statement is read again for at most so many of its names: each reading compiles it
// whole, with whatever it holds (an IF's branches, a loop's body).
constexpr size_t MAX_NAMES_READ_WHOLE = 16;

// Gives a member back its value when the statement that set it for its readings ends.
template <typename T>
class TScoped {
public:
    explicit TScoped(T& value) : mValue(value), mOuter(value) {}
    ~TScoped() { mValue = mOuter; }
    TScoped(const TScoped&) = delete;
    TScoped& operator=(const TScoped&) = delete;

private:
    T& mValue;
    T mOuter;
};

// Statements whose keyword a name and "=" follow in their own form: a name stored into
// that begins with one of these keywords is the statement. A name joined to ELSE, THEN
// or FN is one a PC-98 listing could not keep.
bool keyword_takes_an_equals_sign(std::string_view keyword)
{
    static constexpr std::string_view KEYWORDS[] = {"FOR",  "LET", "IF",   "WHILE", "ON", "LSET",
                                                    "RSET", "DEF", "ELSE", "THEN",  "FN"};
    return std::find(std::begin(KEYWORDS), std::end(KEYWORDS), keyword) != std::end(KEYWORDS);
}

bool holds_an_operand_keyword(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (operand_keyword_prefix_length(text.substr(at)) > 0) return true;
    }
    return false;
}

// A letter, digit or mark of a name as written.
bool is_word_char(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '$' || c == '%' || c == '!' || c == '#' || c == '.';
}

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
    // The names an earlier compile of the text after the statement's start split are
    // read again.
    ForgetNamesReadFrom(start + 1);
    const TScoped<bool> crunchedScope(mCrunched);
    const TScoped<int64_t> headScope(mKeywordHeadAt);
    const TScoped<std::vector<int64_t>> cutScope(mCutInsideByCrunchedReading);
    mCutInsideByCrunchedReading.clear();
    // A statement inside a crunched one (an IF's branches) is crunched too. One whose
    // first word is a keyword joined to a name (IFA, FORI, PRINTA) is read crunched
    // first; any other is read spaced, names whole, and crunched only where that fails
    // (IF A=BTHEN100, whose THEN stands nowhere but inside a name).
    const bool inherited = mCrunched;
    const std::string line = CurLineNumText;
    // So is one whose keyword a sign or quote follows (PRINT"A";QIMPX, PRINT-1;QORX).
    // One written without a blank (X=DXOR4) is read crunched with its first word read
    // as the spaced reading reads it (ORB=DXOR4, PRINTER=1 with ORB and PRINTER names),
    // and then, where its first word begins with a keyword, crunched from its start
    // (FORM=1TO3 where FORM is a name elsewhere).
    const bool keywordHead = mSplitNameAt.count(start) != 0 || KeywordJoinedToASignAt(start);
    const bool noBlank = !inherited && !keywordHead && WrittenWithoutBlanksAt(start);
    bool crunched = inherited || keywordHead || noBlank;
    const int readings = inherited || (noBlank && !KeywordBeginsWordAt(start)) ? 1 : 2;
    // The names the first reading noted read whole, its first word's too (FORM of
    // FORM=1TO3, which the crunched reading takes as FOR M), are no reading of the
    // statement where the other one is taken.
    const size_t usesBefore = mWholeNameUses.size() - (!mWholeNameUses.empty() && mLastWholeNameUseAt == start ? 1 : 0);
    for (int reading = 0; reading < readings; ++reading) {
        if (reading > 0) {
            // The words the family's reader cut are cut by any reading taken after it.
            if (crunched) {
                for (auto inside = mInnerSplitAt.upper_bound(start); inside != mInnerSplitAt.end(); ++inside)
                    mCutInsideByCrunchedReading.push_back(inside->first);
            }
            if (!noBlank) crunched = !crunched;
            ForgetWholeNameUsesFrom(usesBefore);
            ForgetNamesReadFrom(start);
            ForgetJumpOperandsFrom(start);
            SrcPos = start;
        }
        mCrunched = crunched;
        mKeywordHeadAt = crunched && !inherited && (!noBlank || reading > 0) ? start : -1;
        if (reading > 0) first = Token();
        TFaultyStatement failure;
        const bool afterCrunched = reading > 0 && !crunched;
        if (CompileStatementOneWay(first, afterThenElse, start, afterCrunched, step, &failure)) {
            if (!inherited) NoteCrunchedReading(start, line);
            return true;
        }
        // The first reading's error, unless only the other names a word and fails no
        // sooner: a spaced OPEN that fails at its mode blames no RANDOM the crunched
        // reading cut.
        if (reading == 0 || (fault->Name.empty() && !failure.Name.empty() && failure.FailedAt >= fault->FailedAt))
            *fault = failure;
    }
    if (fault->Name.empty()) fault->Name = fault->FailedWord;
    // No reading compiles: none of its words is told as read one way.
    mTwoWayReadingAt.erase(mTwoWayReadingAt.lower_bound(start), mTwoWayReadingAt.end());
    return false;
}

std::string TCompiler::UpperWordAt(int64_t at) const
{
    std::string word(SrcText + at, static_cast<std::size_t>(WordEndAt(at) - at));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

bool TCompiler::KeywordBeginsWordAt(int64_t at) const
{
    return keyword_prefix_length(UpperWordAt(at)) > 0;
}

bool TCompiler::KeywordJoinedToASignAt(int64_t start) const
{
    const std::string word = UpperWordAt(start);
    if (word.empty() || keyword_prefix_length(word) != word.size()) return false;
    const int64_t end = start + static_cast<int64_t>(word.size());
    const char next = SrcText[end];
    return std::string_view(" \t\r\n:'").find(next) == std::string_view::npos && next != '\0';
}

bool TCompiler::WrittenWithoutBlanksAt(int64_t start) const
{
    // Up to the statement's end: a colon outside quotes, a remark or the line's end;
    // blanks before the end, or before an ELSE that ends it, are none of the statement's.
    bool quoted = false;
    bool blank = false;
    for (int64_t at = start;; ++at) {
        const char c = SrcText[at];
        if (c == '\0' || c == '\n' || c == '\r') return true;
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == ':' || c == '\'') return true;
        if (blank && c != ' ' && c != '\t') return UpperWordAt(at).starts_with("ELSE");
        blank = c == ' ' || c == '\t';
    }
}

void TCompiler::ForgetNamesReadFrom(int64_t position)
{
    for (auto* names : {&mSplitNameAt, &mWholeNameAt, &mInnerSplitAt})
        names->erase(names->lower_bound(position), names->end());
    mCrunchedReadingAt.erase(mCrunchedReadingAt.lower_bound(position), mCrunchedReadingAt.end());
    mTwoWayReadingAt.erase(mTwoWayReadingAt.lower_bound(position), mTwoWayReadingAt.end());
}

void TCompiler::NoteCrunchedReading(int64_t start, const std::string& line)
{
    // The statement reads otherwise spaced where a keyword was found inside a name, up
    // to the first statement of a loop's body noted on its own.
    const auto nested = mCrunchedReadingAt.upper_bound(start);
    const int64_t end = nested != mCrunchedReadingAt.end() && nested->first < SrcPos ? nested->first : SrcPos;
    // A name ended where a name the listing keeps begins (X of XMODE, MODE kept) had no
    // keyword read inside it.
    auto inside = mInnerSplitAt.lower_bound(start);
    while (inside != mInnerSplitAt.end() && inside->first < end &&
           mWholeNameAt.count(inside->first + static_cast<int64_t>(inside->second.At)) != 0)
        ++inside;
    if (inside == mInnerSplitAt.end() || inside->first >= end) return;
    mCrunchedReadingAt[start] = {inside->second.Name, line};
}

std::vector<TJoinedKeywordUse> TCompiler::CrunchedReadings() const
{
    std::vector<TJoinedKeywordUse> readings;
    for (const auto& [at, reading] : mCrunchedReadingAt) readings.push_back(reading);
    return readings;
}

std::vector<TTwoWayReading> TCompiler::TwoWayReadings() const
{
    std::vector<TTwoWayReading> readings;
    for (const auto& [at, reading] : mTwoWayReadingAt) readings.push_back(reading);
    return readings;
}

bool TCompiler::JumpsToAValueFrom(int64_t start) const
{
    for (auto jump = mJumpOperands.lower_bound(start); jump != mJumpOperands.end() && jump->first < SrcPos; ++jump) {
        const std::string& keyword = jump->second.Keyword;
        if (!jump->second.Literal && (keyword == "GOTO" || keyword == "GOSUB")) return true;
    }
    return false;
}

bool TCompiler::ReadKeywordLedNamesAfter(int64_t start, const std::vector<std::string>& madeWhole,
                                         const std::string& head) const
{
    const int64_t end = SrcPos;
    const auto split = mSplitNameAt.upper_bound(start);
    if (split != mSplitNameAt.end() && split->first < end) return true;
    for (auto whole = mWholeNameAt.upper_bound(start); whole != mWholeNameAt.end() && whole->first < end; ++whole) {
        const std::string& name = whole->second.Name;
        if (name != head && std::find(madeWhole.begin(), madeWhole.end(), name) != madeWhole.end()) return true;
    }
    return false;
}

bool TCompiler::ReadWholeAWordCutInside(int64_t start) const
{
    for (const int64_t at : mCutInsideByCrunchedReading) {
        if (at > start && at < SrcPos && mInnerSplitAt.count(at) == 0) return true;
    }
    return false;
}

bool TCompiler::CompileStatementOneWay(TToken first, bool afterThenElse, int64_t start, bool afterCrunched,
                                       TStatementStep* step, TFaultyStatement* fault)
{
    std::vector<std::string> madeWhole;
    // The names this statement made whole that were none before: a failure forgets them.
    std::vector<std::string> addedWhole;
    const auto headSplit = mSplitNameAt.find(start);
    const std::string head = headSplit != mSplitNameAt.end() ? headSplit->second.Name : std::string();
    // A statement that does nothing here passes over whatever follows its keyword, so
    // the keyword read from a name compiles anyway (CLEARED=1, CMD$="X"): the name is
    // read whole where that compiles, and the keyword is taken where it does not.
    std::optional<size_t> ignoredWith;
    const bool userFunction = first.kind == tkUserFunc && first.text.find(' ') == std::string::npos;
    for (;;) {
        const TTakeBackMark mark = MarkForTakeBack();
        const size_t idleUses = mIdleUses.size();
        const size_t wholeNames = mWholeNames.size();
        mRaisedKey = nullptr;
        mStopWordAt = -1;
        mIgnoredStatementAt = -1;
        const char* key = CE_SYNTAX_ERR;
        // The failure of the statement a loop's head ran on into, which the head's is.
        TFaultyStatement runOnFault;
        int64_t blamed = -1;
        int64_t failedAt = SrcPos;
        // Where the token the reading failed at begins.
        int64_t failedToken = -1;
        bool rejected = false;
        try {
            *step = CompileStatement(first, afterThenElse);
            if (mIgnoredStatementAt == start && mSplitNameAt.count(start) != 0) {
                blamed = start;
                if (!ignoredWith) ignoredWith = madeWhole.size();
            } else {
                const bool ends = step->EndsStatements || ends_statement(step->Next);
                // A statement may run on into the next here; a name read whole that
                // makes it (FORI=1 TO from FORI=1TO) is no reading of it.
                blamed = ends ? -1 : SplitRunOnByLastToken();
                if (ends || (blamed < 0 && madeWhole.empty())) {
                    // A crunched GOTO or GOSUB jumps to a line: GOTOX=1 is no GOTO.
                    if (mCrunched && mKeywordHeadAt == start && JumpsToAValueFrom(start)) {
                        blamed = start;
                    } else if (!afterCrunched ||
                               (!ReadKeywordLedNamesAfter(start, madeWhole, head) && !ReadWholeAWordCutInside(start))) {
                        return true;
                    } else {
                        rejected = true;
                    }
                } else if (blamed < 0) {
                    failedAt = mTokenStart;
                    failedToken = mTokenStart;
                    blamed = SplitBlamedForFailure(start, failedAt);
                }
            }
        } catch (const TException&) {
            if (failed_lines::RunErrorNumber(mRaisedKey) == 0) throw;
            key = mRaisedKey;
            failedAt = SrcPos;
            failedToken = mTokenStart;
            blamed = SplitBlamedForFailure(start, failedAt);
            runOnFault = std::exchange(mRunOnFault, TFaultyStatement());
        }
        // Whatever the statement began is taken back, a loop's body too: its lines are
        // compiled again after it.
        TakeBack(mark);
        // A reading taken back notes no statement that does nothing.
        mIdleUses.resize(idleUses);
        if (rejected) break;
        // The reading taken back may have taken the blamed split with it.
        const auto blamedSplit = blamed >= 0 ? mSplitNameAt.find(blamed) : mSplitNameAt.end();
        const TSplitName* split = blamedSplit != mSplitNameAt.end() ? &blamedSplit->second : nullptr;
        if (fault->Key == nullptr) fault->FailedAt = failedAt;
        if (fault->Key == nullptr && runOnFault.Key != nullptr) {
            *fault = runOnFault;
        } else if (fault->Key == nullptr) {
            fault->Key = key;
            const int64_t whole = WholeNameBeforeFailure(start, failedAt);
            const int64_t inside = last_name_between(mInnerSplitAt, start, failedAt);
            const bool stopWord = mStopWordAt >= start && mStopWordAt >= std::max(inside, blamed);
            // The keyword split from a name was found inside the name before it: TO of
            // MOTOR (THENMOTOR=5, read MO TO R).
            const bool keywordInside =
                inside >= 0 && blamed >= 0 && inside + static_cast<int64_t>(mInnerSplitAt.at(inside).At) == blamed;
            // The statement's first word read as its keyword, where the reading went on
            // past the word, was read right (IFTOTAL of IFTOTAL<>XOR(5), FORI of
            // FORI=1TO), unless a blank follows it (DIMM A(3) is written as one word);
            // so was a name read whole that the failure lies beyond (TOTAL of PRINT
            // TOTAL+): the word the reading failed at is named instead.
            const bool headReadRight = split != nullptr && blamed == start && failedAt > WordEndAt(start) &&
                                       SrcText[WordEndAt(start)] != ' ' && SrcText[WordEndAt(start)] != '\t';
            const bool wholeBlamed = whole >= 0 && failedAt <= WordEndAt(whole);
            // A split word the reading went on past whole was read right too (TO3STEP of
            // FORI=1TO3STEP), and so was an ELSE or THEN that ended a value an operand
            // was missing from (ELSEPRINT of PRINTX+ELSEPRINT): the operand is missing
            // where the value ends.
            const bool valueEndedAtSplit = split != nullptr && key == CE_MISSING_OPERAND && failedToken == blamed &&
                                           split->Keyword == 4 &&
                                           (split->Name.rfind("ELSE", 0) == 0 || split->Name.rfind("THEN", 0) == 0);
            const bool splitReadRight = split != nullptr && blamed != start &&
                                        ((failedToken == WordEndAt(blamed) && !keywordInside) || valueEndedAtSplit);
            if (stopWord) {
                // The word the reading stopped at: PRNT, THN.
                fault->Name = mStopWord;
            } else if (inside >= 0 && (inside > blamed || keywordInside)) {
                const TSplitName& cut = mInnerSplitAt.at(inside);
                // The word as written, not what was left of it where the keyword was
                // found (NSTEPSSTEP2, not SSTEP2).
                fault->Name = WrittenWordAt(inside, inside + static_cast<int64_t>(cut.At + cut.Keyword));
                fault->Keyword = cut.Name.substr(cut.At, cut.Keyword);
                fault->KeywordInside = true;
            } else if (split != nullptr && !headReadRight && !splitReadRight) {
                fault->Name = WrittenWordAt(blamed, blamed + static_cast<int64_t>(split->Keyword));
                fault->Keyword = split->Name.substr(0, split->Keyword);
                // The word written may hold the keyword its split part begins with (VECTOR).
                const std::string& word = fault->Name;
                fault->KeywordInside =
                    word.size() < fault->Keyword.size() ||
                    !std::equal(fault->Keyword.begin(), fault->Keyword.end(), word.begin(),
                                [](char keyword, char written) {
                                    return keyword == std::toupper(static_cast<unsigned char>(written));
                                });
            } else if (wholeBlamed) {
                fault->Name = mWholeNameAt.at(whole).Name;
                fault->Keyword = fault->Name.substr(0, mWholeNameAt.at(whole).Keyword);
            } else if (userFunction) {
                // FNAME$="A": no statement begins with a function, whose FN took the name.
                fault->Name = first.text;
                fault->Keyword = "FN";
            } else if (failedToken >= start &&
                       (headReadRight || splitReadRight || whole >= 0 || key == CE_SYNTAX_ERR || key == CE_NO_RPAR)) {
                // Where a word read right would have been named, or a syntax error
                // would name none (RANDOM of OPEN "T" FOR RANDOM).
                fault->FailedWord = WordWhereReadingFailed(start, failedToken, valueEndedAtSplit);
            }
        }
        // Only a statement's first word, or one stored into as a statement's first word
        // (COLORS=4, then PRINT COLORS), is tried whole: any other word is cut as the
        // PC-98's reader cut it, and its statement's error names it (FORI=1TOVECTOR).
        if (split == nullptr || madeWhole.size() == MAX_NAMES_READ_WHOLE) break;
        if (blamed != start && mKeywordLedHeads.count(split->Name) == 0) break;
        // A name this statement already made whole that is read split again (GOTOX in
        // IFGOTOX=2THEN, where IF needs GOTO) would leave the next reading as this one
        // was, unless this one changed the names the listing keeps whole or the head. It
        // is listed once more all the same, as that reading would list it.
        const bool readAgain = blamed != mKeywordHeadAt && mWholeNames.size() == wholeNames &&
                               std::find(madeWhole.begin(), madeWhole.end(), split->Name) != madeWhole.end();
        madeWhole.push_back(split->Name);
        if (readAgain) break;
        // So would the next reading where the name reads as it did however it is kept,
        // and the reading changed nothing it depends on: it is not made, as its failure
        // would cost what this one did, the exception thrown through every level.
        if (blamed != mKeywordHeadAt && mWholeNames.size() == wholeNames && ReadsTheSameWithNameWhole(start, blamed)) {
            madeWhole.push_back(split->Name);
            break;
        }
        if (mWholeNames.insert(split->Name).second) addedWhole.push_back(split->Name);
        // The first word of a crunched statement made whole is a name from now on.
        if (blamed == mKeywordHeadAt) mKeywordHeadAt = -1;
        ForgetNamesReadFrom(start);
        SrcPos = start;
        first = Token();
    }
    // No reading compiles: the names stay split, as the error names them, or as the
    // statement that does nothing read them.
    const size_t kept = ignoredWith.value_or(0);
    for (size_t i = kept; i < madeWhole.size(); ++i) {
        if (std::find(addedWhole.begin(), addedWhole.end(), madeWhole[i]) != addedWhole.end())
            mWholeNames.erase(madeWhole[i]);
    }
    if (!ignoredWith) return false;
    ForgetNamesReadFrom(start);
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

bool TCompiler::BeginsWithSoughtKeyword(const std::string& name) const
{
    for (const std::string_view word : mSoughtKeywords) {
        if (name.compare(0, word.size(), word) == 0) return true;
    }
    return false;
}

int64_t TCompiler::SplitBlamedForFailure(int64_t start, int64_t failedAt) const
{
    // A word no name can be, its type mark before its end (PRINT#1), is read right as
    // the keyword and what follows: the failure is elsewhere.
    auto split = mSplitNameAt.upper_bound(failedAt);
    while (split != mSplitNameAt.begin()) {
        --split;
        if (split->first < start) break;
        const std::string& name = split->second.Name;
        if (name.find_first_of("#$%!") >= name.size() - 1) return split->first;
    }
    return -1;
}

int64_t TCompiler::WordEndAt(int64_t at) const
{
    while (is_word_char(SrcText[at])) ++at;
    return at;
}

namespace {

// The bytes of the character at text[at]: a kanji, kana or graphic of the list is named
// whole, not by its first byte. A byte that begins no whole UTF-8 sequence is one.
std::size_t character_length_at(const char* text, int64_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                               : lead >= 0xE0                ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + static_cast<int64_t>(k)]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

std::string TCompiler::WordWhereReadingFailed(int64_t start, int64_t token, bool valueEnded) const
{
    const auto upper = [](std::string word) {
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    };
    // A word or number that failed is named whole (XOR of XOR(5), 2 of FNA((1) 2)).
    if (!valueEnded && std::isalnum(static_cast<unsigned char>(SrcText[token]))) return UpperWordAt(token);
    // A sign that failed is named (")" of PRINT )); at a statement's end, the last word
    // before it with the signs after it (C+ of PRINTC+), without the keywords read off
    // its front and a number joined to it (TO of FORI=1TO).
    const char sign = valueEnded ? '\0' : SrcText[token];
    // A number written with & is named whole (&O10).
    if (sign == '&') {
        int64_t end = token + 1;
        while (std::isalnum(static_cast<unsigned char>(SrcText[end]))) ++end;
        return upper(std::string(SrcText + token, static_cast<size_t>(end - token)));
    }
    // A text is named with its quotes ("B" of INSTR("ABC" "B")).
    if (sign == '"') {
        int64_t close = token + 1;
        while (SrcText[close] != '"' && SrcText[close] != '\n' && SrcText[close] != '\0') ++close;
        return std::string(SrcText + token, static_cast<size_t>(close - token + (SrcText[close] == '"' ? 1 : 0)));
    }
    if (sign != '\0' && sign != '\n' && sign != '\r' && sign != ':' && sign != '\'')
        return std::string(SrcText + token, character_length_at(SrcText, token));
    int64_t end = token;
    while (end > start && (SrcText[end - 1] == ' ' || SrcText[end - 1] == '\t')) --end;
    int64_t begin = end;
    while (begin > start && !is_word_char(SrcText[begin - 1]) &&
           std::string_view(" \t:\"").find(SrcText[begin - 1]) == std::string_view::npos)
        --begin;
    while (begin > start && is_word_char(SrcText[begin - 1])) --begin;
    // The keywords read off its front go, and so does a number a keyword follows (3 of
    // TO3STEP, which names STEP).
    for (;;) {
        int64_t digits = begin;
        while (digits < end && std::isdigit(static_cast<unsigned char>(SrcText[digits]))) ++digits;
        if (digits > begin && digits < end &&
            keyword_prefix_length(upper(std::string(SrcText + digits, static_cast<size_t>(end - digits)))) > 0) {
            begin = digits;
            continue;
        }
        const auto split = mSplitNameAt.find(begin);
        if (split == mSplitNameAt.end()) break;
        const int64_t after = begin + static_cast<int64_t>(split->second.Keyword);
        if (after >= end) break;
        begin = after;
    }
    // A number standing alone is the word (1 of LEFT$(A$,1, a parenthesis short).
    return upper(std::string(SrcText + begin, static_cast<size_t>(end - begin)));
}

int64_t TCompiler::WholeNameBeforeFailure(int64_t start, int64_t failedAt) const
{
    return last_name_between(mWholeNameAt, start, failedAt);
}

bool TCompiler::NameEndsAKeywordLedWord(int64_t at) const
{
    auto split = mSplitNameAt.lower_bound(at);
    if (split == mSplitNameAt.begin()) return false;
    --split;
    return split->first + static_cast<int64_t>(split->second.Keyword) == at;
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

bool TCompiler::ReadsTheSameWithNameWhole(int64_t start, int64_t blamed) const
{
    // The statement needs the keyword the name begins with there (GOTOX after IF)...
    const auto found = mSplitNameAt.find(blamed);
    if (found == mSplitNameAt.end()) return false;
    const TSplitName& split = found->second;
    if (!split.SplitAnyway) return false;
    // ...and no other word the reading read begins with the name: every word it read
    // begins on the statement's line, up to the furthest name read.
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::string& name = split.Name;
    for (int64_t at = start; at <= mFurthestNameAt; ++at) {
        if (SrcText[at] == '\n' || SrcText[at] == '\0') return false;
        if (at == blamed || upper(SrcText[at]) != name[0]) continue;
        size_t same = 1;
        while (same < name.size() && upper(SrcText[at + static_cast<int64_t>(same)]) == name[same]) ++same;
        if (same == name.size()) return false;
    }
    return true;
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
    mVarsMade.clear();
    mSplitNameAt.clear();
    mWholeNameAt.clear();
    mInnerSplitAt.clear();
    mCrunchedReadingAt.clear();
    mTwoWayReadingAt.clear();
}

bool TCompiler::CompileReadingNames(const char* text)
{
    // The names the listing gives a value that begin with a keyword (TOTAL=5) are names
    // from the start; the others settle where a keyword stands inside a word.
    TListingNames listed = mOldListings ? names_given_a_value(text) : TListingNames();
    mListingNames = std::move(listed.Given);
    mKeywordLedHeads = std::move(listed.KeywordLed);
    mListingFunctions = std::move(listed.Functions);
    mWholeNames.clear();
    for (const std::string& name : mListingNames) {
        if (keyword_prefix_length(name) > 0) mWholeNames.insert(name);
    }
    // A name stored into as a statement's first word is a name (COLORS=4, PRINTER=1),
    // unless its keyword's own statement is written with a name and "=" after it
    // (FORM=1TO3, LETQ=2) or a condition (IFA=1THEN, WHILEA=1), or a keyword a
    // statement reads after a value stands in it (PRINTCUSTOMERELSED=1, with ELSE).
    for (const std::string& name : mKeywordLedHeads) {
        const std::size_t keyword = keyword_prefix_length(name);
        if (!keyword_takes_an_equals_sign(std::string_view(name).substr(0, keyword)) &&
            !holds_an_operand_keyword(std::string_view(name).substr(keyword)))
            mWholeNames.insert(name);
    }
    mSplitNameAt.clear();
    mWholeNameAt.clear();
    mInnerSplitAt.clear();
    mCrunchedReadingAt.clear();
    mTwoWayReadingAt.clear();
    mCrossedForAt.clear();
    mWendlessWhileAt.clear();
    // A pass that begins with the names whole the one before began with reads as that
    // one did: the passes end when one adds no name read whole.
    std::set<std::string> wholeBefore = mWholeNames;
    bool compiled = CompilePassPairingLoops(text);
    for (int pass = 1; compiled && mOldListings && pass < MAX_PASSES && SplitAWholeName() && mWholeNames != wholeBefore;
         ++pass) {
        wholeBefore = mWholeNames;
        ResetForAnotherPass();
        compiled = CompilePassPairingLoops(text);
    }
    if (compiled && !mOldListings && !mJoinedKeywordUses.empty()) KeepJoinedUsesTheSettingSplits(text);
    // A name a reading took whole, which a later reading split again, is no name.
    std::erase_if(mWholeNameUses, [this](const TJoinedKeywordUse& use) { return mWholeNames.count(use.Name) == 0; });
    return compiled;
}

bool TCompiler::CompilePassPairingLoops(const char* text)
{
    // Each pass made again knows one loop more than the pass before, and a listing has
    // so many: the passes end.
    bool compiled = CompilePass(text);
    while (compiled && mLoopsToPairAgain) {
        ResetForAnotherPass();
        compiled = CompilePass(text);
    }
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
