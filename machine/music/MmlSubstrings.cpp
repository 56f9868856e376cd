#include "machine/music/MmlSubstrings.h"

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

void expand(std::string_view mml, const std::function<std::optional<std::string>(const std::string&)>& variable,
            std::size_t maxLength, int depth, int& substitutions, std::string& out)
{
    if (depth > kMaxMmlSubstringDepth) throw kBadMmlKey;
    for (std::size_t i = 0; i < mml.size(); ++i) {
        if (upper(mml[i]) != 'X') {
            out += mml[i];
            if (out.size() > maxLength) throw kBadMmlKey;
            continue;
        }
        // X name$ ; with blanks allowed around the name, and an "=" before it, as
        // listings wrote it ("X=A$;").
        std::size_t j = i + 1;
        while (j < mml.size() && mml[j] == ' ') ++j;
        if (j < mml.size() && mml[j] == '=') {
            ++j;
            while (j < mml.size() && mml[j] == ' ') ++j;
        }
        if (j >= mml.size() || !is_name_start(mml[j])) throw kBadMmlKey;
        std::string name;
        while (j < mml.size() && is_name_char(mml[j])) name += upper(mml[j++]);
        if (j >= mml.size() || mml[j] != '$') throw kBadMmlKey;
        name += '$';
        ++j;
        while (j < mml.size() && mml[j] == ' ') ++j;
        if (j >= mml.size() || mml[j] != ';') throw kBadMmlKey;
        const std::optional<std::string> text = variable(name);
        if (!text || ++substitutions > kMaxMmlSubstitutions) throw kBadMmlKey;
        expand(*text, variable, maxLength, depth + 1, substitutions, out);
        i = j;
    }
}

}  // namespace

std::string old_listings_mml_forms(std::string_view mml)
{
    // No other command of the music string is an X, in either case.
    const bool x = mml.find_first_of("Xx") != std::string_view::npos;
    const bool dots = mml.find("..") != std::string_view::npos;
    if (x && dots) return "X and \"..\"";
    if (x) return "X";
    if (dots) return "\"..\"";
    return std::string();
}

std::string expand_mml_substrings(std::string_view mml,
                                  const std::function<std::optional<std::string>(const std::string&)>& variable,
                                  std::size_t maxLength)
{
    std::string out;
    int substitutions = 0;
    expand(mml, variable, maxLength, 0, substitutions, out);
    return out;
}
