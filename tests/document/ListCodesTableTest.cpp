// Lines that show the same text but hold different codes, through the edits a user
// makes: every line on disk carries the codes of the line it was made from, and every
// character an edit did not change keeps its code.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "document/TextSearch.h"
#include "listfiles/ListLines.h"
#include "session/Renumber.h"
#include "tests/HexBytes.h"

namespace {

struct TPair {
    const char* what;
    int32_t encoding;
    std::string a;  // the code of line 20
    std::string b;  // the code of line 30
};

// clang-format off
const TPair kPairs[] = {
    {"PC-98 rows 0x86 and 0x85",      LIST_ENCODING_SHIFT_JIS, "\x86\xA2", "\x85\x40"},
    {"single bytes 0x80 and 0xFD",    LIST_ENCODING_SHIFT_JIS, "\x80",     "\xFD"},
    {"both codes of one kanji",       LIST_ENCODING_SHIFT_JIS, "\xED\x40", "\xFA\x5C"},
    {"both codes of one sign",        LIST_ENCODING_SHIFT_JIS, "\x87\x90", "\x81\xE0"},
    {"NUL and a blank",               LIST_ENCODING_UTF8,      std::string(1, '\0'), " "},
    {"bytes that are not UTF-8",      LIST_ENCODING_UTF8,      "\xC0\x80", "\xFF"},
    {"PC-98 JIS codes",               LIST_ENCODING_JIS,       "\x1B$B\x2C\x24\x1B(B", "\x1B$B\x29\x21\x1B(B"},
};
// clang-format on

// The file of a list, line by line: its number, its code (a, b or none) and its rest.
struct TLine {
    int number;
    char code;  // 'a', 'b' or 0 for the letter A
    std::string keyword = "PRINT";
};

std::string file_of(const TPair& pair, const std::vector<TLine>& lines)
{
    const std::string end = pair.encoding == LIST_ENCODING_UTF8 ? "\n" : "\r\n";
    std::string file;
    for (const TLine& line : lines) {
        file += std::to_string(line.number) + " " + line.keyword + " \"";
        file += line.code == 0 ? std::string("A") : line.code == 'a' ? pair.a : pair.b;
        file += "\"" + end;
    }
    if (pair.encoding != LIST_ENCODING_UTF8) file += "\x1A";
    return file;
}

const std::vector<TLine> kRead = {{10, 0}, {20, 'a'}, {30, 'b'}};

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
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

std::size_t line_with_number(const std::vector<std::string>& lines, const std::string& number)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(number + " ")) return i;
    ADD_FAILURE() << "no line " << number;
    return 0;
}

void set_number(std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
    std::string& line = lines[line_with_number(lines, from)];
    line.replace(0, from.size(), to);
}

struct TEdit {
    const char* what;
    std::function<std::string(const std::string&)> edit;
    std::vector<TLine> expected;
};

const TEdit kEdits[] = {
    {"line numbers swapped",
     [](const std::string& text) {
         std::vector<std::string> lines = lines_of(text);
         set_number(lines, "20", "X");
         set_number(lines, "30", "20");
         set_number(lines, "X", "30");
         return text_of(lines);
     },
     {{10, 0}, {30, 'a'}, {20, 'b'}}},
    {"one deleted, the other renumbered",
     [](const std::string& text) {
         std::vector<std::string> lines = lines_of(text);
         lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line_with_number(lines, "20")));
         set_number(lines, "30", "20");
         return text_of(lines);
     },
     {{10, 0}, {20, 'b'}}},
    {"a line moved",
     [](const std::string& text) {
         std::vector<std::string> lines = lines_of(text);
         const std::string moved = lines[line_with_number(lines, "30")];
         lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line_with_number(lines, "30")));
         lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line_with_number(lines, "20")), moved);
         return text_of(lines);
     },
     {{10, 0}, {30, 'b'}, {20, 'a'}}},
    {"Renumber",
     [](const std::string& text) {
         std::string renumbered = text;
         EXPECT_TRUE(Renumber(renumbered, 100, 0, 10, false).Done);
         return renumbered;
     },
     {{100, 0}, {110, 'a'}, {120, 'b'}}},
    {"Replace All of a word on every line",
     [](const std::string& text) { return TTextSearch("PRINT", TSearchOptions{}).ReplaceAll(text, "?").text; },
     {{10, 0, "?"}, {20, 'a', "?"}, {30, 'b', "?"}}},
};

// The bytes a save of `text` writes over the list read from `file`.
std::string saved(const std::string& file, const TPair& pair, const std::string& text, const TListOrigin& origin)
{
    const TListComposed composed =
        compose_list(text, origin, TListSaveFormat{pair.encoding, pair.encoding != LIST_ENCODING_UTF8}, false);
    EXPECT_EQ(composed.Outcome, TComposeOutcome::Composed) << pair.what << "\n" << hex_bytes(file);
    return composed.Bytes;
}

TEST(SameTextOtherCodes, EveryEditKeepsTheCodesOfEachLine)
{
    for (const TPair& pair : kPairs) {
        const std::string file = file_of(pair, kRead);
        const TListOrigin origin = TListOrigin::FromLines(split_raw_list_lines(file), pair.encoding, true);
        const std::string read = origin.Text();
        // The two lines hold different characters, whatever they show.
        const std::vector<std::string> lines = lines_of(read);
        ASSERT_NE(lines[1].substr(2), lines[2].substr(2)) << pair.what;
        EXPECT_EQ(hex_bytes(saved(file, pair, read, origin)), hex_bytes(file)) << pair.what;
        for (const TEdit& edit : kEdits) {
            const std::string edited = edit.edit(read);
            const std::string expected = file_of(pair, edit.expected);
            EXPECT_EQ(hex_bytes(saved(file, pair, edited, origin)), hex_bytes(expected))
                << pair.what << ": " << edit.what;
            // Undone, the list is written as read; redone, as edited.
            EXPECT_EQ(hex_bytes(saved(file, pair, read, origin)), hex_bytes(file))
                << pair.what << ": " << edit.what << " undone";
            EXPECT_EQ(hex_bytes(saved(file, pair, edited, origin)), hex_bytes(expected))
                << pair.what << ": " << edit.what << " redone";
        }
    }
}

TEST(SameTextOtherCodes, EachCodeShowsWhatTheListReaderShowsForIt)
{
    struct Case {
        int32_t encoding;
        std::string bytes;
        std::string shown;  // for a run and for another encoding
        bool ownCharacter;  // drawn as its own character rather than 〓
    };
    const Case cases[] = {
        {LIST_ENCODING_SHIFT_JIS, "\x86\xA2", "\u3013", false},
        {LIST_ENCODING_SHIFT_JIS, "\x80", "\u3013", false},
        {LIST_ENCODING_UTF8, std::string(1, '\0'), " ", false},
        {LIST_ENCODING_UTF8, "\xFF", "\uFFFD", false},
        {LIST_ENCODING_UTF8, "\x1A", "", false},
    };
    for (const Case& c : cases) {
        const TListOrigin origin =
            TListOrigin::FromLines(split_raw_list_lines("10 REM " + c.bytes + "!"), c.encoding, false);
        const std::string text = origin.Text();
        ASSERT_EQ(count_list_codes(text), 1) << hex_bytes(c.bytes);
        const TListCodec codec = origin.Codec();
        EXPECT_EQ(codec.ShownText(text), "10 REM " + c.shown + "!") << hex_bytes(c.bytes);
        EXPECT_EQ(codec.ShowsOwnCharacter(*list_code_at(text, 7)), c.ownCharacter) << hex_bytes(c.bytes);
    }
    // The code of a kanji the list holds in two codes that is not the PC-98's (IBM's
    // extension, where the PC-98 has NEC's selection) shows that kanji.
    const TListOrigin twice =
        TListOrigin::FromLines(split_raw_list_lines("10 REM \xED\x40\xFA\x5C"), LIST_ENCODING_SHIFT_JIS, false);
    EXPECT_EQ(twice.Text(), "10 REM \u7E8A" + list_code_text(0xFA5C));
    EXPECT_EQ(twice.Codec().ShownText(twice.Text()), "10 REM \u7E8A\u7E8A");
    EXPECT_TRUE(twice.Codec().ShowsOwnCharacter(0xFA5C));
    EXPECT_EQ(list_code_name(0xFA5C), "FA 5C");
    EXPECT_EQ(list_code_name(0x80), "80");
}

}  // namespace
