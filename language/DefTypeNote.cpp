#include "language/DefTypeNote.h"

#include "foundation/StringUtils.h"

std::string def_type_note(const std::vector<TJoinedKeywordUse>& defs)
{
    constexpr std::size_t NAMED_AT_MOST = 8;
    if (defs.empty()) return std::string();
    std::vector<std::string> named;
    for (std::size_t i = 0; i < defs.size() && i < NAMED_AT_MOST; ++i)
        named.push_back(defs[i].Name + " (line " + defs[i].Line + ")");
    if (defs.size() > NAMED_AT_MOST) named.push_back(std::to_string(defs.size() - NAMED_AT_MOST) + " more");
    const bool one = defs.size() == 1;
    return joined_with_and(named) +
           (one ? " retypes a letter that lines before it used" : " retype letters that lines before them used") +
           ": the types follow the text's order, not the run's";
}
