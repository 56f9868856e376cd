#include "session/LineReferences.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "foundation/DecimalText.h"
#include "language/JoinedKeywords.h"
#include "language/KeywordRows.h"

namespace {

// What a keyword means for the line numbers that follow it.
enum class TRole {
    None,
    JumpList,        // one target or a list of them, empty slots allowed
    OptionalTarget,  // at most one target
    Run,             // at most one target, or a file name
    Branch,          // THEN, ELSE: a number right after it is a jump
    NotATarget,      // NEXT of RESUME NEXT
    Comment,         // the rest of the line is text
    SkipStatement,   // the operands are no line numbers of this list
    Data,            // its items are text up to a colon outside quotes
    StatementEnd,    // AS ends an expression list as THEN and ELSE do
    If,              // its THEN, ELSE and GOTO may be joined to the names before them
    On,              // so may the GOTO and GOSUB after its value
};

struct TStatementRoleRow {
    TVMCodeCmd Code;
    TRole Role;
};

const TStatementRoleRow kStatementRoles[] = {
    {vcGoto, TRole::JumpList},         {vcGosub, TRole::JumpList},
    {vcReturn, TRole::OptionalTarget}, {vcRestore, TRole::OptionalTarget},
    {vcResume, TRole::OptionalTarget}, {vcRun, TRole::Run},
    {vcRem, TRole::Comment},           {vcData, TRole::Data},
    {vcChain, TRole::SkipStatement},   {vcOn, TRole::On},
};

struct TControlRoleRow {
    TTokenKind Kind;
    TRole Role;
};

const TControlRoleRow kControlRoles[] = {
    {tkThen, TRole::Branch},     {tkElse, TRole::Branch}, {tkNext, TRole::NotATarget},
    {tkAs, TRole::StatementEnd}, {tkIf, TRole::If},
};

// Keyword -> role, from the compiler's own keyword rows.
const std::map<std::string, TRole, std::less<>>& keyword_roles()
{
    static const std::map<std::string, TRole, std::less<>> roles = [] {
        std::map<std::string, TRole, std::less<>> map;
        for (const TKeywordCodeRow& row : ProcKeywordRows())
            for (const TStatementRoleRow& role : kStatementRoles)
                if (row.Code == role.Code) map[row.Key] = role.Role;
        for (const TKeywordKindRow& row : CtrlKeywordRows())
            for (const TControlRoleRow& role : kControlRoles)
                if (row.Kind == role.Kind) map[row.Key] = role.Role;
        return map;
    }();
    return roles;
}

TRole role_of_word(std::string_view word)
{
    const auto& roles = keyword_roles();
    const auto found = roles.find(word);
    return found == roles.end() ? TRole::None : found->second;
}

// The keywords that an IF or ON statement may join to the name before them.
const std::array<std::string_view, 4> kJoinedBranchWords = {"THEN", "ELSE", "GOTO", "GOSUB"};

enum class TPiece { Word, Number, String, Colon, Comma, Star, Equals, LeftParen, RightParen, Other, End };

struct TLexeme {
    TPiece Piece = TPiece::End;
    size_t Offset = 0;
    size_t Length = 0;
    std::string_view Word;  // upper case, for words: a view of the reader's upper-case copy
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}
bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool is_ident_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '@' || c == '%' || c == '!' || c == '#' ||
           c == '$';
}
bool is_number_char(char c)
{
    return is_digit(c) || c == '.' || c == '%' || c == '!' || c == '#';
}
char to_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_case(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) c = to_upper(c);
    return upper;
}

TRole role_of(const TLexeme& lexeme)
{
    return lexeme.Piece == TPiece::Word ? role_of_word(lexeme.Word) : TRole::None;
}

// Splits a line into lexemes by the compiler tokenizer's rules; a ' comment and the
// end of the line both read as the end. A copy reads ahead without moving the
// original. Every step costs as much as the text it passes, also in a word read in
// pieces: where a word that was split goes on, its end is known.
class TLineLexer {
public:
    // `upper`: the text in upper case, of the same length.
    TLineLexer(std::string_view text, std::string_view upper) : mText(text), mUpper(upper) {}

    TLexeme Next()
    {
        while (mPos < mText.size() && is_blank(mText[mPos])) ++mPos;
        TLexeme lexeme;
        lexeme.Offset = mPos;
        const char c = At(0);
        if (c == '\0' || c == '\n' || c == '\'') {
            mPos = mText.size();
            lexeme.Piece = TPiece::End;
            return lexeme;
        }
        if (is_letter(c) || c == '_') {
            ReadWord(lexeme);
        } else if (is_digit(c) || c == '.') {
            lexeme.Piece = TPiece::Number;
            while (is_number_char(At(0))) ++mPos;
        } else if (c == '"') {
            lexeme.Piece = TPiece::String;
            ++mPos;
            while (At(0) != '"' && At(0) != '\n' && At(0) != '\0') ++mPos;
            if (At(0) == '"') ++mPos;
        } else {
            ReadMark(lexeme);
        }
        lexeme.Length = mPos - lexeme.Offset;
        return lexeme;
    }

    // The first `length` characters of a word read as a word of their own; the
    // reading goes on after them.
    TLexeme Split(const TLexeme& word, size_t length)
    {
        TLexeme head = word;
        head.Word = word.Word.substr(0, length);
        head.Length = length;
        mPos = word.Offset + length;
        return head;
    }

    // DATA's items are text, apostrophes included, up to a colon outside quotes.
    TLexeme SkipDataItems()
    {
        bool quoted = false;
        while (mPos < mText.size() && mText[mPos] != '\n' && mText[mPos] != '\0' && (quoted || mText[mPos] != ':')) {
            if (mText[mPos] == '"') quoted = !quoted;
            ++mPos;
        }
        return Next();
    }

private:
    char At(size_t ahead) const { return mPos + ahead < mText.size() ? mText[mPos + ahead] : '\0'; }

    void ReadWord(TLexeme& lexeme)
    {
        lexeme.Piece = TPiece::Word;
        if (mPos > mRunStart && mPos < mRunEnd) {
            mPos = mRunEnd;  // the rest of a word that was split
        } else {
            mRunStart = mPos;
            while (is_ident_char(At(0))) ++mPos;
            mRunEnd = mPos;
        }
        // "GO TO" with one blank is one keyword; so is "FN name" one name.
        const std::string_view word = mUpper.substr(lexeme.Offset, mPos - lexeme.Offset);
        if (word == "GO" && At(0) == ' ' && to_upper(At(1)) == 'T' && to_upper(At(2)) == 'O') {
            mPos += 3;
        } else if (word == "FN" && At(0) == ' ') {
            ++mPos;
            while (is_ident_char(At(0))) ++mPos;
        }
        lexeme.Word = mUpper.substr(lexeme.Offset, mPos - lexeme.Offset);
    }

    void ReadMark(TLexeme& lexeme)
    {
        const char c = mText[mPos++];
        switch (c) {
        case ':': lexeme.Piece = TPiece::Colon; return;
        case ',': lexeme.Piece = TPiece::Comma; return;
        case '*': lexeme.Piece = TPiece::Star; return;
        case '=': lexeme.Piece = TPiece::Equals; return;
        case '(': lexeme.Piece = TPiece::LeftParen; return;
        case ')': lexeme.Piece = TPiece::RightParen; return;
        default: break;
        }
        lexeme.Piece = TPiece::Other;
        // &H1F, &O17, &17 and #1 hold digits that are no line numbers.
        if (c == '&') {
            if (to_upper(At(0)) == 'H') {
                ++mPos;
                while (is_hex_digit(At(0))) ++mPos;
            } else {
                if (to_upper(At(0)) == 'O') ++mPos;
                while (is_digit(At(0))) ++mPos;
            }
        } else if (c == '#') {
            while (is_digit(At(0)) || At(0) == '.') ++mPos;
        }
    }

    std::string_view mText;
    std::string_view mUpper;
    size_t mPos = 0;
    size_t mRunStart = 0;  // the last run of name characters read
    size_t mRunEnd = 0;
};

// The tokens that end a statement's expression list, as the compiler's
// IsMultiExprEndToken: colon, THEN, ELSE, AS and the end of the line.
bool ends_statement(const TLexeme& lexeme)
{
    if (lexeme.Piece == TPiece::End || lexeme.Piece == TPiece::Colon) return true;
    const TRole role = role_of(lexeme);
    return role == TRole::Branch || role == TRole::StatementEnd;
}

bool ends_target(const TLexeme& lexeme)
{
    return ends_statement(lexeme) || lexeme.Piece == TPiece::Comma;
}

// A name that a statement assigns to: `=` follows it, or an index and `=`. Read
// only up to the end of the statement, and an index of at most so many lexemes (so
// that a line of many statements is not read again for each).
bool assigned_to(TLineLexer ahead)
{
    constexpr int LONGEST_INDEX = 256;
    TLexeme lexeme = ahead.Next();
    if (lexeme.Piece == TPiece::LeftParen) {
        int depth = 1;
        for (int read = 0; depth > 0 && read < LONGEST_INDEX && !ends_statement(lexeme); ++read) {
            lexeme = ahead.Next();
            if (lexeme.Piece == TPiece::LeftParen) ++depth;
            if (lexeme.Piece == TPiece::RightParen) --depth;
        }
        if (depth > 0) return false;
        lexeme = ahead.Next();
    }
    return lexeme.Piece == TPiece::Equals;
}

// Statements whose joined keyword gives way to a name that is assigned to.
bool yields_to_assignment(TRole role)
{
    switch (role) {
    case TRole::JumpList:
    case TRole::OptionalTarget:
    case TRole::Run:
    case TRole::Comment:
    case TRole::SkipStatement:
    case TRole::Data: return true;
    default: return false;
    }
}

class TReferenceReader {
public:
    explicit TReferenceReader(std::string_view text) : mText(text), mUpper(upper_case(text)), mLexer(text, mUpper) {}

    TLineReferences Read()
    {
        TLexeme lexeme = NextAtStatementStart();
        while (lexeme.Piece != TPiece::End) {
            switch (role_of(lexeme)) {
            case TRole::Comment: return mFound;
            case TRole::SkipStatement: lexeme = SkipStatement(NextLexeme()); break;
            case TRole::Data: lexeme = mLexer.SkipDataItems(); break;
            case TRole::JumpList: lexeme = ReadTargetList(lexeme); break;
            case TRole::OptionalTarget:
            case TRole::Run: lexeme = ReadOptionalTarget(lexeme, role_of(lexeme) == TRole::Run); break;
            case TRole::Branch: lexeme = ReadBranch(lexeme); break;
            case TRole::If:
                mInIf = true;
                mInIfCondition = true;
                lexeme = NextLexeme();
                break;
            case TRole::On:
                mInOn = true;
                lexeme = NextLexeme();
                break;
            default:
                if (lexeme.Piece == TPiece::Colon) {
                    mInOn = false;
                    lexeme = NextAtStatementStart();
                } else {
                    lexeme = NextLexeme();
                }
                break;
            }
        }
        return mFound;
    }

private:
    // The next lexeme where a statement begins: a keyword joined to what follows is
    // that keyword, unless the statement assigns to the whole name.
    TLexeme NextAtStatementStart()
    {
        TLexeme lexeme = mLexer.Next();
        if (!Splittable(lexeme)) return lexeme;
        const size_t keyword = keyword_prefix_length(lexeme.Word);
        if (keyword == 0 || keyword >= lexeme.Word.size()) return InsideStatement(lexeme);
        if (yields_to_assignment(role_of_word(lexeme.Word.substr(0, keyword))) && assigned_to(mLexer)) return lexeme;
        return mLexer.Split(lexeme, keyword);
    }

    TLexeme NextLexeme() { return InsideStatement(mLexer.Next()); }

    bool Splittable(const TLexeme& lexeme) const
    {
        // "GO TO" and "FN name" are read whole; no other word holds a blank.
        return lexeme.Piece == TPiece::Word && role_of(lexeme) == TRole::None &&
               !(lexeme.Word.size() > 2 && lexeme.Word[2] == ' ');
    }

    // Within IF and ON, a THEN, ELSE, GOTO or GOSUB joined to a name before it or to
    // the line number after it is read apart. Inside a name, it must be followed by
    // the name's end or a digit (AGOTO10, BTHEN40ELSE50), or be the THEN of an IF's
    // condition (BTHENPRINT).
    TLexeme InsideStatement(const TLexeme& lexeme)
    {
        if (!(mInIf || mInOn) || !Splittable(lexeme)) return lexeme;
        const std::string_view word = lexeme.Word;
        for (size_t at = 0; at < word.size(); ++at) {
            for (std::string_view keyword : kJoinedBranchWords) {
                if (word.substr(at, keyword.size()) != keyword) continue;
                const size_t after = at + keyword.size();
                const bool branch = keyword == "THEN" || keyword == "ELSE";
                const bool targetFollows = after == word.size() || is_digit(word[after]);
                const bool conditionEnds = keyword == "THEN" && mInIfCondition;
                if (!targetFollows && !(branch && at == 0) && !conditionEnds) continue;
                return mLexer.Split(lexeme, at == 0 ? keyword.size() : at);
            }
        }
        return lexeme;
    }

    TLexeme SkipStatement(TLexeme lexeme)
    {
        while (!ends_statement(lexeme)) lexeme = NextLexeme();
        return lexeme;
    }

    // Passes over an expression up to the comma or statement end that closes it.
    TLexeme SkipExpression(TLexeme lexeme)
    {
        int depth = 0;
        while (lexeme.Piece != TPiece::End && (depth > 0 || !ends_target(lexeme))) {
            if (lexeme.Piece == TPiece::LeftParen) ++depth;
            if (lexeme.Piece == TPiece::RightParen && depth > 0) --depth;
            lexeme = NextLexeme();
        }
        return lexeme;
    }

    // THEN or ELSE: a line number, a label, or the statements of the branch.
    TLexeme ReadBranch(const TLexeme& keyword)
    {
        mInIfCondition = false;
        const TLexeme lexeme = NextAtStatementStart();
        if (lexeme.Piece == TPiece::Number || lexeme.Piece == TPiece::Star) return ReadTarget(keyword, lexeme);
        return lexeme;
    }

    // One target from its first lexeme; returns the lexeme after it.
    TLexeme ReadTarget(const TLexeme& keyword, const TLexeme& first)
    {
        if (first.Piece == TPiece::Star) {
            mLexer.Next();  // the label's name
            return NextLexeme();
        }
        if (first.Piece == TPiece::Number) {
            const std::string_view digits = mText.substr(first.Offset, first.Length);
            const bool plain = digits.find_first_not_of("0123456789") == std::string_view::npos;
            const TLexeme after = NextLexeme();
            if (plain && ends_target(after)) {
                mFound.Literal.push_back(
                    {first.Offset, first.Length, leading_decimal_integer(digits), std::string(keyword.Word)});
                return after;
            }
            return NoteUnread(keyword, first, SkipExpression(after));
        }
        return NoteUnread(keyword, first, SkipExpression(first));
    }

    // Names a target that is no plain line number, as it was read: its keyword and
    // its text up to `end`.
    TLexeme NoteUnread(const TLexeme& keyword, const TLexeme& first, const TLexeme& end)
    {
        size_t to = std::min(end.Offset, mText.size());
        while (to > first.Offset && is_blank(mText[to - 1])) --to;
        mFound.Unread.push_back(std::string(keyword.Word) + " " +
                                std::string(mText.substr(first.Offset, to - first.Offset)));
        return end;
    }

    TLexeme ReadTargetList(const TLexeme& keyword)
    {
        mInIfCondition = false;
        mInOn = false;
        TLexeme lexeme = NextLexeme();
        while (!ends_statement(lexeme)) {
            if (lexeme.Piece == TPiece::Comma)
                lexeme = NextLexeme();
            else
                lexeme = ReadTarget(keyword, lexeme);
        }
        return lexeme;
    }

    TLexeme ReadOptionalTarget(const TLexeme& keyword, bool run)
    {
        const TLexeme lexeme = NextLexeme();
        if (ends_statement(lexeme) || role_of(lexeme) == TRole::NotATarget) return lexeme;
        // RUN "file" and RUN F$ name a list file.
        const bool fileName =
            lexeme.Piece == TPiece::String || (lexeme.Piece == TPiece::Word && lexeme.Word.back() == '$');
        if (run && fileName) return SkipStatement(lexeme);
        return ReadTarget(keyword, lexeme);
    }

    std::string_view mText;
    std::string mUpper;
    TLineLexer mLexer;
    TLineReferences mFound;
    bool mInIf = false;           // IF runs to the end of the line
    bool mInIfCondition = false;  // up to its THEN or GOTO
    bool mInOn = false;           // up to its GOTO or GOSUB
};

}  // namespace

TLineReferences find_line_references(std::string_view statements)
{
    return TReferenceReader(statements).Read();
}
