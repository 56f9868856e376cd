// What the font lists offer, apart from the dialog.

#include "ui/prefsdialog/FontChoices.h"

#include <gtest/gtest.h>

#include "foundation/Common.h"

namespace {

// The predicate given to font_family_choices: a family counts as fixed-pitch exactly when its name
// ends in "Mono", and names shorter than four characters never do.
bool ends_in_mono(const std::string& family)
{
    return family.size() >= 4 && family.compare(family.size() - 4, 4, "Mono") == 0;
}

TEST(FontChoices, FixedPitchFamiliesAndTheOneInUseInTheirOrder)
{
    // A 75-character family; the third case stores it as fit_font_family returns it and expects
    // the full installed name back at its own place.
    const std::string longSans = std::string(70, 'L') + " Sans";
    const std::vector<std::string> installed = {"Alpha Sans", "Beta Mono", "Gamma Serif", "Delta Mono", longSans};
    struct Case {
        const char* name;
        std::string stored;
        std::vector<std::string> expected;
    };
    // Expected lists keep the installed order: the family in use joins the fixed-pitch ones at its
    // own place, and a family not installed, or none, adds nothing.
    const Case cases[] = {
        {"a fixed-pitch family in use", "Delta Mono", {"Beta Mono", "Delta Mono"}},
        {"a proportional family in use stays at its place", "Gamma Serif", {"Beta Mono", "Gamma Serif", "Delta Mono"}},
        {"a name kept cut stands for its family", fit_font_family(longSans), {"Beta Mono", "Delta Mono", longSans}},
        {"a family not installed adds nothing", "Gone Gothic", {"Beta Mono", "Delta Mono"}},
        {"no family in use", "", {"Beta Mono", "Delta Mono"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font_family_choices(installed, ends_in_mono, c.stored), c.expected) << c.name;
    }
    // With nothing installed the list stays empty even while a family is in use.
    EXPECT_TRUE(font_family_choices({}, ends_in_mono, "Beta Mono").empty());
}

}  // namespace
