// A list that begins with a UTF-8 byte-order mark, as editors of other systems write
// it: every reader of line numbers reads the first line's number after the mark, and
// whatever writes the list back keeps the mark where it was.

#include <gtest/gtest.h>

#include <string>

#include "debugger/SrcCodeLines.h"
#include "session/FormatSource.h"
#include "session/GoToLineText.h"
#include "session/Renumber.h"

namespace {

const std::string BOM = "\xEF\xBB\xBF";

struct TMarkedList {
    const char* name;
    std::string list;        // after the mark
    std::string compiled;    // the compiler's copy
    std::string renumbered;  // renumbered from 100 by 10, after the mark
    int32_t firstNumber;     // the number of the first numbered line of the compiler's copy
};

// clang-format off
const TMarkedList kMarkedLists[] = {
    {"a numbered list", "10 PRINT 1\n20 END",
     "10 PRINT 1\n20 END", "100 PRINT 1\n110 END", 10},
    {"a jump to the first line", "10 PRINT 1:GOTO 10\n",
     "10 PRINT 1:GOTO 10\n", "100 PRINT 1:GOTO 100\n", 10},
    {"CR LF line ends", "10 A\r\n20 B",
     "10 A\n\n20 B", "100 A\r\n110 B", 10},
    {"an empty first line", "\n10 A\n20 B",
     "10 A\n20 B", "\n100 A\n110 B", 10},
    {"an unnumbered list", "PRINT 1\nPRINT 2",
     "1 PRINT 1\n2 PRINT 2", "100 PRINT 1\n110 PRINT 2", 1},
    {"a number right after the mark with no blank", "10PRINT\n",
     "10PRINT\n", "100 PRINT\n", 10},
};
// clang-format on

TEST(ByteOrderMarkList, TheCompilersCopyLeavesTheMarkOut)
{
    for (const TMarkedList& c : kMarkedLists) {
        const TFormattedSource source = format_source_for_compiler(BOM + c.list);
        EXPECT_EQ(source.Text, c.compiled) << c.name;
        EXPECT_EQ(source.Error, "") << c.name;
    }
}

TEST(ByteOrderMarkList, RenumberKeepsTheMarkBeforeTheFirstNumber)
{
    for (const TMarkedList& c : kMarkedLists) {
        std::string text = BOM + c.list;
        const TRenumbered result = Renumber(text, 100, 1, 10, false);
        EXPECT_TRUE(result.Done) << c.name << ": " << result.Refusal;
        EXPECT_EQ(text, BOM + c.renumbered) << c.name;
    }
    // The compiler's numbering leaves a list alone whose first line has a number.
    std::string numbered = BOM + "10 A\nB";
    EXPECT_FALSE(Renumber(numbered, 1, 1, 1, true).Done);
    EXPECT_EQ(numbered, BOM + "10 A\nB");
}

TEST(ByteOrderMarkList, GoToLineFindsTheFirstNumberedLine)
{
    for (const TMarkedList& c : kMarkedLists) {
        const std::string list = BOM + c.list;
        const std::string number = std::to_string(c.firstNumber);
        // The unnumbered list has its numbers only in the compiler's copy.
        const int64_t expected = c.list.rfind("PRINT", 0) == 0 ? -1 : static_cast<int64_t>(list.find(number));
        EXPECT_EQ(find_line_from_text(list, number).Offset, expected) << c.name;
    }
    EXPECT_EQ(OffsetFromLineNum(BOM + "10 A\n20 B", 20), 8);
    EXPECT_EQ(OffsetFromLineNum("x10 A", 10), -1) << "only the mark may stand before a line's number";
}

TEST(ByteOrderMarkList, TheDebuggersLineTableReadsTheFirstNumber)
{
    for (const TMarkedList& c : kMarkedLists) {
        // The table of the compiler's copy, and of a source that still has the mark.
        for (const std::string& source : {format_source_for_compiler(BOM + c.list).Text, BOM + c.compiled}) {
            TSrcCodeLines lines;
            lines.Set(source);
            ASSERT_FALSE(lines.Lines().empty()) << c.name;
            EXPECT_EQ(lines.FirstNumberedRow(), 0) << c.name;
            EXPECT_EQ(lines.Row(c.firstNumber), 0) << c.name;
            EXPECT_EQ(lines.Lines()[0].Text.rfind(std::to_string(c.firstNumber), 0), 0u) << c.name;
        }
    }
}

// A mark at the start of a later line: a line typed before the first line of a marked
// list, or a marked list inserted in the middle of another. Every reader of line
// numbers reads the line's number after it, and Renumber keeps it where it stands.
struct TLaterMark {
    const char* name;
    std::string list;
    std::string compiled;    // the compiler's copy
    std::string renumbered;  // from 100 by 10
    int32_t markedNumber;    // the number of the marked line
    int markedRow;           // its row in the compiler's copy
};

// clang-format off
const TLaterMark kLaterMarks[] = {
    {"a new first line before the marked one", "5 CLS\n" + BOM + "10 PRINT \"A\"",
     "5 CLS\n10 PRINT \"A\"", "100 CLS\n" + BOM + "110 PRINT \"A\"", 10, 1},
    {"marks on two lines, a jump to the marked one", BOM + "10 GOTO 20\n" + BOM + "20 END\n",
     "10 GOTO 20\n20 END\n", BOM + "100 GOTO 110\n" + BOM + "110 END\n", 20, 1},
    {"a marked line without a number", "10 A\n" + BOM + "B\n30 C",
     "10 A\nB\n30 C", "100 A\n" + BOM + "110 B\n120 C", -1, -1},
};
// clang-format on

TEST(ByteOrderMarkList, AMarkOpeningALaterLineIsPassedOver)
{
    for (const TLaterMark& c : kLaterMarks) {
        EXPECT_EQ(format_source_for_compiler(c.list).Text, c.compiled) << c.name;

        std::string text = c.list;
        const TRenumbered result = Renumber(text, 100, 1, 10, false);
        EXPECT_TRUE(result.Done) << c.name << ": " << result.Refusal;
        EXPECT_EQ(text, c.renumbered) << c.name;

        if (c.markedNumber < 0) continue;
        const std::string number = std::to_string(c.markedNumber);
        const size_t head = c.list.find(BOM + number) + BOM.size();
        EXPECT_EQ(OffsetFromLineNum(c.list, c.markedNumber), static_cast<int64_t>(head)) << c.name;
        EXPECT_EQ(find_line_from_text(c.list, number).Offset, static_cast<int64_t>(head)) << c.name;

        // The debugger's table, of the compiler's copy and of the list as it stands.
        for (const std::string& source : {c.compiled, c.list}) {
            TSrcCodeLines lines;
            lines.Set(source);
            EXPECT_EQ(lines.Row(c.markedNumber), c.markedRow) << c.name;
        }
    }
    EXPECT_EQ(leading_line_number(BOM + "20 END"), 20);
    EXPECT_EQ(OffsetFromLineNum("x" + BOM + "10 A", 10), -1) << "the mark must open the line";
}

}  // namespace
