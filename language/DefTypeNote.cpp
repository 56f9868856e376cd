/*
 * Builds the note that names the DEF statements retyping letters earlier lines used, with singular
 * or plural wording by their count, or nothing for none.
 */
#include "language/DefTypeNote.h"

std::string def_type_note(const std::vector<TJoinedKeywordUse>& defs)
{
    if (defs.empty()) return std::string();
    return first_uses_named(defs) +
           (defs.size() == 1 ? " retypes a letter that lines before it used"
                             : " retype letters that lines before them used") +
           ": the types follow the text's order, not the run's";
}
