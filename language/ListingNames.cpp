#include "language/ListingNames.h"

#include <cstddef>
#include <vector>

#include "language/JoinedKeywords.h"

namespace {

bool rough_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool rough_digit(char c)
{
    return c >= '0' && c <= '9';
}

char rough_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A word of letters and digits with its type mark, a number, a text in quotes or a
// sign, as far as the scan for stored names needs to tell them apart.
struct TRoughToken {
    enum TKind { Word, Number, Quoted, Sign } Kind;
    std::string Text;
};

// The tokens of one line after its number, up to a remark's apostrophe.
std::vector<TRoughToken> rough_tokens(std::string_view line)
{
    std::vector<TRoughToken> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '\'') {
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', at + 1);
            const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
            tokens.push_back({TRoughToken::Quoted, std::string(line.substr(at, end - at))});
            at = end;
        } else if (rough_letter(c)) {
            std::string word;
            while (at < line.size() && (rough_letter(line[at]) || rough_digit(line[at]) || line[at] == '.'))
                word.push_back(rough_upper(line[at++]));
            // A type mark ends the name; "#" before a file number is no mark (PRINT#1).
            if (at < line.size() && (line[at] == '$' || line[at] == '%' || line[at] == '!' ||
                                     (line[at] == '#' && (at + 1 == line.size() || !rough_digit(line[at + 1])))))
                word.push_back(line[at++]);
            tokens.push_back({TRoughToken::Word, std::move(word)});
        } else if (rough_digit(c) || c == '.') {
            const std::size_t begin = at;
            while (at < line.size() && (rough_digit(line[at]) || line[at] == '.')) ++at;
            tokens.push_back({TRoughToken::Number, std::string(line.substr(begin, at - begin))});
        } else {
            tokens.push_back({TRoughToken::Sign, std::string(1, c)});
            ++at;
        }
    }
    return tokens;
}

bool rough_sign(const std::vector<TRoughToken>& tokens, std::size_t at, char sign)
{
    return at < tokens.size() && tokens[at].Kind == TRoughToken::Sign && tokens[at].Text[0] == sign;
}

// Keywords a name may begin with and still be stored into, as the PC-98's reader begins
// no statement with them: TOTAL=5, NOTE=1, ANDY=3.
bool begins_no_statement(std::string_view keyword)
{
    static constexpr std::string_view WORDS[] = {"TO",  "STEP", "AND", "OR",    "XOR",    "EQV",    "IMP",
                                                 "MOD", "NOT",  "AS",  "USING", "OUTPUT", "APPEND", "OFF"};
    for (const std::string_view word : WORDS) {
        if (word == keyword) return true;
    }
    return false;
}

// Reads the statements of one line and notes the names they store into.
class TStoredNameScan {
public:
    TStoredNameScan(std::vector<TRoughToken> tokens, TListingNames* names) : mTokens(std::move(tokens)), mNames(names)
    {}

    void Scan()
    {
        bool start = true;
        while (mAt < mTokens.size()) {
            const TRoughToken& token = mTokens[mAt];
            if (rough_sign(mTokens, mAt, ':')) {
                start = true;
                ++mAt;
                continue;
            }
            if (token.Kind != TRoughToken::Word) {
                start = false;
                ++mAt;
                continue;
            }
            // THEN and ELSE begin a statement, joined to it or not (THENB=2).
            std::string word = token.Text;
            const std::string_view branch = std::string_view(word).substr(0, 4);
            if (!start && (branch == "THEN" || branch == "ELSE")) {
                word.erase(0, 4);
                start = true;
                if (word.empty()) {
                    ++mAt;
                    continue;
                }
            }
            ++mAt;
            if (start && !Statement(word)) return;
            start = false;
        }
    }

private:
    // The statement that begins with `word` (its token read); false where the rest of
    // the line is a remark.
    bool Statement(std::string word)
    {
        if (word.rfind("REM", 0) == 0) return false;
        if (word.rfind("DATA", 0) == 0) {
            while (mAt < mTokens.size() && !rough_sign(mTokens, mAt, ':')) ++mAt;
            return true;
        }
        if (word.rfind("LET", 0) == 0 || word.rfind("FOR", 0) == 0) {
            // FORM=TOTAL and LETQ=2 may be names stored into.
            if (word.size() > 3) StoredInto(word, &mNames->KeywordLed);
            StoredInto(Rest(word, 3), &mNames->Given);
            return true;
        }
        if (word.rfind("LINEINPUT", 0) == 0) word.erase(0, 4);
        for (const std::string_view keyword : {"INPUT", "READ", "SWAP", "DIM"}) {
            if (word.rfind(keyword, 0) != 0) continue;
            ListedItems(word.substr(keyword.size()));
            return true;
        }
        if (word == "LINE" && mAt < mTokens.size() && mTokens[mAt].Text.rfind("INPUT", 0) == 0) {
            ListedItems(mTokens[mAt++].Text.substr(5));
            return true;
        }
        if (word.rfind("DEF", 0) == 0) {
            if (word == "DEF" && mAt < mTokens.size() && mTokens[mAt].Text.rfind("FN", 0) == 0)
                mNames->Functions.insert(mTokens[mAt++].Text);
            else if (word.rfind("DEFFN", 0) == 0)
                mNames->Functions.insert(word.substr(3));
            Parameters();
            return true;
        }
        const std::size_t keyword = keyword_prefix_length(word);
        if (keyword == 0 || (keyword < word.size() && begins_no_statement(word.substr(0, keyword))))
            StoredInto(word, &mNames->Given);
        else if (keyword < word.size())
            StoredInto(word, &mNames->KeywordLed);
        return true;
    }

    // The word joined to a keyword, or else the next one.
    std::string Rest(const std::string& word, std::size_t keyword)
    {
        if (word.size() > keyword) return word.substr(keyword);
        if (mAt < mTokens.size() && mTokens[mAt].Kind == TRoughToken::Word) return mTokens[mAt++].Text;
        return std::string();
    }

    // `name`, read, is stored into where "=" and a value follow it, after a subscript
    // or not (TOTAL= stores nothing).
    void StoredInto(const std::string& name, std::set<std::string>* names)
    {
        if (name.empty()) return;
        std::size_t at = mAt;
        if (rough_sign(mTokens, at, '(')) at = AfterParentheses(at);
        if (rough_sign(mTokens, at, '=') && at + 1 < mTokens.size() && !rough_sign(mTokens, at + 1, ':'))
            names->insert(name);
    }

    std::size_t AfterParentheses(std::size_t at) const
    {
        int depth = 0;
        for (; at < mTokens.size(); ++at) {
            if (rough_sign(mTokens, at, '(')) ++depth;
            if (rough_sign(mTokens, at, ')') && --depth == 0) return at + 1;
            if (rough_sign(mTokens, at, ':')) return at;
        }
        return at;
    }

    // INPUT's, READ's, SWAP's and DIM's names: the first word, and each word after a
    // comma or semicolon outside parentheses, up to the statement's end.
    void ListedItems(const std::string& joined)
    {
        bool item = true;
        if (!joined.empty() && rough_letter(joined[0])) {
            mNames->Given.insert(joined);
            item = false;
        }
        int depth = 0;
        for (; mAt < mTokens.size() && !rough_sign(mTokens, mAt, ':'); ++mAt) {
            const TRoughToken& token = mTokens[mAt];
            if (rough_sign(mTokens, mAt, '(')) ++depth;
            if (rough_sign(mTokens, mAt, ')')) --depth;
            if (token.Kind == TRoughToken::Word && item && depth == 0) mNames->Given.insert(token.Text);
            item = depth == 0 && (rough_sign(mTokens, mAt, ',') || rough_sign(mTokens, mAt, ';'));
        }
    }

    // DEF FN's parameters: the words within its first parentheses.
    void Parameters()
    {
        if (!rough_sign(mTokens, mAt, '(')) return;
        for (++mAt; mAt < mTokens.size() && !rough_sign(mTokens, mAt, ')') && !rough_sign(mTokens, mAt, ':'); ++mAt) {
            if (mTokens[mAt].Kind == TRoughToken::Word) mNames->Given.insert(mTokens[mAt].Text);
        }
    }

    std::vector<TRoughToken> mTokens;
    TListingNames* mNames;
    std::size_t mAt = 0;
};

}  // namespace

TListingNames names_given_a_value(std::string_view listing)
{
    TListingNames names;
    std::size_t begin = 0;
    while (begin < listing.size()) {
        std::size_t end = listing.find('\n', begin);
        if (end == std::string_view::npos) end = listing.size();
        std::string_view line = listing.substr(begin, end - begin);
        begin = end + 1;
        std::size_t body = 0;
        while (body < line.size() && (line[body] == ' ' || rough_digit(line[body]))) ++body;
        TStoredNameScan(rough_tokens(line.substr(body)), &names).Scan();
    }
    return names;
}
