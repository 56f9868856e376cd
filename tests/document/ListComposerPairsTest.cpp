// How the editor's lines are paired with the lines a list was read from, where lines of
// an earlier saved version come back by Undo.

#include "document/ListComposerPairs.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// A typed line between two lines brought back from an earlier version, with a line of
// that version between them that the text no longer holds: it is new, for the lines
// of an earlier version have no place among the lines of the version read.
TEST(ListComposerPairs, ATypedLineBesideLinesBroughtBackIsMadeFromNoEarlierVersionsLine)
{
    const std::vector<std::string_view> read = {"10 A", "20 B", "30 C", "10 X", "35 Z", "40 Y"};
    const std::size_t current = 3;
    const std::vector<std::string_view> lines = {"10 X", "NEW", "40 Y"};

    const TLinePairs pairs = pair_lines(lines, read, current);

    ASSERT_EQ(pairs.Kept.size(), lines.size());
    EXPECT_EQ(pairs.Kept[0], 3);
    EXPECT_EQ(pairs.Kept[2], 5);
    for (std::size_t j = 0; j < lines.size(); ++j)
        EXPECT_LT(pairs.MadeFrom[j], static_cast<std::ptrdiff_t>(current)) << "line " << j;
}

}  // namespace
