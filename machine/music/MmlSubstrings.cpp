/*
 * Expands the X commands of a music string by pasting in the text of the string variable each one
 * names, and lists which old-listing forms a string uses. read_x_command parses one X command from
 * its X up to its semicolon. expand walks the text, copying plain characters and recursing into
 * each variable's text one level deeper. All levels share one output and one substitution count,
 * so the length and count limits apply to the whole result. A malformed X, an unknown variable or
 * any exceeded limit throws kBadMmlKey.
 */
#include "machine/music/MmlSubstrings.h"

#include <optional>
#include <vector>

#include "machine/music/MmlToken.h"

namespace {

bool is_name_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_name_char(char c)
{
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '.';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct TXCommand {
    std::string Name;  // in capitals, with its "$"
    std::size_t Semicolon;
};

// The X command at mml[i]: X name$ ; with blanks allowed around the name, and an "="
// before it, as listings wrote it ("X=A$;"). Nothing when it is not one.
std::optional<TXCommand> read_x_command(std::string_view mml, std::size_t i)
{
    // j starts just past the X. For "xa$;" it finds "a" at 1, so Name becomes "A" and then "A$",
    // and Semicolon is 3.
    std::size_t j = i + 1;
    while (j < mml.size() && mml[j] == ' ') ++j;
    if (j < mml.size() && mml[j] == '=') {
        ++j;
        while (j < mml.size() && mml[j] == ' ') ++j;
    }
    // A name must start with a letter; digits and dots are allowed only after the first character.
    if (j >= mml.size() || !is_name_start(mml[j])) return std::nullopt;
    TXCommand command;
    while (j < mml.size() && is_name_char(mml[j])) command.Name += upper(mml[j++]);
    if (j >= mml.size() || mml[j] != '$') return std::nullopt;
    command.Name += '$';
    ++j;
    while (j < mml.size() && mml[j] == ' ') ++j;
    if (j >= mml.size() || mml[j] != ';') return std::nullopt;
    command.Semicolon = j;
    return command;
}

void expand(std::string_view mml, const std::function<std::optional<std::string>(const std::string&)>& variable,
            std::size_t maxLength, int depth, int& substitutions, std::string& out)
{
    // Depth 0 is the outer string, so texts nested 1 to 16 deep expand and a 17th level throws.
    if (depth > kMaxMmlSubstringDepth) throw kBadMmlKey;
    for (std::size_t i = 0; i < mml.size(); ++i) {
        // Every X or x must begin a full command; an X that does not is never copied as a plain
        // character.
        if (upper(mml[i]) != 'X') {
            out += mml[i];
            // The check follows each append, and out is shared across levels, so the whole result
            // can never pass maxLength.
            if (out.size() > maxLength) throw kBadMmlKey;
            continue;
        }
        const std::optional<TXCommand> command = read_x_command(mml, i);
        if (!command) throw kBadMmlKey;
        const std::optional<std::string> text = variable(command->Name);
        // The count grows only for a variable that was found, and it counts every X at every depth
        // against one limit.
        if (!text || ++substitutions > kMaxMmlSubstitutions) throw kBadMmlKey;
        expand(*text, variable, maxLength, depth + 1, substitutions, out);
        // The loop's ++i then steps past the semicolon, back into this level's text.
        i = command->Semicolon;
    }
}

}  // namespace

std::string old_listings_mml_forms(std::string_view mml)
{
    bool x = false;
    bool n = false;
    for (std::size_t i = 0; i < mml.size(); ++i) {
        const char c = upper(mml[i]);
        // Each flag is set at most once and is never cleared, so only the first match of each form
        // is needed.
        if (c == 'X' && !x) x = read_x_command(mml, i).has_value();
        if (c == 'N' && !n) {
            std::size_t j = i + 1;
            while (j < mml.size() && mml[j] == ' ') ++j;
            // N counts only when digits follow it, with blanks allowed between them.
            n = j < mml.size() && mml[j] >= '0' && mml[j] <= '9';
        }
    }
    std::vector<std::string> forms;
    if (x) forms.emplace_back("X");
    if (n) forms.emplace_back("N");
    if (mml.find("..") != std::string_view::npos) forms.emplace_back("\"..\"");
    std::string out;
    for (std::size_t k = 0; k < forms.size(); ++k) {
        // With three forms, k=1 gets ", " and k=2 gets " and ", giving "X, N and \"..\"". With two
        // forms, k=1 is the last and gets " and ".
        if (k > 0) out += k + 1 == forms.size() ? " and " : ", ";
        out += forms[k];
    }
    return out;
}

std::string expand_mml_substrings(std::string_view mml,
                                  const std::function<std::optional<std::string>(const std::string&)>& variable,
                                  std::size_t maxLength)
{
    std::string out;
    // Expansion starts at depth 0 with no substitutions counted.
    int substitutions = 0;
    expand(mml, variable, maxLength, 0, substitutions, out);
    return out;
}
