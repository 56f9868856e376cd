// The two-byte codes that have a character in one encoding only, or none at all: JIS
// rows 85 to 88 and 93 to 94 (Shift-JIS 0xEB40 to 0xECFC and 0xEF40 to 0xEFFC), NEC's
// rows 89 to 92, the user-defined codes 0xF040 to 0xF9FC and IBM's 0xFA40 to 0xFC4B,
// alone and beside a second code of the same character. Each list opened and saved as
// itself is the file it was, byte for byte, untouched and with its line edited. Saved
// in another encoding, a code is written as its counterpart there, and where it has
// none the user is asked before it becomes the mark the list reader shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/document/ListFolderTest.h"

namespace {

std::string jis_pairs(std::string_view pairs)
{
    return "\x1B$B" + std::string(pairs) + "\x1B(B";
}

struct TKeptCodesCase {
    const char* name;
    int32_t encoding;
    std::string codes;  // the bytes between the quotes of a PRINT line
};

const TKeptCodesCase CODES_KEPT[] = {
    {"JIS row 85", LIST_ENCODING_JIS, jis_pairs("\x75\x21")},
    {"JIS row 86, the PC-98's own", LIST_ENCODING_JIS, jis_pairs("\x76\x21\x77\x7E")},
    {"JIS row 88's last", LIST_ENCODING_JIS, jis_pairs("\x78\x7E")},
    {"JIS rows 93 and 94", LIST_ENCODING_JIS, jis_pairs("\x7D\x21\x7E\x7E")},
    {"JIS row 89 beside rows 85 and 94", LIST_ENCODING_JIS, jis_pairs("\x75\x21\x79\x21\x7E\x7E")},
    {"JIS row 92's and row 2's NOT SIGN", LIST_ENCODING_JIS, jis_pairs("\x7C\x7B\x22\x4C")},
    {"Shift-JIS user-defined first and last", LIST_ENCODING_SHIFT_JIS, "\xF0\x40\xF9\xFC"},
    {"Shift-JIS of JIS rows 85 and 94", LIST_ENCODING_SHIFT_JIS, "\xEB\x40\xEF\xFC"},
    {"Shift-JIS IBM and NEC codes of one kanji", LIST_ENCODING_SHIFT_JIS, "\xFA\x5C\xED\x40"},
    {"Shift-JIS IBM and NEC codes of small i", LIST_ENCODING_SHIFT_JIS, "\xFA\x40\xEE\xEF"},
    {"Shift-JIS IBM roman numeral alone", LIST_ENCODING_SHIFT_JIS, "\xFA\x4A"},
};

std::string print_codes_line(const std::string& codes)
{
    return "10 PRINT \"" + codes + "\"";
}

class CodesWithoutCounterpart : public TListDocumentFolderTest {
protected:
    CodesWithoutCounterpart() : TListDocumentFolderTest("kivo-codes-without-counterpart") {}

    // Opens `bytes` in `encoding` as a user does; the text the editor shows.
    std::string Open(const std::string& bytes, int32_t encoding)
    {
        const std::string path = Write("LIST.BAS", bytes);
        mAsker.Questions.clear();
        mAsker.Errors.clear();
        EXPECT_TRUE(mDocument.OpenList(path, encoding, nullptr));
        mDocument.SetFile(path);
        return mText.Text();
    }
    // Saves the text as `encoding` under another name, answering `answer` to a
    // question; what was written, empty when nothing was.
    std::string SaveAs(int32_t encoding, int32_t answer)
    {
        std::filesystem::remove(Path("SAVED.BAS"));
        mAsker.Answers = {answer};
        if (!mDocument.SaveAs(Path("SAVED.BAS"), TListSaveFormat{encoding, false})) return {};
        return Read("SAVED.BAS");
    }
};

TEST_F(CodesWithoutCounterpart, EachListSavedAsItselfKeepsEveryByte)
{
    for (const TKeptCodesCase& c : CODES_KEPT) {
        const std::string list = print_codes_line(c.codes) + "\r\n";
        const std::string shown = Open(list, c.encoding);
        EXPECT_TRUE(SaveAs(c.encoding, 0) == list) << c.name;
        // The line edited, and copied to a new line: every code in them is written as
        // the code it was read from.
        const std::string body = shown.substr(2, shown.size() - 3);
        mText.ReplaceAll("20" + body + ":END\n30" + body + "\n");
        mText.SetModified(true);
        const std::string bytes = list.substr(2, list.size() - 4);
        EXPECT_TRUE(SaveAs(c.encoding, 0) == "20" + bytes + ":END\r\n30" + bytes + "\r\n") << c.name;
        EXPECT_TRUE(mAsker.Questions.empty() && mAsker.Errors.empty()) << c.name;
    }
}

struct TCodesInOtherEncodingCase {
    const char* name;
    int32_t from;
    std::string codes;
    int32_t to;
    std::string written;  // the codes as saved; with `asked`, once the user agreed
    bool asked;
};

const TCodesInOtherEncodingCase CODES_IN_OTHER_ENCODINGS[] = {
    {"JIS row 85 to Shift-JIS", LIST_ENCODING_JIS, jis_pairs("\x75\x21"), LIST_ENCODING_SHIFT_JIS, "\xEB\x40", false},
    {"Shift-JIS 0xEF40 to JIS", LIST_ENCODING_SHIFT_JIS, "\xEF\x40", LIST_ENCODING_JIS, jis_pairs("\x7D\x21"), false},
    {"JIS row 85 to UTF-8", LIST_ENCODING_JIS, jis_pairs("\x75\x21"), LIST_ENCODING_UTF8, "\u3013", true},
    {"Shift-JIS user-defined to UTF-8", LIST_ENCODING_SHIFT_JIS, "\xF0\x40", LIST_ENCODING_UTF8, "\uE000", false},
    {"Shift-JIS user-defined to JIS", LIST_ENCODING_SHIFT_JIS,
     "A\xF0\x40\xF9\xFC"
     "B",
     LIST_ENCODING_JIS, "A" + jis_pairs("\x22\x2E\x22\x2E") + "B", true},
    {"Shift-JIS IBM kanji to JIS", LIST_ENCODING_SHIFT_JIS, "\xFA\x5C", LIST_ENCODING_JIS, jis_pairs("\x79\x21"),
     false},
};

TEST_F(CodesWithoutCounterpart, SavedInAnotherEncodingEachIsItsCounterpartOrAsked)
{
    for (const TCodesInOtherEncodingCase& c : CODES_IN_OTHER_ENCODINGS) {
        const std::string lineEnd = c.to == LIST_ENCODING_UTF8 ? "\n" : "\r\n";
        const std::string written = print_codes_line(c.written) + lineEnd;
        Open(print_codes_line(c.codes) + "\r\n", c.from);
        if (c.asked) {
            EXPECT_EQ(SaveAs(c.to, 0), "") << c.name;  // Cancel writes nothing
            ASSERT_EQ(mAsker.Questions.size(), 1u) << c.name;
            EXPECT_EQ(mAsker.Questions.back().Buttons.back().Label, "Save Anyway") << c.name;
        }
        EXPECT_TRUE(SaveAs(c.to, 1) == written) << c.name;
        EXPECT_EQ(mAsker.Questions.size(), c.asked ? 2u : 0u) << c.name;
        EXPECT_TRUE(mAsker.Errors.empty()) << c.name << ": " << (mAsker.Errors.empty() ? "" : mAsker.Errors[0]);
    }
}

}  // namespace
