// NEC's rows 89 to 92 and a JIS list's half-width kana after ESC ( I, through the editor
// and Save As both ways: a JIS list of every code of the rows saved as Shift-JIS is
// their Shift-JIS codes (0xED40...), as UTF-8 their characters, and each saved list
// opened and saved as JIS again is the list it was; kana written as ESC ( I show as
// kana and are saved as kana. No question is asked: every code has its counterpart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "listfiles/ListLoader.h"
#include "platform/TextEncoding.h"
#include "tests/TempFolder.h"
#include "tests/document/ListFolderTest.h"

namespace {

// The codes of rows 89 to 92 whose character JIS X 0208 has too, saved as that code:
// ￢ (0x7C7B) is 0x224C.
const std::pair<uint32_t, uint32_t> ALSO_IN_JIS_X_0208[] = {{0x7C7B, 0x224C}};

// Every code of rows 89 to 92 that has a character, one PRINT line each, in JIS and in
// Shift-JIS (by the arithmetic of rows and cells), and their characters.
struct TNecRows {
    std::string Read;  // the list as read: every code of the rows
    std::string Jis, ShiftJis, Utf8;
};

TNecRows nec_rows()
{
    TNecRows rows;
    int number = 10;
    for (uint32_t row = 0x79; row <= 0x7C; ++row) {
        for (uint32_t cell = 0x21; cell <= 0x7E; ++cell) {
            const std::string pair = {static_cast<char>(row), static_cast<char>(cell)};
            std::size_t missed = 0;
            const std::string character =
                platform::convert_to_utf8(platform::TextEncoding::JIS, "\x1B$B" + pair + "\x1B(B", '\x1A', &missed);
            if (missed != 0) continue;
            uint32_t code = row << 8 | cell;
            for (const auto& [repeated, own] : ALSO_IN_JIS_X_0208)
                if (code == repeated) code = own;
            const uint32_t sjis = platform::shift_jis_of_jis(code);
            const std::string jisPair = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const std::string head = std::to_string(number) + " PRINT \"";
            number += 10;
            rows.Read += head + "\x1B$B" + pair + "\x1B(B\"\r\n";
            rows.Jis += head + "\x1B$B" + jisPair + "\x1B(B\"\r\n";
            rows.ShiftJis +=
                head + std::string{static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)} + "\"\r\n";
            rows.Utf8 += head + character + "\"\n";  // a UTF-8 list is saved with Linux's line ends
        }
    }
    return rows;
}

TEST(NecRowsAndKana, EveryCodeOfRows89To92IsTheSameCodeSavedEitherWay)
{
    const TTempFolder folder("kivo-nec-rows");
    const TNecRows rows = nec_rows();
    ASSERT_EQ(std::count(rows.Jis.begin(), rows.Jis.end(), '\n'), 374);
    const TListSavedAs fromJis = open_and_save_as(folder.Path(), rows.Read, LIST_ENCODING_JIS, LIST_ENCODING_SHIFT_JIS);
    EXPECT_TRUE(fromJis.Questions.empty()) << fromJis.Questions.front().Text;
    EXPECT_TRUE(fromJis.Saved == rows.ShiftJis);
    const TListSavedAs toUtf8 = open_and_save_as(folder.Path(), rows.Read, LIST_ENCODING_JIS, LIST_ENCODING_UTF8);
    EXPECT_TRUE(toUtf8.Questions.empty());
    EXPECT_TRUE(toUtf8.Saved == rows.Utf8);
    // Back: a Shift-JIS list of the codes and a UTF-8 list of the characters saved as JIS.
    for (const auto& [bytes, encoding] :
         {std::pair{rows.ShiftJis, LIST_ENCODING_SHIFT_JIS}, std::pair{rows.Utf8, LIST_ENCODING_UTF8}}) {
        const TListSavedAs back = open_and_save_as(folder.Path(), bytes, encoding, LIST_ENCODING_JIS);
        EXPECT_TRUE(back.Questions.empty()) << back.Questions.front().Text;
        EXPECT_TRUE(back.SaveMade);
        EXPECT_TRUE(back.Saved == rows.Jis) << encoding;
        EXPECT_TRUE(back.Text == toUtf8.Text) << encoding;
    }
}

TEST(NecRowsAndKana, KanaAfterTheKanaShiftReadAsKana)
{
    const TTempFolder folder("kivo-kana-shift");
    const std::string list = "10 A$=\"\x1B(I12\x1B(B\":B$=\"\x1B$B4A\x1B(I3\x1B(BX\"\r\n";
    const TListSavedAs shiftJis = open_and_save_as(folder.Path(), list, LIST_ENCODING_JIS, LIST_ENCODING_SHIFT_JIS);
    EXPECT_EQ(shiftJis.Text, "10 A$=\"ｱｲ\":B$=\"漢ｳX\"\n");
    EXPECT_TRUE(shiftJis.Questions.empty());
    EXPECT_EQ(shiftJis.Saved, "10 A$=\"\xB1\xB2\":B$=\"\x8A\xBF\xB3X\"\r\n");
    // Saved as JIS, the kana are JIS's 8-bit kana, which read as the same.
    const TListSavedAs jis = open_and_save_as(folder.Path(), list, LIST_ENCODING_JIS, LIST_ENCODING_JIS);
    EXPECT_TRUE(jis.Questions.empty());
    EXPECT_EQ(open_and_save_as(folder.Path(), jis.Saved, LIST_ENCODING_JIS, LIST_ENCODING_UTF8).Text, shiftJis.Text);
}

}  // namespace
