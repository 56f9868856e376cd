// The list files of old PC-98 listings as a user meets them: opened, edited elsewhere
// and saved, the untouched lines keep their bytes; an edit of the line that holds a
// character without a Unicode form is not saved over the file, which stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kBox =
    "10 PRINT \"\x86\xA2\x86\xA4\x86\xA6\"\r\n20 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT \"OK\"\r\n\x1A";

class ListDocumentKeep : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(mDir / name, std::ios::binary) << bytes;
        mPath = (mDir / name).string();
        return mPath;
    }
    std::string Read() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Open(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(mDocument.OpenList(Write(name, bytes), LIST_ENCODING_AUTO_DETECT, nullptr));
        mDocument.SetFile(mPath);
        ASSERT_FALSE(mDocument.SaveNeedsPanel());
    }
    // Replaces the first `from` of the text, as typing would.
    void Edit(const std::string& from, const std::string& to)
    {
        std::string text = mText.Text();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        mText.ReplaceAll(text.replace(at, from.size(), to));
        mText.SetModified(true);
    }

    TTempFolder mFolder{"kivo-keep"};
    const fs::path mDir = mFolder.Path();
    std::string mPath;
    TPlainListText mText;
    TScriptedListAsker mAsker;
    TListDocument mDocument{mText, mAsker};
};

TEST_F(ListDocumentKeep, PcNineEightCharactersSurviveASaveWithAnEditElsewhere)
{
    Open("BOX.BAS", kBox);
    EXPECT_EQ(mText.Text(), "10 PRINT \"\u3013\u3013\u3013\"\n20 PRINT \"\u2460\u2461\"\n30 PRINT \"OK\"\n");
    EXPECT_EQ(mDocument.SavedAsText(), "Shift-JIS, CR LF, ^Z, 3 characters shown as \u3013");

    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), kBox);
    Edit("\"OK\"", "\"OK!\"");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(),
              "10 PRINT \"\x86\xA2\x86\xA4\x86\xA6\"\r\n20 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT \"OK!\"\r\n\x1A");
    EXPECT_FALSE(mText.IsModified());
    // What was written is kept by as well: the next save keeps the line again.
    Edit("20 PRINT", "25 PRINT");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(),
              "10 PRINT \"\x86\xA2\x86\xA4\x86\xA6\"\r\n25 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT \"OK!\"\r\n\x1A");
    EXPECT_TRUE(mAsker.Questions.empty());
    EXPECT_TRUE(mAsker.Errors.empty());
}

TEST_F(ListDocumentKeep, EditingTheLineThatHoldsOneOffersSaveAsAndLeavesTheFile)
{
    for (const int answer : {0, 1}) {  // Cancel, Save As
        Open("BOX.BAS", kBox);
        Edit("\"\u3013\u3013\u3013\"", "\"\u3013\u3013\u3013\";");
        mAsker.Questions.clear();
        mAsker.Answers = {answer};
        bool saveAs = false;
        EXPECT_FALSE(mDocument.Save(&saveAs));
        EXPECT_EQ(saveAs, answer == 1);
        EXPECT_EQ(Read(), kBox);
        EXPECT_TRUE(mText.IsModified());
        ASSERT_EQ(mAsker.Questions.size(), 1u);
        const std::string& text = mAsker.Questions[0].Text;
        EXPECT_NE(text.find("BOX.BAS"), std::string::npos) << text;
        EXPECT_NE(text.find("line 10 "), std::string::npos) << text;
        EXPECT_NE(text.find("3 characters that have no Unicode form"), std::string::npos) << text;
        EXPECT_NE(text.find("10 PRINT \"\u3013\u3013\u3013\";"), std::string::npos) << text;
        EXPECT_EQ(mAsker.Questions[0].Buttons.back().Label, "Save As");
    }
    // Save As to another file writes what the editor shows, and leaves BOX.BAS.
    ASSERT_TRUE(mDocument.SaveAs((mDir / "BOX2.BAS").string(), mDocument.SaveFormat()));
    EXPECT_EQ(Read(), kBox);
    mPath = (mDir / "BOX2.BAS").string();
    EXPECT_EQ(Read(),
              "10 PRINT \"\x81\xAC\x81\xAC\x81\xAC\";\r\n20 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT \"OK\"\r\n\x1A");
}

TEST_F(ListDocumentKeep, SaveAsOverTheFileItselfRefusesTheLossToo)
{
    // The line edited in the list's own encoding, or none edited and all converted.
    for (const bool edit : {true, false}) {
        Open("BOX.BAS", kBox);
        if (edit) Edit("10 PRINT", "10 PRINT ;");
        mAsker.Errors.clear();
        mAsker.Answers = {1};  // replace it
        const TListSaveFormat format = edit ? mDocument.SaveFormat() : TListSaveFormat{LIST_ENCODING_UTF8, false};
        EXPECT_FALSE(mDocument.SaveAs(mPath, format));
        EXPECT_EQ(Read(), kBox);
        ASSERT_EQ(mAsker.Errors.size(), 1u);
        EXPECT_NE(mAsker.Errors[0].find("line 10 "), std::string::npos) << mAsker.Errors[0];
    }
}

TEST_F(ListDocumentKeep, TypingOnAnotherLineKeepsCharactersWithoutAUnicodeForm)
{
    Open("B.BAS", "10 REM X\r\n20 REM \x85\x40\xFD\r\n");
    Edit("10 REM X", "10 REM XY");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 REM XY\r\n20 REM \x85\x40\xFD\r\n");
}

TEST_F(ListDocumentKeep, AUtf8ListKeepsItsCrLfAndSaysSo)
{
    Open("a.bas", "10 PRINT \"A\"\r\n");
    EXPECT_EQ(mDocument.SavedAsText(), "UTF-8, CR LF");
    // Typed and taken back: the question's Yes writes the file as it was.
    Edit("\"A\"", "\"A\"a");
    Edit("\"A\"a", "\"A\"");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 PRINT \"A\"\r\n");
    mText.ReplaceAll(mText.Text() + "20 REM ONE");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 PRINT \"A\"\r\n20 REM ONE");
    EXPECT_EQ(mDocument.SavedAsText(), "UTF-8, CR LF");
    // A list with LF line ends says nothing more than its name.
    Open("b.bas", "10 PRINT \"A\"\n");
    EXPECT_EQ(mDocument.SavedAsText(), "");
}

TEST_F(ListDocumentKeep, NecCodesComeBackAsTheyWereRead)
{
    const std::string file = "10 REM \xED\x40\r\n20 REM \x87\x90\x87\x9A\r\n30 REM X\r\n";
    Open("nec.bas", file);
    EXPECT_EQ(mText.Text(), "10 REM \u7E8A\n20 REM \u2252\u2235\n30 REM X\n");
    Edit("30 REM X", "30 REM \u7E8A\u2252\u2235");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 REM \xED\x40\r\n20 REM \x87\x90\x87\x9A\r\n30 REM \xED\x40\x87\x90\x87\x9A\r\n");
}

TEST_F(ListDocumentKeep, AnInsertedFilesPlaceholdersAreNotWrittenAsTheirMark)
{
    Open("main.bas", "10 REM X\r\n");
    std::ofstream(mDir / "part.bas", std::ios::binary) << "20 REM \x86\xA2\r\n";
    mText.SetCaret(mText.Text().size());
    ASSERT_TRUE(mDocument.AddList((mDir / "part.bas").string(), LIST_ENCODING_SHIFT_JIS, nullptr));
    bool saveAs = false;
    EXPECT_FALSE(mDocument.Save(&saveAs));
    EXPECT_EQ(Read(), "10 REM X\r\n");
    ASSERT_EQ(mAsker.Questions.size(), 1u);
    EXPECT_NE(mAsker.Questions[0].Text.find("line 20 "), std::string::npos) << mAsker.Questions[0].Text;
}

}  // namespace
