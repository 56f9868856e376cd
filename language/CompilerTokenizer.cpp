// The tokenizer: reads the compile text one token at a time, on demand, with
// no token buffer and no backtracking. Character classes are plain ASCII and
// never depend on the C locale.

#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/JoinedKeywords.h"
#include "language/MidCode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(unsigned char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool IsIdentChar(unsigned char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '@' || c == '%' || c == '!' || c == '#' ||
           c == '$';
}

bool IsNumberChar(unsigned char c)
{
    return IsDigit(c) || c == '.' || c == '%' || c == '!' || c == '#';
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

unsigned char TCompiler::SrcByte(int64_t offset) const
{
    return static_cast<unsigned char>(SrcText[SrcPos + offset]);
}

void TCompiler::SkipSpace()
{
    while (IsBlank(SrcByte(0))) ++SrcPos;
}

TToken TCompiler::Token()
{
    // A byte-order mark at the start of a line opens no statement: the line's
    // number follows it.
    if ((SrcPos == 0 || SrcByte(-1) == '\n') && SrcByte(0) == 0xEF && SrcByte(1) == 0xBB && SrcByte(2) == 0xBF)
        SrcPos += 3;
    SkipSpace();
    mTokenStart = SrcPos;
    const unsigned char c = SrcByte(0);
    if (IsLetter(c) || c == '_') return TokenIdent();
    if (IsDigit(c) || c == '.') return TokenNum();
    switch (c) {
    case '\'': return TokenComment();
    case '"': return TokenString();
    case '&': return TokenHexOct();
    case '#': return TokenSharpInt();
    default: return TokenMisc();
    }
}

int TCompiler::TokenIdentKernel(std::string& buffer, int offset)
{
    // The first `offset` characters of the buffer are the caller's; the scan goes
    // on at the same offset in the text.
    buffer.resize(static_cast<std::size_t>(offset));
    int i = offset;
    while (IsIdentChar(SrcByte(i))) {
        buffer.push_back(ToUpper(static_cast<char>(SrcByte(i))));
        ++i;
    }
    return i;
}

TToken TCompiler::TokenIdent()
{
    std::string buffer;
    int n = TokenIdentKernel(buffer, 0);

    // "GO TO" is one keyword when exactly one space stands between the words.
    if (buffer == "GO" && SrcByte(2) == ' ' && ToUpper(static_cast<char>(SrcByte(3))) == 'T' &&
        ToUpper(static_cast<char>(SrcByte(4))) == 'O') {
        buffer = "GO TO";
        n = 5;
    }
    // "FN name" with one space is one user-function name.
    else if (buffer == "FN" && SrcByte(2) == ' ') {
        buffer = "FN ";
        n = TokenIdentKernel(buffer, 3);
    }

    // Under the old-listings setting a name that begins with a keyword is that keyword,
    // and the text after it is read on: FORI=1TO3, GOTO40, DEFFNX. DATA's items are
    // text, a label's name is kept whole, and so is a name the listing uses as one
    // (CompilerJoinedNames.cpp). A crunched statement finds keywords inside names too.
    if (mOldListings && !DataMode && !mReadingLabel) {
        mFurthestNameAt = std::max(mFurthestNameAt, mTokenStart);
        const std::string word = buffer;
        if (mCrunched) {
            ReadCrunchedName(buffer, &n);
        } else {
            const std::size_t keyword = keyword_prefix_length(buffer);
            const bool joined = keyword > 0 && keyword < buffer.size();
            const bool kept = KeptName(buffer);
            // A name the listing keeps that an operator follows (AANDB, MODELEQV3), where
            // no longer keyword begins the word.
            const std::size_t before = kept ? 0 : KeptNameBeforeKeyword(buffer);
            if (before > 0 && before >= keyword) {
                TakeKeptName(buffer, before, &n);
            } else if (joined && !kept) {
                mSplitNameAt[mTokenStart] = {buffer, keyword};
                buffer.resize(keyword);
                n = static_cast<int>(keyword);
            } else if (joined) {
                mWholeNameAt[mTokenStart] = {buffer, keyword};
                NoteWholeNameUse(buffer);
            }
        }
        NoteTwoWayReading(word, static_cast<std::size_t>(n));
    }

    TTokenKind& entry = MidCode->TokenKindMap[buffer];
    if (entry == tkNone) entry = StartsWith(buffer, "FN") ? tkUserFunc : tkVar;
    const TTokenKind kind = entry;

    if (kind == tkVar && buffer.back() == '@' && !DataMode) RaiseCompileError(CE_SYNTAX_ERR);

    SrcPos += n;
    return TToken(kind, buffer);
}

void TCompiler::NoteTwoWayReading(const std::string& word, std::size_t piece)
{
    // Only a word written crunched is told: a blank on either side of a word in a
    // statement read spaced keeps it whole, as LIST printed it.
    const int64_t end = mTokenStart + static_cast<int64_t>(word.size());
    const bool blankBefore = mTokenStart > 0 && IsBlank(static_cast<unsigned char>(SrcText[mTokenStart - 1]));
    const bool blankAfter = IsBlank(static_cast<unsigned char>(SrcText[end]));
    if (!mCrunched && (blankBefore || blankAfter)) return;
    if (word.find(' ') != std::string::npos) return;
    const bool keyword = keyword_prefix_length(std::string_view(word).substr(0, piece)) == piece;
    std::optional<TTwoWayReading> reading =
        other_reading(word, piece, keyword, [this](const std::string& name) { return KeptName(name); });
    if (!reading) return;
    // A name that begins a statement is stored into (NOTE=9 is no NOT E=9), and one
    // that begins with a statement's keyword is named as read whole apart.
    if (!keyword && StatementBeginsAt(mTokenStart)) return;
    reading->Line = CurLineNumText;
    reading->Column = ColumnOfItsLine(mTokenStart);
    widen_to_the_word(&*reading, word, piece);
    mTwoWayReadingAt[mTokenStart] = std::move(*reading);
}

int TCompiler::ColumnOfItsLine(int64_t at) const
{
    int64_t begin = at;
    while (begin > 0 && SrcText[begin - 1] != '\n') --begin;
    return static_cast<int>(at - begin) + 1;
}

bool TCompiler::StatementBeginsAt(int64_t at) const
{
    while (at > 0 && IsBlank(static_cast<unsigned char>(SrcText[at - 1]))) --at;
    if (at == 0 || SrcText[at - 1] == ':' || SrcText[at - 1] == '\n') return true;
    // After the line's number.
    int64_t digits = at;
    while (digits > 0 && IsDigit(static_cast<unsigned char>(SrcText[digits - 1]))) --digits;
    return digits < at && (digits == 0 || SrcText[digits - 1] == '\n');
}

void TCompiler::ReadCrunchedName(std::string& name, int* length)
{
    // A name the listing keeps whole that the next keyword follows (STEPSSTEP2), or that
    // is the whole word and no keyword the statement needs next (TOTAL in PRINTTOTAL, not
    // in FORI=1TOTAL), stays a name; the first word of a statement read crunched is its
    // keyword.
    const bool head = mTokenStart == mKeywordHeadAt;
    // A user function's name is read as its spaced twin reads it (DEFFNORB is DEF FNORB,
    // not DEF FN OR B): the longest function the listing defines that begins the word,
    // or else the word whole.
    if (name.rfind("FN", 0) == 0) {
        std::size_t function = 0;
        for (const std::string& defined : mListingFunctions) {
            if (defined.size() > function && name.rfind(defined, 0) == 0) function = defined.size();
        }
        if (function > 0 && function < name.size()) {
            name.resize(function);
            *length = static_cast<int>(function);
        }
        return;
    }
    std::size_t whole = 0;
    // A number ends a value, so an operator follows it: 8ANDY is 8 AND Y, ANDY a name.
    const bool operatorNext = AfterANumber(mTokenStart) && operand_keyword_prefix_length(name) > 0;
    if (!head && !operatorNext) {
        whole = KeptName(name) && !BeginsWithSoughtKeyword(name) ? name.size() : KeptNameBeforeKeyword(name);
        // A kept name that a number written with & follows ends in an operator where a
        // shorter kept name stands before it: BOR&O10 is B OR &O10, as no value follows
        // a value.
        if (whole == name.size() && SrcText[mTokenStart + static_cast<int64_t>(name.size())] == '&') {
            for (std::size_t size = name.size() - 1; size > 0; --size) {
                const std::string_view rest = std::string_view(name).substr(size);
                if (operand_keyword_prefix_length(rest) != rest.size() || !KeptName(name.substr(0, size))) continue;
                whole = size;
                break;
            }
        }
        // A kept name that holds the keyword the statement needs after a name it keeps
        // too is cut there: FORI=FACTORTO3 is FOR I=FACTOR TO 3 with FACTORTO3 a name.
        if (whole == name.size()) {
            for (std::size_t size = name.size() - 1; size > 0; --size) {
                if (!BeginsWithSoughtKeyword(name.substr(size)) || !KeptName(name.substr(0, size))) continue;
                whole = size;
                break;
            }
        }
    }
    // The longest match: a keyword longer than the name before it is taken (XORH is XOR H
    // where X is a name too).
    if (whole < keyword_prefix_length(name)) whole = 0;
    if (whole > 0) {
        TakeKeptName(name, whole, length);
        return;
    }
    const std::size_t keyword = keyword_prefix_length(name);
    if (keyword > 0) {
        if (keyword < name.size()) {
            mSplitNameAt[mTokenStart] = {name, keyword, 0, !head && BeginsWithSoughtKeyword(name)};
            name.resize(keyword);
            *length = static_cast<int>(keyword);
        }
        return;
    }
    // The name ends where a keyword begins inside it: AELSEB is A ELSE B, XMOD2 X MOD 2.
    for (std::size_t at = 1; at < name.size(); ++at) {
        const char c = name[at];
        if (c < 'A' || c > 'Z') continue;
        const std::size_t inside = operand_keyword_prefix_length(std::string_view(name).substr(at));
        if (inside == 0) continue;
        mInnerSplitAt[mTokenStart] = {name, inside, at};
        name.resize(at);
        *length = static_cast<int>(at);
        return;
    }
}

bool TCompiler::AfterANumber(int64_t at) const
{
    int64_t begin = at;
    while (begin > 0 && (IsDigit(static_cast<unsigned char>(SrcText[begin - 1])) || SrcText[begin - 1] == '.')) --begin;
    return begin < at && (begin == 0 || !IsIdentChar(static_cast<unsigned char>(SrcText[begin - 1])));
}

void TCompiler::TakeKeptName(std::string& name, std::size_t whole, int* length)
{
    const std::string kept = name.substr(0, whole);
    if (whole < name.size())
        mInnerSplitAt[mTokenStart] = {name, operand_keyword_prefix_length(std::string_view(name).substr(whole)), whole};
    const std::size_t keyword = keyword_prefix_length(kept);
    if (keyword > 0) {
        mWholeNameAt[mTokenStart] = {kept, keyword};
        NoteWholeNameUse(kept);
    }
    name.resize(whole);
    *length = static_cast<int>(whole);
}

bool TCompiler::KeptName(const std::string& name) const
{
    return mWholeNames.count(name) != 0 || mListingNames.count(name) != 0;
}

std::size_t TCompiler::KeptNameBeforeKeyword(const std::string& name) const
{
    for (std::size_t size = name.size() - 1; size > 0; --size) {
        if (operand_keyword_prefix_length(std::string_view(name).substr(size)) == 0) continue;
        if (KeptName(name.substr(0, size))) return size;
    }
    return 0;
}

std::string TCompiler::WrittenWordAt(int64_t at, int64_t readTo) const
{
    int64_t begin = at;
    while (begin > 0 && IsIdentChar(static_cast<unsigned char>(SrcText[begin - 1]))) --begin;
    // A number joined to the word (1ANDY) is no part of it...
    while (begin < at && !IsLetter(static_cast<unsigned char>(SrcText[begin]))) ++begin;
    // ...nor are the keywords read off its front (IF of IFGOTOX, TO of 1TOVECTOR). A
    // keyword found after a name in it (OR of FACTORTO3) leaves the word whole.
    for (auto split = mSplitNameAt.find(begin); split != mSplitNameAt.end(); split = mSplitNameAt.find(begin)) {
        const int64_t after = begin + static_cast<int64_t>(split->second.Keyword);
        if (after > at) break;
        begin = after;
    }
    // An IF's THEN or ELSE after the keyword the reading stopped at ends the word: the
    // reading never came to it (CUSTOMER of IFCUSTOMERTHENATHENA, read CUS TO MER).
    const auto clauseAt = [this](int64_t position) {
        for (const std::string_view clause : {"THEN", "ELSE"}) {
            const auto sameLetter = [](char written, char keyword) { return ToUpper(written) == keyword; };
            if (std::equal(clause.begin(), clause.end(), SrcText + position, sameLetter)) return true;
        }
        return false;
    };
    int64_t end = at;
    while (IsIdentChar(static_cast<unsigned char>(SrcText[end])) && (end < readTo || !clauseAt(end))) ++end;
    std::string word(SrcText + begin, static_cast<std::size_t>(end - begin));
    for (char& c : word) c = ToUpper(c);
    return word;
}

void TCompiler::NoteWholeNameUse(const std::string& name)
{
    if (!mWholeNamesNoted.insert(name).second) return;
    mWholeNameUses.push_back({name, CurLineNumText});
    mLastWholeNameUseAt = mTokenStart;
}

void TCompiler::ForgetWholeNameUsesFrom(size_t count)
{
    for (size_t use = count; use < mWholeNameUses.size(); ++use) mWholeNamesNoted.erase(mWholeNameUses[use].Name);
    mWholeNameUses.resize(count);
}

TToken TCompiler::LabelNameToken()
{
    struct TWholeNames {
        bool& reading;
        explicit TWholeNames(bool& flag) : reading(flag) { reading = true; }
        ~TWholeNames() { reading = false; }
        TWholeNames(const TWholeNames&) = delete;
        TWholeNames& operator=(const TWholeNames&) = delete;
    } whole(mReadingLabel);
    return Token();
}

bool TCompiler::KeywordAtReadPosition()
{
    std::string name;
    TokenIdentKernel(name, 0);
    return keyword_prefix_length(name) > 0;
}

void TCompiler::NoteJoinedKeyword(const TToken& name)
{
    mJoinedStatementName.clear();
    if (mOldListings || name.kind != tkVar) return;
    const std::size_t keyword = keyword_prefix_length(name.text);
    if (keyword == 0 || keyword == name.text.size()) return;
    const auto found = MidCode->TokenKindMap.find(name.text.substr(0, keyword));
    if (found == MidCode->TokenKindMap.end()) return;
    switch (found->second) {
    case tkProc:
    case tkFuncProc:
    case tkIf:
    case tkFor:
    case tkNext:
    case tkWhile:
    case tkWend: break;
    default: return;  // no statement begins with it: TOTAL is no TO
    }
    mJoinedStatementName = name.text;
    for (const TJoinedKeywordUse& use : mJoinedKeywordUses) {
        if (use.Name == name.text) return;
    }
    mJoinedKeywordUses.push_back({name.text, CurLineNumText});
}

TToken TCompiler::TokenNum()
{
    // Old listings write numbers with exponents and a point at the end
    // (CompilerOldNumbers.cpp); the usual numbers pay one test for them.
    if (mOldListings) [[unlikely]]
        return TokenNumOldListings();
    int64_t len = 0;
    while (IsNumberChar(SrcByte(len))) ++len;
    std::string run(SrcText + SrcPos, static_cast<std::size_t>(len));

    TTokenKind kind;
    if (DataMode) {
        kind = tkInt;
    } else {
        const char last = run.back();
        if (last == '.') RaiseOldListingsOnly("a number that ends in a point");
        if (last == '%' || last == '!' || last == '#')
            kind = SufVarTypeTable[static_cast<unsigned char>(last)];
        else
            kind = run.find('.') != std::string::npos ? tkSingle : tkInt;
    }

    SrcPos += len;
    // No exponent notation: a keyword or name may not touch a number.
    if (!DataMode && IsLetter(SrcByte(0))) {
        if (ExponentLength() > 0) RaiseOldListingsOnly("a number with an exponent");
        // The error names the number with the word it touches (20!THEN); a line's own
        // number (10PRINT) is named by the line's text, and a statement that begins
        // with a joined keyword by that.
        if (!mJoinedStatementName.empty() || BeginsLine(mTokenStart)) RaiseCompileError(CE_SYNTAX_ERR);
        std::string word = run;
        for (int64_t i = 0; IsIdentChar(SrcByte(i)); ++i) word.push_back(ToUpper(static_cast<char>(SrcByte(i))));
        RaiseCompileErrorAt(CE_SYNTAX_ERR, word);
    }
    return TToken(kind, std::move(run));
}

bool TCompiler::BeginsLine(int64_t at) const
{
    while (at > 0 && IsBlank(static_cast<unsigned char>(SrcText[at - 1]))) --at;
    // A byte-order mark before the line's number is no part of the line.
    if (at >= 3 && std::string_view(SrcText + at - 3, 3) == "\xEF\xBB\xBF") at -= 3;
    return at == 0 || SrcText[at - 1] == '\n';
}

TToken TCompiler::TokenHexOct()
{
    ++SrcPos;  // the "&"
    if (DataMode) return TToken(tkSymbol, "&");

    // A 32-bit accumulator that wraps: no overflow error, leading digits shift out.
    uint32_t value = 0;
    const unsigned char c = SrcByte(0);
    auto readOctal = [&] {
        while (IsDigit(SrcByte(0))) {
            const unsigned char d = SrcByte(0);
            if (d == '8' || d == '9') RaiseCompileError(CE_SYNTAX_ERR);
            value = value * 8u + static_cast<uint32_t>(d - '0');
            ++SrcPos;
        }
    };
    if (c == 'H' || c == 'h') {
        ++SrcPos;
        const int64_t digits = SrcPos;
        while (IsHexDigit(SrcByte(0))) {
            value = value * 16u + static_cast<uint32_t>(HexValue(SrcByte(0)));
            ++SrcPos;
        }
        if (mOldListings) NoteHexDigitsOfAKeyword(digits);
    } else if (c == 'O' || c == 'o') {
        ++SrcPos;
        readOctal();
    } else if (IsDigit(c)) {
        readOctal();
    } else {
        RaiseCompileError(CE_SYNTAX_ERR);
    }
    return TToken(tkInt, std::to_string(static_cast<int32_t>(value)));
}

void TCompiler::NoteHexDigitsOfAKeyword(int64_t digits)
{
    // The family reads every hex digit into the number, the letters A to F of a keyword
    // after it too (&HFFANDX is &HFFA and NDX): the reading stays, and the note names
    // the word with the reading where the number ends before the keyword.
    const int64_t end = SrcPos;
    for (int64_t at = digits + 1; at < end; ++at) {
        std::string rest;
        for (int64_t i = at; IsIdentChar(static_cast<unsigned char>(SrcText[i])); ++i)
            rest.push_back(ToUpper(SrcText[i]));
        std::size_t keyword = keyword_prefix_length(rest);
        if (keyword == 0) keyword = operand_keyword_prefix_length(rest);
        const int64_t keywordEnd = at + static_cast<int64_t>(keyword);
        if (keyword == 0 || keywordEnd <= end) continue;
        std::string number = "&H";
        for (int64_t i = digits; i < at; ++i) number.push_back(ToUpper(SrcText[i]));
        const std::string inside = rest.substr(0, static_cast<std::size_t>(end - at));
        const std::string after = rest.substr(static_cast<std::size_t>(end - at), keyword - inside.size());
        const std::string keywordText = rest.substr(0, keyword);
        TTwoWayReading reading{number + keywordText, number + inside + " " + after, number + " " + keywordText,
                               CurLineNumText, ColumnOfItsLine(mTokenStart)};
        mTwoWayReadingAt[mTokenStart] = std::move(reading);
        return;
    }
}

TToken TCompiler::TokenSharpInt()
{
    ++SrcPos;  // the "#"
    int64_t len = 0;
    while (IsDigit(SrcByte(len)) || SrcByte(len) == '.') ++len;
    if (len == 0) return TToken(tkSymbol, "#");
    std::string run(SrcText + SrcPos, static_cast<std::size_t>(len));
    SrcPos += len;
    return TToken(tkFileNum, std::move(run));
}

TToken TCompiler::TokenString()
{
    ++SrcPos;  // the opening quote
    int64_t len = 0;
    while (SrcByte(len) != '"' && SrcByte(len) != '\n' && SrcByte(len) != '\0') ++len;
    std::string text(SrcText + SrcPos, static_cast<std::size_t>(len));
    SrcPos += len;
    // An unterminated literal ends at the line end, which is left unread.
    if (SrcByte(0) == '"') ++SrcPos;
    return TToken(tkString, std::move(text));
}

TToken TCompiler::TokenComment()
{
    return SkipComment();
}

TToken TCompiler::TokenMisc()
{
    const unsigned char c = SrcByte(0);
    const unsigned char next = c == '\0' ? '\0' : SrcByte(1);
    auto single = [&](TTokenKind kind) {
        ++SrcPos;
        return TToken(kind, std::string(1, static_cast<char>(c)));
    };
    auto pair = [&](TTokenKind kind) {
        std::string text{static_cast<char>(c), static_cast<char>(next)};
        SrcPos += 2;
        return TToken(kind, std::move(text));
    };

    switch (c) {
    case '(': return single(tkLpar);
    case ')': return single(tkRpar);
    case '[': return single(tkLbracket);
    case ']': return single(tkRbracket);
    case ',': return single(tkComma);
    case ';': return single(tkSemiColon);
    case ':': return single(tkColon);
    case '^': return single(tkHat);
    case '*': return single(tkMul);
    case '/': return single(tkDiv);
    case '+': return single(tkPlus);
    case '-': return single(tkMinus);
    case 0x5C: return single(tkIdiv);
    case '!':
    case '$':
    case '%':
    case '?':
    case '@':
    case '{':
    case '}':
    case '~':
    case 0x60:
    case 0x7C: return single(tkSymbol);
    case '<':
        if (next == '=') return pair(tkLe);
        if (next == '>') return pair(tkNoteq);
        return single(tkLt);
    case '=':
        if (next == '<') return pair(tkLe);
        if (next == '>') return pair(tkGe);
        return single(tkEqual);
    case '>':
        if (next == '<') return pair(tkNoteq);
        if (next == '=') return pair(tkGe);
        return single(tkGt);
    case '\n': return single(tkEol);
    case '\0':
        // The end of the text: the position stays, so every later call ends here too.
        return TToken(tkEot, std::string());
    default: break;
    }
    if (c >= 0x80) return single(tkMultiByte);
    RaiseUnknownSymbol(static_cast<char>(c));
}

bool TCompiler::IsMultiExprEndToken(const TToken& token)
{
    switch (token.kind) {
    case tkColon:
    case tkThen:
    case tkElse:
    case tkAs:
    case tkEol:
    case tkEot: return true;
    default: return false;
    }
}

bool TCompiler::IsExprEndToken(const TToken& token)
{
    return IsMultiExprEndToken(token) || token.kind == tkComma;
}
