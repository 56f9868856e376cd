// What each line was read with beyond its characters: in a JIS list its shift
// sequences (the 1978 or 1983 kanji set, JIS Roman or ASCII), in any list its line
// end. An edited, renumbered or moved line keeps its own; new lines take the list's.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "listfiles/ListLines.h"
#include "tests/HexBytes.h"

namespace line_shifts {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string text_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

// The edits, each on the text's lines: what each line of the result was made from
// (its index in the list read) and what was typed at its end.
struct TEdited {
    std::size_t from;
    std::string number;
    std::string typed;
};
struct TEdit {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::vector<TEdited> result;
};

void renumber(std::string& line, const std::string& number)
{
    line.replace(0, line.find(' '), number);
}

// Lines 10 and 20 show the same text; 30 and 40 do not.
const TEdit kEdits[] = {
    {"typed at the end",
     [](std::vector<std::string>& l) { l[0] += "X"; },
     {{0, "10", "X"}, {1, "20", ""}, {2, "30", ""}, {3, "40", ""}}},
    {"its number changed",
     [](std::vector<std::string>& l) { renumber(l[0], "15"); },
     {{0, "15", ""}, {1, "20", ""}, {2, "30", ""}, {3, "40", ""}}},
    // Each line now shows the other's text: as a diff finds lines, each is the other,
    // moved, and keeps its bytes.
    {"the numbers of two equal lines swapped",
     [](std::vector<std::string>& l) {
         renumber(l[0], "20");
         renumber(l[1], "10");
     },
     {{1, "20", ""}, {0, "10", ""}, {2, "30", ""}, {3, "40", ""}}},
    {"a line moved",
     [](std::vector<std::string>& l) {
         const std::string moved = l[3];
         l.erase(l.begin() + 3);
         l.insert(l.begin() + 1, moved);
     },
     {{0, "10", ""}, {3, "40", ""}, {1, "20", ""}, {2, "30", ""}}},
    {"a line moved and typed at",
     [](std::vector<std::string>& l) {
         l[2] += "Y";
         std::swap(l[2], l[3]);
     },
     {{0, "10", ""}, {1, "20", ""}, {3, "40", ""}, {2, "30", "Y"}}},
};

struct TShifts {
    const char* name;
    std::string in;
    std::string out;
};
// clang-format off
const TShifts kShifts[] = {
    {"ESC $ @ / ESC ( J", "\x1B$@", "\x1B(J"},
    {"ESC $ @ / ESC ( B", "\x1B$@", "\x1B(B"},
    {"ESC $ B / ESC ( J", "\x1B$B", "\x1B(J"},
    {"ESC $ B / ESC ( B", "\x1B$B", "\x1B(B"},
};
// clang-format on

// Line `index` of the JIS list: 10 and 20 the same text (漢) in `own` and `other`
// shifts, 30 and 40 texts of their own in `own`.
std::string jis_line(std::size_t index, const std::string& number, const std::string& typed, const TShifts& own,
                     const TShifts& other)
{
    const TShifts& shifts = index == 1 ? other : own;
    const char* rest[] = {"REM ", "REM ", "PRINT \"", "REM ="};
    const char* after[] = {"", "", "\"", "="};
    return number + " " + rest[index] + shifts.in + "\x34\x41" + shifts.out + after[index] + typed;
}

TEST(LineShifts, EveryJisLineKeepsItsOwnShiftsThroughEachEdit)
{
    for (const TShifts& own : kShifts) {
        // The other line of the same text has the other sets.
        const TShifts& other = kShifts[3 - (&own - kShifts)];
        std::string file;
        for (std::size_t i = 0; i < 4; ++i) file += jis_line(i, std::to_string(10 * (i + 1)), "", own, other) + "\r\n";
        file += "\x1A";
        const TListOrigin origin = TListOrigin::FromLines(split_raw_list_lines(file), LIST_ENCODING_JIS, false);
        const std::string read = origin.Text();
        ASSERT_EQ(lines_of(read)[0].substr(2), lines_of(read)[1].substr(2)) << own.name;
        const TListSaveFormat format{LIST_ENCODING_JIS, true};
        for (const TEdit& edit : kEdits) {
            SCOPED_TRACE(std::string(own.name) + ", " + edit.what);
            std::vector<std::string> lines = lines_of(read);
            edit.edit(lines);
            std::string expected;
            for (const TEdited& line : edit.result)
                expected += jis_line(line.from, line.number, line.typed, own, other) + "\r\n";
            expected += "\x1A";
            const TListComposed composed = compose_list(text_of(lines), origin, format, false);
            ASSERT_EQ(composed.Outcome, TComposeOutcome::Composed);
            EXPECT_EQ(hex_bytes(composed.Bytes), hex_bytes(expected));
            // Undone, the list is written as read.
            EXPECT_EQ(hex_bytes(compose_list(read, origin, format, false).Bytes), hex_bytes(file));
        }
    }
}

TEST(LineShifts, EveryLineKeepsItsOwnLineEndThroughEachEdit)
{
    // 10 and 30 end in LF, 20 and 40 in CR LF; most lines' end is taken for new lines.
    const char* ends[] = {"\n", "\r\n", "\n", "\r\n"};
    const char* texts[] = {" PRINT 1", " PRINT 1", " A", " B"};
    std::string file;
    for (std::size_t i = 0; i < 4; ++i) file += std::to_string(10 * (i + 1)) + texts[i] + ends[i];
    const TListOrigin origin = TListOrigin::FromLines(split_raw_list_lines(file), LIST_ENCODING_UTF8, false);
    const std::string read = origin.Text();
    const TListSaveFormat format{LIST_ENCODING_UTF8, false};
    for (const TEdit& edit : kEdits) {
        SCOPED_TRACE(edit.what);
        std::vector<std::string> lines = lines_of(read);
        edit.edit(lines);
        std::string expected;
        for (const TEdited& line : edit.result)
            expected += line.number + texts[line.from] + line.typed + ends[line.from];
        const TListComposed composed = compose_list(text_of(lines), origin, format, false);
        ASSERT_EQ(composed.Outcome, TComposeOutcome::Composed);
        EXPECT_EQ(hex_bytes(composed.Bytes), hex_bytes(expected));
    }
}

}  // namespace line_shifts
