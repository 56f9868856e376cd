// A list's line order: what the note names, and the list as the PC-98 kept it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/LineOrder.h"

namespace {

// Each case goes through order_lines_by_number, and the test checks both the text that comes out
// and, for each line out, the index of the input line it came from; c.name is streamed so that a
// failing case names itself.
TEST(LineOrder, OrdersByNumberAndKeepsTheLastOfANumber)
{
    struct Case {
        const char* name;
        std::string in, out;
        std::vector<int32_t> from;  // the list's line of each line out
    };
    const Case cases[] = {
        {"a line out of order moves", "10 A\n30 C\n20 B\n", "10 A\n20 B\n30 C\n", {0, 2, 1}},
        {"the last of a number replaces the others", "10 A\n20 B\n10 X\n", "10 X\n20 B\n", {2, 1}},
        {"a number written three times keeps its last", "5 A\n5 B\n5 C", "5 C\n", {2}},
        {"lines without a number go with the line before", "20 B\n*L\n\n10 A\n", "10 A\n20 B\n*L\n\n", {3, 0, 1, 2}},
        {"lines before the first number stay first", "\n 30 C\n 20 B", "\n 20 B\n 30 C\n", {0, 2, 1}},
        {"numbers compare as numbers, not as texts", "100 A\n99 B\n0099 C\n", "0099 C\n100 A\n", {2, 0}},
        {"a line's byte-order mark stays before its number",
         "20 B\n\xEF\xBB\xBF"
         "10 A\n",
         "\xEF\xBB\xBF"
         "10 A\n20 B\n",
         {1, 0}},
    };
    for (const Case& c : cases) {
        const TOrderedLines ordered = order_lines_by_number(c.in);
        EXPECT_EQ(ordered.Text, c.out) << c.name;
        EXPECT_EQ(ordered.SourceLine, c.from) << c.name;
    }
}

TEST(LineOrder, FindsEachLineOutOfOrderAndEachRepeatedNumber)
{
    EXPECT_FALSE(check_line_order("10 A\n20 B\n*L\n30 C\n").Any());
    EXPECT_FALSE(check_line_order("").Any());

    // After is the greatest number seen so far, not the line just before: 20 is reported after 40,
    // not after 30. A repeat of the current greatest (40 E, 50 G) goes only into Repeated, and
    // Repeated holds each number once, in ascending order.
    const TLineOrderFindings found = check_line_order("10 A\n40 D\n30 C\n20 B\n40 E\n50 F\n50 G\n");
    ASSERT_EQ(found.OutOfOrder.size(), 2u);
    EXPECT_EQ(found.OutOfOrder[0].Number, 30u);
    EXPECT_EQ(found.OutOfOrder[0].After, 40u);
    EXPECT_EQ(found.OutOfOrder[1].Number, 20u);
    EXPECT_EQ(found.Repeated, (std::vector<uint64_t>{40, 50}));
    // The note joins its items with commas and an "and" before the last; true ends it with the
    // sentence about the order of numbers, and false with text about the old-listings setting.
    EXPECT_EQ(line_order_note(found, true),
              "Line 30 stands after line 40, line 20 stands after line 40, line 40 is written more than once and "
              "line 50 is written more than once; they run in the order of their numbers, the last line of a "
              "number in place of the others");
    EXPECT_NE(line_order_note(found, false).find("the old-listings setting runs them"), std::string::npos);
    EXPECT_EQ(line_order_note(check_line_order("10 A\n30 C\n20 B\n20 D\n"), true),
              "Line 20 stands after line 30 and line 20 is written more than once; they run in the order of their "
              "numbers, the last line of a number in place of the others");
}

TEST(LineOrder, TheNoteNamesTenOfEachAndCountsTheRest)
{
    // The test writes "1000 END" first and then 1 to 12, each twice, so all 24 later lines are out
    // of order and 12 numbers repeat. With 12 distinct numbers the note names ten and counts the
    // other 2.
    std::string list = "1000 END\n";
    for (int n = 1; n <= 12; ++n) list += std::to_string(n) + " A\n" + std::to_string(n) + " B\n";
    const TLineOrderFindings found = check_line_order(list);
    EXPECT_EQ(found.OutOfOrder.size(), 24u);
    EXPECT_EQ(found.Repeated.size(), 12u);
    const std::string note = line_order_note(found, true);
    // Each number written twice after 1000 is named, or counted, once.
    EXPECT_NE(note.find("2 more lines stand after greater numbers"), std::string::npos) << note;
    EXPECT_EQ(note.find("line 1 stands after line 1000, line 1 stands"), std::string::npos) << note;
    EXPECT_NE(note.find("2 more numbers are written more than once"), std::string::npos) << note;
}

TEST(LineOrder, AMergedListIsLookedAtAsTheListAndTheMergedLines)
{
    // A final newline does not count as an extra empty line, so both texts hold 2 lines.
    EXPECT_EQ(lines_in(""), 0);
    EXPECT_EQ(lines_in("10 A\n20 B"), 2);
    EXPECT_EQ(lines_in("10 A\n20 B\n"), 2);
    // Lines 30 and 20 of the merged part replace or come before the list's: no finding.
    EXPECT_FALSE(merged_line_order("10 A\n30 C\n40 D\n20 X\n30 Y\n", 3).Any());
    // A number written twice, or out of order, within either part still is one.
    const TLineOrderFindings found = merged_line_order("10 A\n10 B\n50 E\n30 Y\n20 X\n30 Z\n", 3);
    EXPECT_EQ(found.Repeated, (std::vector<uint64_t>{10, 30}));
    ASSERT_EQ(found.OutOfOrder.size(), 1u);
    EXPECT_EQ(found.OutOfOrder[0].Number, 20u);
    EXPECT_EQ(found.OutOfOrder[0].After, 30u);
}

}  // namespace
