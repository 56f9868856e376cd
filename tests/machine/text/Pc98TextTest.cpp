// Texts as the PC-98's bytes under the old-listings setting: every byte and every
// pair read as a text is written back as the same bytes, in either mode's form, and
// the texts a list or CHR$ makes have the PC-98's bytes.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/text/Pc98Text.h"
#include "machine/text/TextMeasure.h"
#include "tests/HexBytes.h"

namespace {

std::string bytes_of(std::initializer_list<int> codes)
{
    std::string out;
    for (const int c : codes) out += static_cast<char>(c);
    return out;
}

constexpr TPc98Form BOTH_FORMS[] = {TPc98Form::ShiftJis, TPc98Form::DiskJis};

TEST(Pc98Text, EveryByteIsItsOwnCodeInBothForms)
{
    for (const TPc98Form form : BOTH_FORMS) {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const std::string chr = text_of_pc98_code(static_cast<unsigned char>(b));
            EXPECT_EQ(hex_bytes(pc98_bytes_of_text(chr, form)), hex_bytes(byte)) << "CHR$(" << b << ")";
            EXPECT_EQ(pc98_first_byte(chr, form), b) << "ASC(CHR$(" << b << "))";
            EXPECT_EQ(text_of_pc98_bytes(byte, form), chr) << "the byte " << b << " read";
            // One unit and one column, as the PC-98 counts a byte.
            EXPECT_EQ(text_measure::utf8_pos_to_jis_pos(chr, chr.size(), 2, form == TPc98Form::DiskJis), 1u)
                << "LEN(CHR$(" << b << "))";
        }
    }
}

TEST(Pc98Text, EveryShiftJisPairAndEveryJisPairComesBackAsItWent)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair = bytes_of({lead, trail});
            const std::string text = text_of_pc98_bytes(pair, TPc98Form::ShiftJis);
            ASSERT_EQ(hex_bytes(pc98_bytes_of_text(text, TPc98Form::ShiftJis)), hex_bytes(pair));
            ASSERT_EQ(pc98_first_byte(text, TPc98Form::ShiftJis), lead) << hex_bytes(pair);
            // A DOS-BASIC pair counts two bytes, as the PC-98 counts it.
            ASSERT_EQ(text_measure::utf8_pos_to_jis_pos(text, text.size(), 2, false), 2u) << hex_bytes(pair);
        }
    }
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            const std::string run = bytes_of({0x1B, 'K', j1, j2, 0x1B, 'H'});
            const std::string text = text_of_pc98_bytes(run, TPc98Form::DiskJis);
            ASSERT_EQ(hex_bytes(pc98_bytes_of_text(text, TPc98Form::DiskJis)), hex_bytes(run));
            ASSERT_EQ(text_measure::utf8_pos_to_jis_pos(text, text.size(), 2, true), 6u) << hex_bytes(run);
        }
    }
}

// Any bytes at all, as a random record or a data file may hold them.
TEST(Pc98Text, AnyBytesReadAsATextAreWrittenBackTheSame)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> length(0, 24);
    // Bytes weighted towards the ones that make pairs, runs and their ends.
    const std::string often = bytes_of({0x1B, 'K', 'H', 0x21, 0x7E, 0x81, 0x9F, 0xE0, 0xFC, 0x40, 0x80, 0xA0, 0xFF});
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> oftenByte(0, often.size() - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        for (int k = length(random); k > 0; --k)
            bytes += anyByte(random) % 2 ? often[oftenByte(random)] : static_cast<char>(anyByte(random));
        for (const TPc98Form form : BOTH_FORMS)
            ASSERT_EQ(hex_bytes(pc98_bytes_of_text(text_of_pc98_bytes(bytes, form), form)), hex_bytes(bytes))
                << (form == TPc98Form::DiskJis ? "DISK" : "DOS");
    }
}

struct TTextCase {
    const char* Text;
    std::string Dos;
    std::string Disk;
};

TEST(Pc98Text, ATextHasThePc98sBytesInEachMode)
{
    // clang-format off
    const TTextCase cases[] = {
        {"ｱｲｳｴ",        bytes_of({0xB1, 0xB2, 0xB3, 0xB4}),         bytes_of({0xB1, 0xB2, 0xB3, 0xB4})},
        {"A漢B",        bytes_of({'A', 0x8A, 0xBF, 'B'}),           bytes_of({'A', 0x1B, 'K', 0x34, 0x41, 0x1B, 'H', 'B'})},
        {"漢字ｱ",       bytes_of({0x8A, 0xBF, 0x8E, 0x9A, 0xB1}),   bytes_of({0x1B, 'K', 0x34, 0x41, 0x3B, 0x7A, 0x1B, 'H', 0xB1})},
        {"█♠",          bytes_of({0x87, 0xE8}),                     bytes_of({0x87, 0xE8})},
        {"\U000F0080",  bytes_of({0x80}),                           bytes_of({0x80})},
        {"\U000F8540",  bytes_of({0x85, 0x40}),                     bytes_of({0x1B, 'K', 0x29, 0x21, 0x1B, 'H'})},
        {"\\~",         bytes_of({0x5C, 0x7E}),                     bytes_of({0x5C, 0x7E})},
        {"\U0001F600",  bytes_of({0x81, 0xAC}),                     bytes_of({0x1B, 'K', 0x22, 0x2E, 0x1B, 'H'})},
    };
    // clang-format on
    for (const TTextCase& c : cases) {
        EXPECT_EQ(hex_bytes(pc98_bytes_of_text(c.Text, TPc98Form::ShiftJis)), hex_bytes(c.Dos)) << c.Text;
        EXPECT_EQ(hex_bytes(pc98_bytes_of_text(c.Text, TPc98Form::DiskJis)), hex_bytes(c.Disk)) << c.Text;
    }
    EXPECT_EQ(pc98_first_byte("ｱ", TPc98Form::ShiftJis), 0xB1);
    EXPECT_EQ(pc98_first_byte("漢", TPc98Form::ShiftJis), 0x8A);
    EXPECT_EQ(pc98_first_byte("漢", TPc98Form::DiskJis), 0x1B);
    EXPECT_EQ(pc98_first_byte("", TPc98Form::DiskJis), -1);
}

TEST(Pc98Text, AListsCodesBecomeTheCharactersCodesAreReadAs)
{
    // A lone byte with a character of its own, one without, a pair with a kanji; the
    // list's NUL and Control-Z stay stand-ins, which the compiler's copy keeps in the line.
    EXPECT_EQ(pc98_text_of_list("\"\U000F0087\U000F00B1\U000F00FF\U000F8ABF\U000F8540\U000F001A\""),
              "\"█ｱ\U000F00FF漢\U000F8540\U000F001A\"");
    EXPECT_EQ(pc98_text_of_list("10 PRINT \"漢\"\n"), "10 PRINT \"漢\"\n");
}

}  // namespace
