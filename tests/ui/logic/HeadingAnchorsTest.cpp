/*
 * Checks how one THeadingAnchors names headings: lower case, punctuation dropped, each blank a
 * hyphen, underscores and non-ASCII letters kept. A name already given gets a suffix counting from
 * 1, even when the heading differs only in case or punctuation, so the cases must run in order
 * through a single object.
 */
#include "ui/widgets/logic/HeadingAnchors.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadingAnchors, NamesHeadingsAsTheGuidesLinksDo)
{
    struct Case {
        const char* heading;
        const char* name;
    };
    // In order: the last three repeat earlier headings.
    const Case cases[] = {
        {"The editor", "the-editor"},
        {"The dialect's rules", "the-dialects-rules"},
        {"The \"Old listings\" setting", "the-old-listings-setting"},
        {"PRINT USING under the setting", "print-using-under-the-setting"},
        {"Error numbers (1-255)", "error-numbers-1-255"},
        {"snake_case and  two blanks", "snake_case-and--two-blanks"},
        {"\xE6\xA4\x9C\xE7\xB4\xA2 (Find)", "\xE6\xA4\x9C\xE7\xB4\xA2-find"},
        {"", ""},
        {"The editor", "the-editor-1"},
        {"The Editor!", "the-editor-2"},
        {"", "-1"},
    };
    THeadingAnchors anchors;
    // The heading goes into the failure message so a failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(anchors.NameFor(c.heading), c.name) << c.heading;
}

}  // namespace
