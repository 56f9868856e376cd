// The Shift-JIS data files of old listings: what INPUT # reads is converted to the
// machine's UTF-8 and what PRINT # writes back, characters without a form on the
// other side become the geta mark, and bytes that are no UTF-8 go out as they are.

#include <gtest/gtest.h>

#include <string>

#include "machine/files/DataFileCodec.h"

namespace {

struct TCodecCase {
    const char* ShiftJis;
    const char* Utf8;
};

// clang-format off
const TCodecCase BOTH_WAYS[] = {
    {"PIANO,1,2\r\n",                          "PIANO,1,2\r\n"},
    {"\x83\x73\x83\x41\x83\x6D",               "ピアノ"},
    {"\xB1\xB2\xB3",                           "ｱｲｳ"},         // half-width kana
    {"C:\\VOICE",                              "C:\\VOICE"},   // 0x5C stays a backslash
    {"\x88\xEA\x94\xD4 \x82\xA0",              "一番 あ"},
    {"\x87\x40",                               "①"},           // NEC row 13
};
// clang-format on

TEST(DataFileCodecTest, ShiftJisAndUtf8ConvertBothWays)
{
    for (const TCodecCase& c : BOTH_WAYS) {
        EXPECT_EQ(data_file_codec::text_in(c.ShiftJis), c.Utf8) << c.Utf8;
        EXPECT_EQ(data_file_codec::text_out(c.Utf8), c.ShiftJis) << c.Utf8;
    }
}

TEST(DataFileCodecTest, WhatDoesNotConvertBecomesTheGetaMark)
{
    // A lead byte without its second byte, and a byte no Shift-JIS text has.
    EXPECT_EQ(data_file_codec::text_in("A\x83"), "A\u3013");
    EXPECT_EQ(data_file_codec::text_in("\xA0Z"), "\u3013Z");
    // A character that CP932 has no form for.
    EXPECT_EQ(data_file_codec::text_out("A\U0001F600B"), "A\x81\xAC"
                                                         "B");
    // A control byte the conversion might have used for its own marks stays itself.
    EXPECT_EQ(data_file_codec::text_in("\x1F\x83"), "\x1F\u3013");
}

TEST(DataFileCodecTest, BytesThatAreNoUtf8GoOutAsTheyAre)
{
    // MKI$(-1) and a text built of CHR$ bytes, between converted characters.
    EXPECT_EQ(data_file_codec::text_out(std::string("\xFF\xFF", 2)), std::string("\xFF\xFF", 2));
    EXPECT_EQ(data_file_codec::text_out("あ\x82\xA0い"), "\x82\xA0\x82\xA0\x82\xA2");
    EXPECT_EQ(data_file_codec::text_out(std::string("x\0y", 3)), std::string("x\0y", 3));
}

}  // namespace
