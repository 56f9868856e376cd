/*
 * Splits an upper-cased music string into tokens, one per call. Token skips blanks other than line
 * feed, then dispatches on the next character to letters, digits or signs. Two-character tokens
 * (MB, MF, @V, @W) and a note with its accidental are checked before the single-character tables.
 * Any character with no token throws kBadMmlKey through BadMml. At the end of the text Peek yields
 * zero, so the end token comes back on every later call.
 */
#include "machine/music/MmlTokenizer.h"

#include <cstring>

#include "machine/music/MmlTables.h"

namespace {

[[noreturn]] void BadMml()
{
    throw kBadMmlKey;
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The C library's white space without line feed, which is bad MML.
bool IsSkippedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The single-letter commands; the note letters and "M" are handled before this table.
struct LetterKind {
    char Letter;
    TMmlTokenKind Kind;
};

constexpr LetterKind kLetterKinds[] = {
    {'S', mtkS}, {'V', mtkV},    {'L', mtkL},    {'Q', mtkQ}, {'O', mtkO}, {'K', mtkK},
    {'T', mtkT}, {'R', mtkRest}, {'P', mtkRest}, {'Y', mtkY}, {'Z', mtkZ},
};

// The other characters that stand for themselves; "@" is handled before this table.
struct SignKind {
    char Sign;
    TMmlTokenKind Kind;
};

// clang-format off
constexpr SignKind kSignKinds[] = {
    {'<', mtkLt},   {'>', mtkGt},    {'+', mtkPlus},  {'#', mtkPlus}, {'-', mtkMinus},
    {'.', mtkPeriod}, {',', mtkComma}, {'^', mtkHat}, {'{', mtkLseq}, {'}', mtkRseq},
    {'_', mtkTrans}, {'!', mtkLfo},  {'"', mtkBeep},  {'*', mtkStar},
};
// clang-format on

}  // namespace

void TMmlTokenizer::SetText(const char* text, bool noteNumbers)
{
    mNoteNumbers = noteNumbers;
    const size_t length = std::strlen(text);
    // The length is checked before copying, so a text of 32768 characters is rejected whole.
    if (length > kMaxTextLength) BadMml();
    mText.assign(text, length);
    // Upper-casing once here lets every later test compare capitals only.
    for (char& c : mText) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    mPos = 0;
}

TMmlToken TMmlTokenizer::Token()
{
    while (IsSkippedSpace(Peek())) ++mPos;
    const char c = Peek();
    if (IsUpper(c)) return TokenAlpha();
    if (IsDigit(c)) return TokenNum();
    return TokenMisc();
}

TMmlToken TMmlTokenizer::TokenAlpha()
{
    const char c = mText[mPos++];
    if (c >= 'A' && c <= 'G') {
        // The table is indexed by the letter's distance from 'A' (0 to 6). An accidental moves the
        // result one step up or down, and the value travels as decimal text.
        int semitone = gMmlPitchTable[c - 'A'];
        const char accidental = Peek();
        if (accidental == '+' || accidental == '#') {
            ++semitone;
            ++mPos;
        } else if (accidental == '-') {
            --semitone;
            ++mPos;
        }
        return {mtkPitch, std::to_string(semitone)};
    }
    if (c == 'M') {
        const char next = Peek();
        // After M, any character other than B or F is left for the next call, which tokenizes it
        // on its own.
        if (next == 'B' || next == 'F') {
            ++mPos;
            return {next == 'B' ? mtkMb : mtkMf, {}};
        }
        return {mtkM, {}};
    }
    for (const LetterKind& entry : kLetterKinds) {
        if (entry.Letter == c) return {entry.Kind, {}};
    }
    // N is in neither table, so it is tested only after the table scan and only when note numbers
    // are on.
    if (c == 'N' && mNoteNumbers) return {mtkN, {}};
    BadMml();  // H, I, J, U, W, X, and N outside old listings
}

TMmlToken TMmlTokenizer::TokenNum()
{
    TMmlToken token{mtkNumber, {}};
    while (IsDigit(Peek())) {
        // The test comes before the append, so 499 digits are accepted and a 500th throws.
        if (token.Text.size() == kMaxDigits) BadMml();
        token.Text += mText[mPos++];
    }
    return token;
}

TMmlToken TMmlTokenizer::TokenMisc()
{
    const char c = Peek();
    // Not advancing here is what makes reads past the end return the end token again and again.
    if (c == '\0') return {mtkEnd, {}};  // the position stays at the end
    ++mPos;
    if (c == '@') {
        const char next = Peek();
        if (next == 'V' || next == 'W') {
            ++mPos;
            return {next == 'V' ? mtkAtV : mtkAtW, {}};
        }
        return {mtkAt, {}};
    }
    for (const SignKind& entry : kSignKinds) {
        if (entry.Sign == c) return {entry.Kind, {}};
    }
    BadMml();  // line feed, "&", "$", bytes of 0x80 and above, ...
}

int32_t TMmlTokenizer::NumberValue(const TMmlToken& token)
{
    int64_t value = 0;
    for (char digit : token.Text) {
        value = value * 10 + (digit - '0');
        // value is at most INT32_MAX before this step, so value*10+9 fits in 64 bits. "2147483648"
        // returns INT32_MAX at its last digit, and longer runs return as soon as they pass the
        // limit.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}
