// Files that are not what the list reader assumes, opened as lists: a Unicode text in
// two or four bytes a character with its mark is refused with its path and what it is;
// a file that is no text (a program, a picture, UTF-16 without its mark) opens only
// after a question that says so; binary-saved lists at the edges of their first
// line's lengths, and a list with a stray NUL, open as lists without a word.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ListFolderTest.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "listformat/ListEncoding.h"

namespace {

// `text` (ASCII and kana) in UTF-16, the high byte first when `bigEndian`.
std::string utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string utf32_little_endian(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text)
        bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8), '\0', '\0'};
    return bytes;
}

// A binary-saved list of one line, 10 PRINT "AAA...", whose record is `length` bytes long.
std::string binary_list(std::size_t length)
{
    std::string bytes = {'\xFE', static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), '\x0A', '\0'};
    if (length > 5) bytes += "\x01\xC0\x01\"" + std::string(length - 9, 'A');
    return bytes + std::string("\0\x1A", 2);
}

const std::u16string kList = u"10 PRINT \"\u3042\u3044\"\r\n20 END\r\n";
const std::string kListText = "10 PRINT \"\u3042\u3044\"\n20 END\n";

// A Japanese note in UTF-16 big-endian that begins with a digit and whose byte 255 is
// 0, as a binary-saved list with a first line of 255 bytes would be.
std::string digit_note()
{
    std::u16string note = u"1\u6708\u306E\u4E88\u5B9A";
    while (note.size() < 126) note += u'\u306E';
    note += u'\u3000';  // its low byte 0 at byte 255
    note += u"\u304A\u308F\u308A";
    return "\xFE\xFF" + utf16(note, true);
}

class ForeignFiles : public TListDocumentFolderTest {
protected:
    ForeignFiles() : TListDocumentFolderTest("kivo-foreign-files") {}
};

TEST_F(ForeignFiles, EachFileOpensAsAListOrIsRefusedOrAskedAboutWithItsPathAndWhatItIs)
{
    enum Outcome { Opens, Refused, Asked };
    struct Case {
        const char* name;
        std::string bytes;
        Outcome outcome;
        std::string what;  // what the alert or the question says the file is
    };
    const std::string elf = std::string("\x7F"
                                        "ELF\x02\x01\x01",
                                        7) +
                            std::string(57, '\0') + "10 PRINT\n";
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + "10 PRINT\n";
    const Case cases[] = {
        {"UTF16BE.BAS", "\xFE\xFF" + utf16(kList, true), Refused,
         "a UTF-16 text (big-endian, with its byte order mark)"},
        {"NOTE16BE", digit_note(), Refused, "a UTF-16 text (big-endian, with its byte order mark)"},
        {"UTF16LE.BAS", "\xFF\xFE" + utf16(kList, false), Refused,
         "a UTF-16 text (little-endian, with its byte order mark)"},
        {"UTF32LE.BAS", std::string("\xFF\xFE\0\0", 4) + utf32_little_endian(kList), Refused,
         "a UTF-32 text (little-endian, with its byte order mark)"},
        {"UTF32BE.BAS",
         std::string("\0\0\xFE\xFF", 4) + std::string("\0\0\0"
                                                      "1",
                                                      4),
         Refused, "a UTF-32 text (big-endian, with its byte order mark)"},
        {"NOMARK16LE.BAS", utf16(kList, false), Asked, "a UTF-16 text (little-endian) without its byte order mark"},
        {"NOMARK16BE.BAS", utf16(kList, true), Asked, "a UTF-16 text (big-endian) without its byte order mark"},
        {"NOMARK32LE.BAS", utf32_little_endian(kList + kList + kList), Asked,
         "not a text: 201 of its first 276 bytes are NUL bytes"},
        {"PROGRAM", elf, Asked, "an ELF program or library, not a text"},
        {"PICTURE.PNG", png, Asked, "a PNG picture, not a text"},
        {"STRAY-NUL.BAS", std::string("10 A\0B\n", 7), Opens, ""},
        {"SHORT.BAS", binary_list(5), Opens, ""},
        {"B254.BAS", binary_list(254), Opens, ""},
        {"B255.BAS", binary_list(255), Opens, ""},
        {"B256.BAS", binary_list(256), Opens, ""},
        {"B1022.BAS", binary_list(1022), Opens, ""},
        {"B1023.BAS", binary_list(1023), Opens, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        for (const int32_t encoding : {LIST_ENCODING_AUTO_DETECT, LIST_ENCODING_UTF8, LIST_ENCODING_JIS}) {
            mText.ReplaceAll("10 KEEP\n");
            mAsker = TScriptedListAsker();
            mAsker.Answers = {0};  // Cancel
            const bool opened = mDocument.OpenList(path, encoding, nullptr);
            EXPECT_EQ(opened, c.outcome == Opens);
            if (c.outcome == Opens) {
                EXPECT_TRUE(mAsker.Questions.empty() && mAsker.Errors.empty());
                continue;
            }
            EXPECT_EQ(mText.Text(), "10 KEEP\n");
            if (c.outcome == Refused) {
                ASSERT_EQ(mAsker.Errors.size(), 1u);
                EXPECT_TRUE(mAsker.Questions.empty());
                EXPECT_EQ(mAsker.Errors[0], "The list " + path + " cannot be loaded: it is " + c.what +
                                                ". Lists are read in UTF-8, Shift-JIS and JIS: save it in one of "
                                                "these with another editor, then open it.");
            } else {
                ASSERT_EQ(mAsker.Questions.size(), 1u);
                EXPECT_TRUE(mAsker.Errors.empty());
                EXPECT_EQ(mAsker.Questions[0].Text.rfind(
                              path + " does not look like a program list: it is " + c.what + ". ", 0),
                          0u)
                    << mAsker.Questions[0].Text;
                EXPECT_EQ(mAsker.Questions[0].Buttons[static_cast<std::size_t>(mAsker.Questions[0].DefaultIndex)].Label,
                          "Cancel");
            }
        }
        // A refused or declined file is left as it was.
        EXPECT_EQ(Read(c.name), c.bytes);
    }
}

// Asked about and opened anyway, a file that is no text keeps its bytes: saved
// unchanged, it is written back as it was.
TEST_F(ForeignFiles, AFileOpenedAnywayIsSavedBackByteForByte)
{
    const std::string bytes = utf16(kList, false);
    const std::string path = Write("NOMARK16LE.BAS", bytes);
    mAsker.Answers = {1};  // Open Anyway
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    ASSERT_EQ(mAsker.Questions.size(), 1u);
    mDocument.SetFile(path);
    mText.SetModified(true);
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("NOMARK16LE.BAS"), bytes);
}

// A file larger than any list of the PC-98 is asked about before it is read: Cancel
// (the default and Escape) leaves the editor's list, Open Anyway reads it, its work
// shown meanwhile; a list just below the limit opens without a word.
TEST_F(ForeignFiles, AVeryLargeFileIsAskedAboutBeforeItIsRead)
{
    const std::string line = "10 PRINT \"" + std::string(100, 'A') + "\"\n";
    std::string large;
    while (large.size() <= kLargeListBytes) large += line;
    struct Case {
        const char* name;
        std::size_t bytes;
        std::deque<int32_t> answers;
        bool asked;
        bool opens;
    };
    const Case cases[] = {
        {"LARGE.BAS, Cancel", large.size(), {0}, true, false},
        {"LARGE.BAS, Open Anyway", large.size(), {1}, true, true},
        {"AT-LIMIT.BAS", kLargeListBytes / line.size() * line.size(), {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("LIST.BAS", large.substr(0, c.bytes));
        mText.ReplaceAll("10 KEEP\n");
        mAsker = TScriptedListAsker();
        mAsker.Answers = c.answers;
        EXPECT_EQ(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr), c.opens);
        ASSERT_EQ(mAsker.Questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(mText.Text().size() == c.bytes, c.opens);
        if (!c.opens) {
            EXPECT_EQ(mText.Text(), "10 KEEP\n");
        }
        if (!c.asked) continue;
        const TListQuestion& question = mAsker.Questions[0];
        EXPECT_EQ(question.Text.rfind("LIST.BAS is 8 MB, far larger than any list of the PC-98", 0), 0u)
            << question.Text;
        EXPECT_EQ(question.Buttons[static_cast<std::size_t>(question.DefaultIndex)].Label, "Cancel");
        EXPECT_EQ(question.EscapeIndex, question.DefaultIndex);
        const std::vector<std::string> work =
            c.opens ? std::vector<std::string>{"Opening LIST.BAS\u2026", ""} : std::vector<std::string>{};
        EXPECT_EQ(mAsker.Work, work);
    }
}

TEST_F(ForeignFiles, BinarySavedListsAtTheEdgesOfTheirLengthsReadAsTheirLines)
{
    for (const std::size_t length : {5u, 254u, 255u, 256u, 511u, 1022u, 1023u}) {
        const std::string path = Write("BIN.BAS", binary_list(length));
        ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr)) << length;
        const std::string expected = length == 5 ? "10\n" : "10 PRINT \"" + std::string(length - 9, 'A') + "\n";
        EXPECT_EQ(mText.Text(), expected) << length;
    }
}

}  // namespace
