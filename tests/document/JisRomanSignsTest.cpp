// The yen sign and the overline in a JIS list: JIS Roman holds them where ASCII has
// the backslash and the tilde, so a save writes them as those codes behind ESC ( J,
// and the bytes read back as the list shows its own JIS Roman codes and are written
// again byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "listfiles/ListLines.h"
#include "listfiles/ListLoader.h"
#include "tests/HexBytes.h"

namespace {

// A list that shows a yen sign of its own (JIS Roman's 0x5C), in either kind of shifts;
// the last lists's last line leaves it in JIS Roman, where the next line goes on.
struct TJisList {
    const char* name;
    std::string file;
    bool necShifts;
    bool endsInRoman;
};
const TJisList kLists[] = {
    {"ESC $ B / ESC ( B", "10 PRINT \"\x1B(J\\\x1B(B\"\r\n20 REM \x1B$B4A\x1B(B\r\n\x1A", false, false},
    {"NEC's ESC K / ESC H", "10 PRINT \"\x1B(J\\\x1B(B\"\r\n20 REM \x1BK4A\x1BH\r\n\x1A", true, false},
    {"ESC $ B / ESC ( J", "10 PRINT \"\x1B(J\\\x1B(B\"\r\n20 REM \x1B$B4A\x1B(J\r\n\x1A", false, true},
};

// A line typed or pasted after the list's lines, and the bytes it must be saved as.
struct TTyped {
    const char* name;
    std::string line;
    std::string necBytes;  // in the list of NEC's shifts, where they differ; else empty
    std::string bytes;
};
const TTyped kTyped[] = {
    {"a yen sign", "30 PRINT \"\u00A5\"", "", "30 PRINT \"\x1B(J\\\"\x1B(B"},
    {"an overline", "30 PRINT \"\u203E\"", "", "30 PRINT \"\x1B(J~\"\x1B(B"},
    {"a yen sign, then a backslash", "30 PRINT \"\u00A5\\\"", "", "30 PRINT \"\x1B(J\\\x1B(B\\\""},
    {"two yen signs and an overline", "30 PRINT \"\u00A5\u00A5\u203E\"", "", "30 PRINT \"\x1B(J\\\\~\"\x1B(B"},
    {"a yen sign before a kanji", "30 ' \u00A5\u6F22", "30 ' \x1B(J\\\x1BK4A\x1BH", "30 ' \x1B(J\\\x1B$B4A\x1B(B"},
};

std::string shown_as_read(std::string line)
{
    for (const auto& [sign, code] : {std::pair{"\u00A5", "\\"}, std::pair{"\u203E", "~"}})
        for (std::size_t at = line.find(sign); at != std::string::npos; at = line.find(sign, at))
            line.replace(at, std::string(sign).size(), code);
    return line;
}

TEST(JisRomanSigns, ASavedSignReadsBackAsTheListsOwnAndIsWrittenAgainByteForByte)
{
    const TListSaveFormat format{LIST_ENCODING_JIS, true};
    for (const TJisList& list : kLists) {
        const TListOrigin origin = TListOrigin::FromLines(split_raw_list_lines(list.file), LIST_ENCODING_JIS, false);
        const std::string read = origin.Text();
        for (const TTyped& typed : kTyped) {
            SCOPED_TRACE(std::string(list.name) + ", " + typed.name);
            const TListComposed saved = compose_list(read + typed.line + "\n", origin, format, false);
            ASSERT_EQ(saved.Outcome, TComposeOutcome::Composed);
            const std::string lineBytes = list.necShifts && !typed.necBytes.empty() ? typed.necBytes : typed.bytes;
            const std::string before = list.file.substr(0, list.file.size() - 1);
            // After a line left in JIS Roman the bytes differ; they are checked by the read.
            if (!list.endsInRoman) {
                EXPECT_EQ(hex_bytes(saved.Bytes), hex_bytes(before + lineBytes + "\r\n\x1A"));
            }
            // The editor then shows what a read of the file shows, as a run reads it.
            const std::string shown = read + shown_as_read(typed.line) + "\n";
            EXPECT_EQ(saved.Text, shown);
            EXPECT_EQ(LoadListText(saved.Bytes, LIST_ENCODING_JIS, false).Text, shown);
            // Read back, it is written again as it was, and so after an edit elsewhere.
            const TListOrigin back =
                TListOrigin::FromLines(split_raw_list_lines(saved.Bytes), LIST_ENCODING_JIS, false);
            EXPECT_EQ(back.Text(), shown);
            EXPECT_EQ(hex_bytes(compose_list(back.Text(), back, format, false).Bytes), hex_bytes(saved.Bytes));
            const TListComposed edited = compose_list(back.Text() + "40 END\n", back, format, false);
            EXPECT_EQ(hex_bytes(edited.Bytes),
                      hex_bytes(saved.Bytes.substr(0, saved.Bytes.size() - 1) + "40 END\r\n\x1A"));
        }
    }
}

}  // namespace
