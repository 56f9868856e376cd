#include "language/JoinedKeywords.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "foundation/StringUtils.h"
#include "language/KeywordRows.h"

namespace {

// The keyword rows of the dialect without its extensions, which the PC-98 did not
// know, and words that statements here read by their text and a listing joins to
// what follows: PRINTUSINGF$, OPEN"F"FOROUTPUTAS#1 (whose OUTPUT is no OUT).
std::set<std::string_view> pc98_keywords()
{
    std::set<std::string_view> words = {"USING", "OFF", "OUTPUT", "APPEND"};
    for (const TKeywordKindRow& row : CtrlKeywordRows()) words.insert(row.Key);
    for (auto rows : {FuncProcKeywordRows(), FuncKeywordRows(), ProcKeywordRows()}) {
        for (const TKeywordCodeRow& row : rows) words.insert(row.Key);
    }
    return words;
}

bool starts_file_number(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

}  // namespace

std::size_t keyword_prefix_length(std::string_view name)
{
    // The keywords by their first letter, longest first: a crunched listing asks this of
    // every word it reads, several times.
    static const std::array<std::vector<std::string_view>, 256> byFirstLetter = [] {
        std::array<std::vector<std::string_view>, 256> table;
        for (const std::string_view keyword : pc98_keywords())
            table[static_cast<unsigned char>(keyword.front())].push_back(keyword);
        for (auto& keywords : table) {
            std::stable_sort(keywords.begin(), keywords.end(),
                             [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
        }
        return table;
    }();
    if (name.empty()) return 0;
    for (const std::string_view keyword : byFirstLetter[static_cast<unsigned char>(name.front())]) {
        const std::size_t length = keyword.size();
        if (length > name.size() || name.compare(0, length, keyword) != 0) continue;
        if (keyword.back() == '#' && length < name.size() && starts_file_number(name[length])) continue;
        return length;
    }
    return 0;
}

std::size_t operand_keyword_prefix_length(std::string_view rest)
{
    // Longest first where one begins another (GOSUB and GOTO do not).
    static constexpr std::string_view KEYWORDS_AFTER_A_VALUE[] = {
        "THEN", "ELSE", "STEP", "GOTO", "GOSUB", "TO",  //
        "AND",  "XOR",  "EQV",  "IMP",  "MOD",   "OR",
    };
    for (const std::string_view keyword : KEYWORDS_AFTER_A_VALUE) {
        if (rest.substr(0, keyword.size()) == keyword) return keyword.size();
    }
    return 0;
}

namespace {

// "GOTO40 (line 10) and DEFFNX begin": each use with its line, when it has one.
std::string named_uses(const std::vector<TJoinedKeywordUse>& uses)
{
    std::vector<std::string> named;
    for (const TJoinedKeywordUse& use : uses)
        named.push_back(use.Line.empty() ? use.Name : use.Name + " (line " + use.Line + ")");
    return joined_with_and(named) + (named.size() == 1 ? " begins" : " begin");
}

}  // namespace

std::string joined_keyword_note(const std::vector<TJoinedKeywordUse>& uses)
{
    if (uses.empty()) return std::string();
    return named_uses(uses) + " with a keyword; the old-listings setting reads a keyword joined to what follows";
}

std::string whole_name_note(const std::vector<TJoinedKeywordUse>& uses)
{
    if (uses.empty()) return std::string();
    return named_uses(uses) + " with a keyword and " + (uses.size() == 1 ? "is read as a name" : "are read as names");
}

std::string first_uses_named(const std::vector<TJoinedKeywordUse>& uses)
{
    constexpr std::size_t USES_NAMED_AT_MOST = 8;
    std::vector<std::string> named;
    for (std::size_t i = 0; i < uses.size() && i < USES_NAMED_AT_MOST; ++i)
        named.push_back(uses[i].Name + " (line " + uses[i].Line + ")");
    if (uses.size() > USES_NAMED_AT_MOST) named.push_back(std::to_string(uses.size() - USES_NAMED_AT_MOST) + " more");
    return joined_with_and(named);
}

std::string crunched_reading_note(const std::vector<TJoinedKeywordUse>& readings)
{
    if (readings.empty()) return std::string();
    const std::string count = std::to_string(readings.size());
    return "Keywords are read inside " + first_uses_named(readings) + " in " + count + " crunched statement" +
           (readings.size() == 1 ? "" : "s");
}
