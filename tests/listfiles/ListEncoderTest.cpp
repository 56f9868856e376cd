// Lists written in UTF-8, Shift-JIS and JIS: the bytes of each, read back by the list
// reader to the same text, and a character an encoding lacks refused with its line.

#include <gtest/gtest.h>

#include <string>

#include "listfiles/ListEncoder.h"
#include "listfiles/ListLoader.h"

namespace {

// Short names for the three encodings the cases use.
constexpr int32_t UTF8 = LIST_ENCODING_UTF8;
constexpr int32_t SJIS = LIST_ENCODING_SHIFT_JIS;
constexpr int32_t JIS = LIST_ENCODING_JIS;

// Each case encodes the text with a TListSaveFormat of encoding and end-mark flag, checks the
// exact bytes, then reads them back with LoadListText. Shift-JIS and JIS turn each line feed into
// CR LF, leave an unterminated last line as it is, and add 0x1A only when the flag is set. UTF-8
// keeps the text byte for byte and writes no 0x1A even with the flag.
TEST(ListEncoder, EachEncodingWritesItsBytesAndReadsBackToTheText)
{
    struct Case {
        const char* what;
        std::string text;
        TListSaveFormat format;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8 as it stands", "10 PRINT \"\u5B57\"\n20 END", {UTF8, false}, "10 PRINT \"\u5B57\"\n20 END"},
        {"UTF-8 takes no Control-Z", "10 END\n", {UTF8, true}, "10 END\n"},
        {"Shift-JIS kanji", "10 PRINT \"\u5B57\"\n", {SJIS, false}, "10 PRINT \"\x8E\x9A\"\r\n"},
        {"Shift-JIS Control-Z", "10 END\n", {SJIS, true}, "10 END\r\n\x1A"},
        {"Shift-JIS half-width kana", "10 ' \uFF71\uFF9D\n", {SJIS, false}, "10 ' \xB1\xDD\r\n"},
        {"Shift-JIS backslash and tilde", "10 A=7\\2:' ~\n", {SJIS, false}, "10 A=7\\2:' ~\r\n"},
        {"Shift-JIS NEC row 13", "10 ' \u2460\n", {SJIS, false}, "10 ' \x87\x40\r\n"},
        {"Shift-JIS last line open", "10 END", {SJIS, false}, "10 END"},
        {"JIS kanji", "10 ' \u6F22\n", {JIS, false}, "10 ' \x1B$B4A\x1B(B\r\n"},
        {"JIS kana as 8-bit bytes", "10 ' \uFF71\n", {JIS, true}, "10 ' \xB1\r\n\x1A"},
        {"JIS mixed", "10 ' \u6F22A\u5B57\n20 END\n", {JIS, false}, "10 ' \x1B$B4A\x1B(BA\x1B$B;z\x1B(B\r\n20 END\r\n"},
    };
    for (const Case& c : cases) {
        const TListEncoded encoded = encode_list_text(c.text, c.format);
        ASSERT_TRUE(encoded.Encoded) << c.what;
        EXPECT_EQ(encoded.Bytes, c.bytes) << c.what;
        const TLoadedList read = LoadListText(encoded.Bytes, c.format.Encoding, false);
        EXPECT_EQ(read.Text, c.text) << c.what;
        // EndMark must read back true exactly when the format is a PC-98 one and its flag is set,
        // matching whether the encoder wrote 0x1A.
        EXPECT_EQ(read.EndMark, c.format.Pc98() && c.format.EndMark) << c.what;
    }
}

TEST(ListEncoder, TheFirstCharacterWithoutACodeIsNamedWithItsLine)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t encoding;
        size_t line;
        std::string character;
        uint32_t codePoint;
    };
    const Case cases[] = {
        {"a snowman", "10 ' \u6F22\n20 PRINT \"\u2603\u00E9\"\n30 ' \u00E9\n", SJIS, 2, "\u2603", 0x2603},
        {"an accent", "10 ' caf\u00E9\n", SJIS, 1, "\u00E9", 0xE9},
        {"beyond the BMP", "10 END\n20 END\n30 ' \U0001F600\n", SJIS, 3, "\U0001F600", 0x1F600},
        {"JIS lacks it too", "10 ' \uFF71\n20 ' \u2603", JIS, 2, "\u2603", 0x2603},
        // The list reader drops every carriage return: it would not come back.
        {"a carriage return", "10 A\r\n", SJIS, 1, "\r", 0x0D},
    };
    for (const Case& c : cases) {
        // Every case here sets the end-mark flag.
        const TListEncoded encoded = encode_list_text(c.text, {c.encoding, true});
        EXPECT_FALSE(encoded.Encoded) << c.what;
        EXPECT_TRUE(encoded.Bytes.empty()) << c.what;
        EXPECT_EQ(encoded.Line, c.line) << c.what;
        EXPECT_EQ(encoded.Character, c.character) << c.what;
        EXPECT_EQ(encoded.CodePoint, c.codePoint) << c.what;
    }
}

}  // namespace
