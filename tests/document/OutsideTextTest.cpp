// Text from other programs in a list: a character of any plane pasted or read from a
// UTF-8 file is text, written as itself where the encoding holds it and otherwise
// refused with an alert that names it; a NUL or Control-Z pasted into a line is
// refused by name, the line quoted whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ListFolderTest.h"
#include "document/ListAlertText.h"
#include "document/ListCodes.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlaneSixteenA = "\xF4\x80\x81\x81";  // U+100041
const std::string kPlaneFifteenA = "\xF3\xB0\x81\x81";  // U+F0041

TEST(OutsideText, EveryPlaneComesBackAsItselfAndOnlyAReadMakesCodes)
{
    struct Case {
        const char* name;
        std::string outside;
        std::size_t characters;  // as the editor holds it
        int64_t codes;
    };
    const Case cases[] = {
        {"plane 16", kPlaneSixteenA, 1, 0},
        {"plane 16's last", "\xF4\x8F\xBF\xBF", 1, 0},
        {"plane 16's first", "\xF4\x80\x80\x80", 1, 0},
        {"plane 15", kPlaneFifteenA, 1, 0},
        {"plane 15's last", "\xF3\xBF\xBF\xBF", 1, 0},
        {"both and kanji", "\xE6\xBC\xA2" + kPlaneSixteenA + kPlaneFifteenA + "A", 4, 0},
        {"plane 14", "\xF3\xA0\x80\x81", 1, 0},
        {"plane 12", "\xF3\x80\x80\x80", 1, 0},
        // Unicode has no character in plane 13: its bytes are kept, as stand-ins.
        {"plane 13", "\xF3\x90\x81\x81", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string held = text_from_outside(c.outside);
        EXPECT_EQ(count_list_codes(held), c.codes);
        EXPECT_EQ(text_for_outside(held), c.codes == 0 ? c.outside : held);
        std::size_t characters = 0;
        for (const char byte : held) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        EXPECT_EQ(characters, c.characters);
    }
    // A list's own codes go out as their plane-15 characters.
    const std::string held = "A" + list_code_text(0xBB) + text_from_outside(kPlaneSixteenA + kPlaneFifteenA);
    EXPECT_EQ(text_for_outside(held), "A" + list_code_text(0xBB) + kPlaneSixteenA + kPlaneFifteenA);
    // Broken bytes pass as they are.
    EXPECT_EQ(text_from_outside("\xF4\x80\x81"), "\xF4\x80\x81");
    EXPECT_EQ(text_for_outside("\xF4\x80\x81"), "\xF4\x80\x81");
}

class OutsideTextDocument : public TListFolderTest {
protected:
    OutsideTextDocument() : TListFolderTest("kivo-outside") {}

    void Open(const std::string& name, const std::string& bytes)
    {
        const std::string path = Write(name, bytes);
        ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
        mDocument.SetFile(path);
    }
    // Pastes text another program offers at `at`, as the editor's paste does.
    void Paste(std::size_t at, const std::string& outside)
    {
        mText.SetCaret(at);
        mText.InsertAtCaret(text_from_outside(outside));
    }

    TPlainListText mText;
    TScriptedListAsker mAsker;
    TListDocument mDocument{mText, mAsker};
};

// Pasted into line 10 of a list in each encoding: written as itself where the encoding
// holds it, else nothing is written and the alert names the character, its code and
// the line, and quotes the line whole.
TEST_F(OutsideTextDocument, APastedCharacterIsWrittenAsItselfOrRefusedByName)
{
    struct List {
        const char* name;
        std::string file;  // "10 REM A" then the rest
        std::string rest;
    };
    const List lists[] = {
        {"UTF-8", "10 REM A\n20 REM \u6F22\n", "\n20 REM \u6F22\n"},
        {"Shift-JIS", "10 REM A\r\n20 REM \x8A\xBF\r\n\x1A", "\r\n20 REM \x8A\xBF\r\n\x1A"},
        {"JIS", "10 REM A\r\n20 REM \x1B$B4A\x1B(B\r\n", "\r\n20 REM \x1B$B4A\x1B(B\r\n"},
    };
    struct Pasted {
        const char* name;
        std::string text;
        std::string utf8;    // as a UTF-8 list writes it; empty when it cannot
        std::string pc98;    // as Shift-JIS and JIS lists write it; empty when they cannot
        const char* named;   // how the alert names it
        const char* code;    // and its code
        std::string quoted;  // the line as the alert quotes it
    };
    const Pasted pastes[] = {
        {"U+100041", kPlaneSixteenA, kPlaneSixteenA, "", kPlaneSixteenA.c_str(), "U+100041",
         "10 REM AP" + kPlaneSixteenA + "Q"},
        {"U+10FFFD", "\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD", "", "\xF4\x8F\xBF\xBD", "U+10FFFD",
         "10 REM AP\xF4\x8F\xBF\xBDQ"},
        {"U+F0041", kPlaneFifteenA, kPlaneFifteenA, "", kPlaneFifteenA.c_str(), "U+F0041",
         "10 REM AP" + kPlaneFifteenA + "Q"},
        {"NUL", std::string(1, '\0'), "", "", "NUL", "U+0000", "10 REM AP[NUL]Q"},
        {"Control-Z", "\x1A", "", "", "SUB", "U+001A", "10 REM AP[SUB]Q"},
        {"a letter", "B", "B", "B", "", "", ""},
    };
    for (const List& list : lists) {
        for (const Pasted& paste : pastes) {
            SCOPED_TRACE(std::string(list.name) + ", " + paste.name);
            Open("PASTE.BAS", list.file);
            Paste(8, "P" + paste.text + "Q");
            const bool utf8 = std::string(list.name) == "UTF-8";
            const std::string own = utf8 ? paste.utf8 : paste.pc98;
            EXPECT_EQ(mDocument.Save(), !own.empty());
            EXPECT_TRUE(mAsker.Questions.empty()) << "no question of codes the list never held";
            if (own.empty()) {
                EXPECT_EQ(Read("PASTE.BAS"), list.file) << "nothing written";
                ASSERT_EQ(mAsker.Errors.size(), 1u);
                const std::string& alert = mAsker.Errors[0];
                EXPECT_NE(alert.find(paste.named), std::string::npos) << alert;
                EXPECT_NE(alert.find(std::string("(") + paste.code + ")"), std::string::npos) << alert;
                EXPECT_NE(alert.find("line 10"), std::string::npos) << alert;
                EXPECT_NE(alert.find(paste.quoted), std::string::npos) << alert;
                EXPECT_EQ(alert.find('\0'), std::string::npos) << "the alert's text would end there";
                EXPECT_EQ(alert.find("codes"), std::string::npos) << alert;
            } else {
                EXPECT_TRUE(mAsker.Errors.empty()) << mAsker.Errors.front();
                EXPECT_EQ(Read("PASTE.BAS"), "10 REM AP" + own + "Q" + list.rest);
            }
            mAsker.Errors.clear();
        }
    }
}

// A UTF-8 file that holds a character of plane 16 shows it as one character of text,
// keeps it through an edit of its line, and saves it as the same four bytes; Save As
// in JIS names it, and speaks of no codes the list never held.
TEST_F(OutsideTextDocument, AUtf8FilesPlaneSixteenCharacterIsOneCharacterOfText)
{
    const std::string file = "10 PRINT \"" + kPlaneSixteenA + "\"\n20 REM \xE6\xBC\xA2\n";
    std::string note;
    const std::string path = Write("SIXTEEN.BAS", file);
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, &note));
    mDocument.SetFile(path);
    EXPECT_EQ(count_list_codes(mText.Text()), 0);
    EXPECT_EQ(note, "");
    EXPECT_EQ(mDocument.SavedAsText(), "");
    EXPECT_EQ(text_for_outside(mText.Text()), file);
    EXPECT_EQ(mText.Text().size(), file.size()) << "one character of four bytes";

    // Typed at the end of its own line.
    mText.SetCaret(mText.Text().find('\n'));
    mText.InsertAtCaret(";");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("SIXTEEN.BAS"), "10 PRINT \"" + kPlaneSixteenA + "\";\n20 REM \xE6\xBC\xA2\n");

    EXPECT_FALSE(mDocument.SaveAs(Path("SIXTEEN-JIS.BAS"), TListSaveFormat{LIST_ENCODING_JIS, false}));
    EXPECT_FALSE(fs::exists(Path("SIXTEEN-JIS.BAS")));
    EXPECT_TRUE(mAsker.Questions.empty()) << mAsker.Questions.front().Text;
    ASSERT_EQ(mAsker.Errors.size(), 1u);
    const std::string& alert = mAsker.Errors[0];
    EXPECT_NE(alert.find("\u201C" + kPlaneSixteenA + "\u201D (U+100041)"), std::string::npos) << alert;
    EXPECT_NE(alert.find("line 10"), std::string::npos) << alert;
    EXPECT_EQ(alert.find("codes"), std::string::npos) << alert;
}

TEST(ListAlertText, ControlCharactersAreNamedAndQuotedByName)
{
    EXPECT_EQ(control_character_name(0), "NUL");
    EXPECT_EQ(control_character_name(0x1A), "SUB");
    EXPECT_EQ(control_character_name(0x1F), "US");
    EXPECT_EQ(control_character_name(0x7F), "DEL");
    EXPECT_EQ(control_character_name(U'A'), "");
    EXPECT_EQ(control_character_name(0x2400), "");
    EXPECT_EQ(with_control_names(std::string("A\0B\tC\x1B\x7F\xE6\xBC\xA2", 10)), "A[NUL]B\tC[ESC][DEL]\xE6\xBC\xA2");
}

}  // namespace
