// A list comes back as it was read: every line the user did not edit is written back
// with the bytes it was read from, in UTF-8, Shift-JIS and JIS lists alike, whatever
// it holds, and an edited line with the codes of every character it kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "listfiles/ListLoader.h"
#include "tests/HexBytes.h"
#include "tests/TestPaths.h"

namespace {

struct TSaved {
    TComposeOutcome Outcome;
    std::string Bytes;
    std::size_t Line;
};

// Reads `file` as the editor does, lets `edit` change the text and composes the save
// in the list's own format.
template <typename Edit>
TSaved save_after(const std::string& file, int32_t encoding, bool convertPc98, Edit edit)
{
    TRawListLines raw;
    const TLoadedList loaded = LoadListText(file, encoding, convertPc98, {}, &raw);
    const TListOrigin origin = TListOrigin::FromRead(raw, loaded, convertPc98);
    EXPECT_FALSE(origin.Empty());
    const TListSaveFormat format{origin.Encoding(), !origin.EndMark().empty()};
    const TListComposed composed = compose_list(edit(origin.Text()), origin, format, false);
    return {composed.Outcome, composed.Bytes, composed.Line};
}

std::string unchanged(std::string text)
{
    return text;
}

// Line 10 of every list here is "10 REM X"; the edit makes it "10 REM Y".
std::string edit_line_10(std::string text)
{
    const std::size_t at = text.find("10 REM X");
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos) text[at + 7] = 'Y';
    return text;
}

// Saved with no edit, the file comes back as it was; with line 10 edited, only that
// line's X changes. Returns false (after reporting) when either does not hold.
bool comes_back(const std::string& file, int32_t encoding, bool convertPc98)
{
    const TSaved same = save_after(file, encoding, convertPc98, unchanged);
    std::string edited = file;
    edited[edited.find("10 REM X") + 7] = 'Y';
    const TSaved other = save_after(file, encoding, convertPc98, edit_line_10);
    const bool ok = same.Outcome == TComposeOutcome::Composed && same.Bytes == file &&
                    other.Outcome == TComposeOutcome::Composed && other.Bytes == edited;
    EXPECT_TRUE(ok) << "file " << hex_bytes(file) << "\nsaved " << hex_bytes(same.Bytes) << "\nedited "
                    << hex_bytes(other.Bytes);
    return ok;
}

std::string sjis_list(const std::string& code)
{
    return "10 REM X\r\n20 REM " + code + "\r\n30 PRINT \"OK\"\r\n\x1A";
}

bool is_sjis_lead(int byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

TEST(ListKeepsWhatItWasRead, EveryShiftJisByteAndCodeComesBack)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (is_sjis_lead(byte)) continue;
        ASSERT_TRUE(comes_back(sjis_list(std::string(1, static_cast<char>(byte))), LIST_ENCODING_SHIFT_JIS, true))
            << "byte " << byte;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!is_sjis_lead(lead)) continue;
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_TRUE(comes_back(sjis_list(code), LIST_ENCODING_SHIFT_JIS, true)) << "code " << hex_bytes(code);
        }
    }
}

TEST(ListKeepsWhatItWasRead, EveryJisByteAndCodeComesBack)
{
    for (const bool convertPc98 : {false, true}) {
        for (int byte = 0; byte <= 0xFF; ++byte) {
            const std::string file = "10 REM X\r\n20 REM " + std::string(1, static_cast<char>(byte)) + "\r\n\x1A";
            ASSERT_TRUE(comes_back(file, LIST_ENCODING_JIS, convertPc98)) << "byte " << byte;
        }
        // A row a list, one code a line, in NEC's shifts and in JIS's.
        for (const std::string& shift : {std::string("\x1BK"), std::string("\x1B$B")}) {
            const std::string back = shift == "\x1BK" ? "\x1BH" : "\x1B(B";
            for (int first = 0x21; first <= 0x7E; ++first) {
                std::string file = "10 REM X\r\n";
                for (int second = 0x21; second <= 0x7E; ++second)
                    file += "20 REM " + shift + static_cast<char>(first) + static_cast<char>(second) + back + "\r\n";
                ASSERT_TRUE(comes_back(file, LIST_ENCODING_JIS, convertPc98)) << "row " << first;
            }
        }
    }
}

TEST(ListKeepsWhatItWasRead, Utf8ListsComeBackWithTheirLineEndsMarksAndBrokenBytes)
{
    const std::string cases[] = {
        "10 REM X\r\n20 PRINT \"A\"\r\n",
        "10 REM X\n20 PRINT \"A\"\n",
        "10 REM X\n20 PRINT \"A\"\r",
        "10 REM X\r20 PRINT \"A\"\r",
        "10 REM X\r\n20 PRINT \"A\"\n30 END\r",
        "\xEF\xBB\xBF"
        "10 REM X\r\n20 PRINT \"\u6F22\"\r\n",
        "10 REM X\r\n20 PRINT \"A\"\r\n\x1A",
        "10 REM X\r\n20 PRINT \"A\"\r\n\x1A\x1A\x1A",
        "10 REM X\r\n20 PRINT \"A\x1A\"\r\n",
        std::string("10 REM X\n20 PRINT \"\0\"\n", 22),
        "10 REM X\n20 PRINT \"\xE6\xBC\"\n30 REM \xC0\xAF\n",
        // The PC-98's one-byte graphics, one column each in a run.
        "10 REM X\r\n20 PRINT \"\u2581\u2588\u258F\u2595\u2550\u256D\u2573\u25E2\u2660\"\r\n",
        "10 REM X",
    };
    for (const std::string& file : cases) EXPECT_TRUE(comes_back(file, LIST_ENCODING_UTF8, true));
    // The run that shows these graphics one column each (the e2e fixture) reads this list.
    std::ifstream fixture(test_paths::E2eFixtureDir() + "/pc98_one_byte_graphics.bas", std::ios::binary);
    const std::string graphics((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    ASSERT_NE(graphics.find("\u2588"), std::string::npos);
    EXPECT_TRUE(comes_back(graphics, LIST_ENCODING_UTF8, true));
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        EXPECT_TRUE(comes_back("10 REM X\r\n20 REM " + std::string(1, static_cast<char>(byte)) + "\r\n",
                               LIST_ENCODING_UTF8, true))
            << "byte " << byte;
}

TEST(ListKeepsWhatItWasRead, NewAndEditedLinesTakeTheListsEncodingAndLineEnd)
{
    struct Case {
        const char* what;
        std::string file;
        int32_t encoding;
        std::string added;  // typed as a new last line
        std::string expected;
    };
    const Case cases[] = {
        {"UTF-8 with CR LF", "10 PRINT \"A\"\r\n", LIST_ENCODING_UTF8, "20 REM ONE", "10 PRINT \"A\"\r\n20 REM ONE"},
        {"UTF-8 with a lone CR", "10 PRINT \"A\"\r", LIST_ENCODING_UTF8, "20 REM ONE", "10 PRINT \"A\"\r20 REM ONE"},
        {"UTF-8 with the PC-98's one-byte graphics", "10 PRINT \"\u2588\"\n", LIST_ENCODING_UTF8,
         "20 PRINT \"\u2581\u2588\u2595\u2550\u2665\"",
         "10 PRINT \"\u2588\"\n20 PRINT \"\u2581\u2588\u2595\u2550\u2665\""},
        {"Shift-JIS with its end mark", "10 PRINT \"A\"\r\n\x1A", LIST_ENCODING_SHIFT_JIS, "20 REM \u6F22",
         "10 PRINT \"A\"\r\n20 REM \x8A\xBF\x1A"},
        // The list writes these signs with NEC's codes: so does the new line.
        {"Shift-JIS NEC codes", "10 REM \xED\x40\x87\x90\r\n", LIST_ENCODING_SHIFT_JIS, "20 REM \u7E8A\u2252",
         "10 REM \xED\x40\x87\x90\r\n20 REM \xED\x40\x87\x90"},
        {"Shift-JIS both codes of a sign", "10 REM \x87\x90\x81\xE0\r\n", LIST_ENCODING_SHIFT_JIS, "20 REM \u2252",
         "10 REM \x87\x90\x81\xE0\r\n20 REM \x81\xE0"},
        {"NEC JIS shifts", "10 REM \x1BK\x34\x41\x1BH\r\n", LIST_ENCODING_JIS, "20 REM \u6F22",
         "10 REM \x1BK\x34\x41\x1BH\r\n20 REM \x1BK\x34\x41\x1BH"},
        {"a NEC JIS code among kanji", "10 REM \x1BK\x2D\x70\x1BH\r\n", LIST_ENCODING_JIS, "20 REM \u6F22\u2252\u6F22",
         "10 REM \x1BK\x2D\x70\x1BH\r\n20 REM \x1BK\x34\x41\x2D\x70\x34\x41\x1BH"},
        {"JIS shifts", "10 REM \x1B$B\x34\x41\x1B(B\n", LIST_ENCODING_JIS, "20 REM \u6F22",
         "10 REM \x1B$B\x34\x41\x1B(B\n20 REM \x1B$B\x34\x41\x1B(B"},
    };
    for (const Case& c : cases) {
        const TSaved saved = save_after(c.file, c.encoding, true, [&](std::string text) {
            // Before the end mark's empty last line, where the user types.
            return text + c.added;
        });
        EXPECT_EQ(saved.Outcome, TComposeOutcome::Composed) << c.what;
        EXPECT_EQ(hex_bytes(saved.Bytes), hex_bytes(c.expected)) << c.what;
    }
}

TEST(ListKeepsWhatItWasRead, EditedLinesKeepTheCodesOfTheirCharacters)
{
    struct Case {
        const char* what;
        std::string file;
        int32_t encoding;
        std::string from;  // the line's start, and what it becomes
        std::string to;
        std::string expected;
    };
    const Case cases[] = {
        {"a PC-98 character edited beside", "10 REM X\r\n20 PRINT \"\x86\xA2\"\r\n", LIST_ENCODING_SHIFT_JIS,
         "20 PRINT", "20 PRINT!", "10 REM X\r\n20 PRINT! \"\x86\xA2\"\r\n"},
        {"a line split", "10 REM \x80:PRINT\r\n", LIST_ENCODING_SHIFT_JIS, ":PRINT", "\n:PRINT",
         "10 REM \x80\r\n:PRINT\r\n"},
        {"bytes that are not UTF-8", "10 REM \xE6\xBC\n", LIST_ENCODING_UTF8, "10 REM", "15 REM", "15 REM \xE6\xBC\n"},
        {"a NUL byte", std::string("10 REM \0\n", 9), LIST_ENCODING_UTF8, "10 REM", "15 REM",
         std::string("15 REM \0\n", 9)},
        {"a Control-Z inside a line", "10 REM \x1A!\n", LIST_ENCODING_UTF8, "10 REM", "15 REM", "15 REM \x1A!\n"},
        {"a PC-98 JIS code", "10 REM \x1BK\x2D\x21\x1BH\r\n", LIST_ENCODING_JIS, "10 REM", "15 REM",
         "15 REM \x1BK\x2D\x21\x1BH\r\n"},
        {"a private character in a UTF-8 file", "10 REM \xF3\xB0\x81\x81\n", LIST_ENCODING_UTF8, "10 REM", "15 REM",
         "15 REM \xF3\xB0\x81\x81\n"},
    };
    for (const Case& c : cases) {
        for (const bool convertPc98 : {false, true}) {
            const TSaved saved = save_after(c.file, c.encoding, convertPc98, [&](std::string text) {
                const std::size_t at = text.find(c.from);
                EXPECT_NE(at, std::string::npos) << c.what;
                return at == std::string::npos ? text : text.replace(at, c.from.size(), c.to);
            });
            EXPECT_EQ(saved.Outcome, TComposeOutcome::Composed) << c.what;
            EXPECT_EQ(hex_bytes(saved.Bytes), hex_bytes(c.expected)) << c.what;
        }
    }
}

TEST(ListKeepsWhatItWasRead, AnEditThatWouldReadBackOtherwiseIsRefused)
{
    // A lone lead byte kept as its code, then a letter typed after it: the two would
    // read back as one character.
    const TSaved saved = save_after("10 REM \x86\r\n", LIST_ENCODING_SHIFT_JIS, false,
                                    [](std::string text) { return text.insert(text.find('\n'), "A"); });
    EXPECT_EQ(saved.Outcome, TComposeOutcome::WouldChange);
    EXPECT_EQ(saved.Line, 1u);
    EXPECT_EQ(saved.Bytes, "");
}

TEST(ListKeepsWhatItWasRead, WhatWouldNotReadBackIsRefused)
{
    // A binary-saved list keeps a CR inside a string; as a text file it would end
    // the line there.
    const TListComposed composed =
        compose_list("10 PRINT \"\r\"\n", TListOrigin(), TListSaveFormat{LIST_ENCODING_UTF8, false}, false);
    EXPECT_EQ(composed.Outcome, TComposeOutcome::WouldChange);
    EXPECT_EQ(composed.Line, 1u);
}

}  // namespace
