// Faulty statements under the old-listings setting. The Microsoft family reads a
// statement only when the run reaches it: the statements before a typo run, and a
// typo in a branch not taken is never seen. So a statement that does not compile is
// taken back and compiled as one that raises its error in its place, and the compile
// goes on after it, where the family's RESUME NEXT would go on: at the next colon,
// or at an ELSE, which ends the branch it stands in.

#include "language/Compiler.h"
#include "language/MidCode.h"

#include <cctype>
#include <set>
#include <string>

namespace {

// The word ELSE at `at`, in either case, not the end of a longer name.
bool else_word_at(const char* text, int64_t at)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (int64_t i = 0; i < 4; ++i) {
        const char c = text[at + i];
        if (c != "ELSE"[i] && c != "else"[i]) return false;
    }
    return at == 0 || !letter(text[at - 1]);
}

// The word ELSE at `at` inside a crunched word (IMPSELSER of PRINTT AND IMPSELSER=36,
// IMPS a name), which the crunched reading reads as ELSE unless the listing gives the
// whole word a value.
bool else_inside_word_at(const char* text, int64_t at, const std::set<std::string>& listed)
{
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (int64_t i = 0; i < 4; ++i) {
        if (upper(text[at + i]) != "ELSE"[i]) return false;
    }
    const auto inWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '%' || c == '!' || c == '#' || c == '.';
    };
    int64_t begin = at;
    while (begin > 0 && inWord(text[begin - 1])) --begin;
    int64_t end = at + 4;
    while (inWord(text[end])) ++end;
    std::string word;
    for (int64_t i = begin; i < end; ++i) word += upper(text[i]);
    return listed.count(word) == 0;
}

// An IF that begins a statement at `at`: after THEN, ELSE or a colon, blanks between,
// as a crunched branch writes it (THENIFA=1THEN). An IF inside a name (DIFF) is none.
bool if_statement_at(const char* text, int64_t start, int64_t at)
{
    if ((text[at] != 'I' && text[at] != 'i') || (text[at + 1] != 'F' && text[at + 1] != 'f')) return false;
    int64_t before = at;
    while (before > start && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    if (before > start && text[before - 1] == ':') return true;
    if (before - 4 < start) return false;
    const auto word = [&](const char* upper) {
        for (int64_t i = 0; i < 4; ++i) {
            const char c = text[before - 4 + i];
            if (c != upper[i] && c != upper[i] + ('a' - 'A')) return false;
        }
        return true;
    };
    return word("THEN") || word("ELSE");
}

}  // namespace

TCompiler::TStatementStep TCompiler::CompileStatementOrItsError(const TToken& first, bool afterThenElse, bool inBranch)
{
    // A colon, a loop's end and the line's end are no statements of their own.
    // An unpaired NEXT split from a name (NEXTX=1) may be the name.
    const bool unpairedJoinedNext = first.kind == tkNext && mOpenFors.empty() && mSplitNameAt.count(mTokenStart) != 0;
    switch (first.kind) {
    case tkNext:
        if (unpairedJoinedNext) break;
        return CompileStatement(first, afterThenElse);
    case tkColon:
    case tkWend:
    case tkElse:
    case tkEot:
    case tkEol: return CompileStatement(first, afterThenElse);
    default: break;
    }
    // Every token comes from the tokenizer, so the statement begins where it began.
    const int64_t start = mTokenStart;
    TFaultyStatement fault;
    // A statement found faulty once is not compiled again when a loop's body around it
    // is: each such compile would repeat the ones inside it.
    const auto known = mFaultyStatementAt.find(start);
    if (known != mFaultyStatementAt.end()) {
        fault = known->second;
    } else {
        TStatementStep step;
        if (CompileStatementReadingNames(first, afterThenElse, start, &step, &fault)) return step;
        mFaultyStatementAt[start] = fault;
    }
    SrcPos = start;
    SkipFaultyStatement(first.kind == tkIf, inBranch);
    // The error of a statement a loop's head runs on into is the head's: raised in the
    // body, it would not be reached where the body never runs.
    if (start == mRunOnBodyAt) {
        mRunOnFailed = true;
        mRunOnFault = fault;
        RaiseCompileError(fault.Key);
    }
    const char* relation = fault.KeywordInside ? ", which holds the keyword " : ", which begins with the keyword ";
    const std::string detail = fault.Keyword.empty() ? fault.Name : fault.Name + relation + fault.Keyword;
    GenRunError(CurLineNumText, fault.Key, detail);
    return {Token()};
}

TToken TCompiler::CompileLoopBody(const TLoopBody& body)
{
    const int64_t outer = mRunOnBodyAt;
    // A run-on statement that begins with TO or STEP is the head read short (FOR I=1
    // TO VEC, then TO R, from FORI=1TOVECTOR); any other is a statement of its own.
    const TTokenKind kind = body.First.kind;
    const bool headReadShort = kind == tkTo || kind == tkStep;
    mRunOnBodyAt = mOldListings && headReadShort ? body.FirstStart : -1;
    try {
        TToken token = CompileBlock(body.First);
        mRunOnBodyAt = outer;
        return token;
    } catch (...) {
        mRunOnBodyAt = outer;
        mRunOnFailed = false;
        throw;
    }
}

void TCompiler::SkipFaultyStatement(bool isIf, bool inBranch)
{
    // A faulty IF owns the first ELSE that no IF nested in it owns, as the family pairs
    // them: IF A THEN IF B THEN X ELSE Y ELSE Z gives the inner IF X ELSE Y. Its own
    // ELSE part runs to the line's end, or to an ELSE of the IF it stands in, which
    // still runs when its condition fails. Without an ELSE of its own it goes on at its
    // first colon, as the family's RESUME NEXT does.
    int64_t colon = -1;
    bool quoted = false;
    int32_t unpaired = isIf ? 1 : 0;
    bool ownElse = false;
    // The statement's own first word is passed over even when it reads ELSE (ELSEWHERE,
    // a name here), so that every faulty statement moves the read on.
    const int64_t start = SrcPos;
    for (;; ++SrcPos) {
        const unsigned char c = SrcByte(0);
        if (c == '\0' || c == '\n' || (!quoted && c == '\'')) break;
        if (c == '"') quoted = !quoted;
        if (quoted || SrcPos == start) continue;
        if (c == ':') {
            if (!isIf) return;
            if (colon < 0) colon = SrcPos;
            continue;
        }
        if (isIf && if_statement_at(SrcText, start, SrcPos)) {
            ++unpaired;
            continue;
        }
        if (!else_word_at(SrcText, SrcPos) && !(mCrunched && else_inside_word_at(SrcText, SrcPos, mListingNames)))
            continue;
        if (unpaired > 0) {
            --unpaired;
            ownElse = true;
            continue;
        }
        // An ELSE ends the branch the statement stands in; outside a branch it ends
        // the line, as the family's ELSE met as a statement does.
        if (inBranch) return;
        while (SrcByte(0) != '\0' && SrcByte(0) != '\n') ++SrcPos;
        return;
    }
    if (colon >= 0 && !ownElse) SrcPos = colon;
}
