// The windows and titles of instances running side by side: the first at the stored
// frames under the plain titles, each later one a step further and numbered, and the
// frames it stores taken back to the first's.

#include <gtest/gtest.h>

#include <string>

#include "session/InstancePlace.h"

namespace {

TEST(InstancePlace, EachLaterInstanceOpensAStepFurtherUnderItsNumber)
{
    struct Case {
        int instance;
        float step;
        const char* title;
    };
    const Case cases[] = {
        {1, 0, "Untitled - Kivo-BASIC (Main: Edit Window)"},
        {2, 32, "Untitled - Kivo-BASIC (Main: Edit Window) (2)"},
        {3, 64, "Untitled - Kivo-BASIC (Main: Edit Window) (3)"},
        {12, 352, "Untitled - Kivo-BASIC (Main: Edit Window) (12)"},
    };
    const platform::Rect stored{5, 24, 500, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        const platform::Rect shown = instance_frame(stored, c.instance);
        EXPECT_EQ(shown, (platform::Rect{5 + c.step, 24 + c.step, 500 + c.step, 300 + c.step}));
        EXPECT_EQ(instance_title("Untitled - Kivo-BASIC (Main: Edit Window)", c.instance), c.title);
    }
}

// A number out of range (no slot) counts as the first.
TEST(InstancePlace, ANumberBelowOneIsTheFirst)
{
    const platform::Rect stored{25, 44, 520, 320};
    for (int instance : {0, -1}) {
        EXPECT_EQ(instance_frame(stored, instance), stored);
        EXPECT_EQ(instance_title("Kivo-BASIC (Debug Window)", instance), "Kivo-BASIC (Debug Window)");
    }
}

}  // namespace
