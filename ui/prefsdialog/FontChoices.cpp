/*
 * Keeps, in installed order, each family the fixedPitch test accepts or whose fitted name equals
 * `stored`, so the family in use stays offered whatever its pitch.
 */
#include "ui/prefsdialog/FontChoices.h"

#include "foundation/Common.h"

std::vector<std::string> font_family_choices(const std::vector<std::string>& installed,
                                             const std::function<bool(const std::string&)>& fixedPitch,
                                             const std::string& stored)
{
    std::vector<std::string> choices;
    for (const std::string& family : installed) {
        if (fit_font_family(family) == stored || fixedPitch(family)) choices.push_back(family);
    }
    return choices;
}
