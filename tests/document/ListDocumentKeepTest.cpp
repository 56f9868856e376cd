// The list files of old PC-98 listings as a user meets them: opened, edited and saved,
// every character keeps the code it was read from, those without a Unicode form too;
// a save in an encoding that cannot hold them asks first; a restored backup saves as
// the list would have.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/ListCodes.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string kBox =
    "10 PRINT \"\x86\xA2\x86\xA4\x86\xA6\"\r\n20 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT \"OK\"\r\n\x1A";

// Each test builds a fresh temporary folder, text model and scripted asker. The document works
// over mText and mAsker, so edits made through mText are what Save composes, and every question or
// error it raises is recorded in mAsker.
class ListDocumentKeep : public testing::Test {
protected:
    // Writes in binary mode so CR LF and ^Z reach the disk unchanged. The temporary stream closes
    // at the end of the statement, so the file is complete before Open reads it. The path is kept
    // in mPath, which Read and the FilePath checks use.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(mDir / name, std::ios::binary) << bytes;
        mPath = (mDir / name).string();
        return mPath;
    }
    // Reads the whole file at mPath in binary, so comparisons see every byte a save wrote. After a
    // Save As, the test moves mPath to the new file first.
    std::string Read() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Opens with auto-detection, then gives the document the file's path so a later Save writes
    // over it without asking for a panel. An ASSERT here returns only from this helper, not from
    // the test.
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
        // The whole edited text replaces the model's text. Then SetModified marks it changed, as
        // typing would, so the tests can check that a save clears it.
        mText.ReplaceAll(text.replace(at, from.size(), to));
        mText.SetModified(true);
    }

    // Declared before mDir, which is taken from its path, because members are built in declaration
    // order.
    TTempFolder mFolder{"kivo-keep"};
    const fs::path mDir = mFolder.Path();
    std::string mPath;
    TPlainListText mText;
    TScriptedListAsker mAsker;
    // Built last, over the text and asker declared above it.
    TListDocument mDocument{mText, mAsker};
};

TEST_F(ListDocumentKeep, PcNineEightCharactersSurviveASaveWithAnEditElsewhere)
{
    Open("BOX.BAS", kBox);
    EXPECT_EQ(mText.Text(), "10 PRINT \"" + list_code_text(0x86A2) + list_code_text(0x86A4) + list_code_text(0x86A6) +
                                "\"\n20 PRINT \"\u2460\u2461\"\n30 PRINT \"OK\"\n");

    // A save with no edit writes the file back exactly as it was read.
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
    // Shift-JIS holds every code, so no save raised a question or an error.
    EXPECT_TRUE(mAsker.Questions.empty());
    EXPECT_TRUE(mAsker.Errors.empty());
}

// A short name for the text form a kept code takes in the editor.
std::string code(uint32_t value)
{
    return list_code_text(value);
}

TEST_F(ListDocumentKeep, EditingTheLineThatHoldsOneKeepsItsCodes)
{
    Open("BOX.BAS", kBox);
    EXPECT_EQ(mDocument.SavedAsText(), "Shift-JIS, CR LF, ^Z, 3 characters kept as their codes");
    const std::string boxes = code(0x86A2) + code(0x86A4) + code(0x86A6);
    // The number changes and a semicolon is added on the line that holds the codes, yet each code
    // is still written back as its own bytes.
    Edit("10 PRINT \"" + boxes + "\"", "15 PRINT \"" + boxes + "\";");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_TRUE(mAsker.Questions.empty());
    EXPECT_EQ(Read(), "15 PRINT \"\x86\xA2\x86\xA4\x86\xA6\";\r\n20 PRINT \"\x87\x40\x87\x41\"\r\n30 PRINT "
                      "\"OK\"\r\n\x1A");
    EXPECT_FALSE(mText.IsModified());
    // What a run reads: the placeholders of today's reading.
    EXPECT_TRUE(mDocument.ShownText(mText.Text()).starts_with("15 PRINT \"\u3013\u3013\u3013\";\n20"));
}

TEST_F(ListDocumentKeep, TheCaretsNoteNamesTheCodeAndWhatARunReads)
{
    // The line holds one code with no character of its own and both codes of one kanji.
    Open("NOTE.BAS", "10 REM \x86\xA2\xED\x40\xFA\x5C\r\n");
    EXPECT_EQ(mDocument.CodeNote(0x86A2), "At the caret: the code 86 A2 of the list's file, which has no character of "
                                          "its own here; kept as it is (a run reads it as \u201C\u3013\u201D).");
    // For a character the file can hold in two codes, the note names the character and says which
    // of its codes this one is.
    EXPECT_EQ(mDocument.CodeNote(0xED40),
              "At the caret: \u7E8A as the list's file holds it, in the code ED 40, its second code; kept as it is.");
    // Opening again replaces the first list. A 1A byte inside a line of an LF file is kept as a
    // code, and its note says a run leaves it out.
    Open("note.bas", "10 REM \x1A!\n");
    EXPECT_NE(mDocument.CodeNote(0x1A).find("code 1A of the list's file"), std::string::npos);
    EXPECT_NE(mDocument.CodeNote(0x1A).find("a run leaves it out"), std::string::npos);
}

TEST_F(ListDocumentKeep, TheTitleCountsOneCodeInTheSingular)
{
    // With a single kept code, the status text uses the singular.
    Open("ONE.BAS", "10 REM \x86\xA2\r\n");
    EXPECT_EQ(mDocument.SavedAsText(), "Shift-JIS, CR LF, 1 character kept as its code");
}

TEST_F(ListDocumentKeep, SaveAsInAnotherEncodingAsksBeforeWritingPlaceholders)
{
    // Each answer starts from a fresh open, because Save Anyway changes both the text and the
    // path.
    for (const int answer : {0, 1}) {  // Cancel, Save Anyway
        Open("BOX.BAS", kBox);
        const std::string before = mText.Text();
        mAsker.Questions.clear();
        mAsker.Answers = {answer};
        const std::string utf8 = (mDir / "BOX-UTF8.BAS").string();
        // SaveAs returns true only when the scripted answer is Save Anyway.
        EXPECT_EQ(mDocument.SaveAs(utf8, TListSaveFormat{LIST_ENCODING_UTF8, false}), answer == 1);
        ASSERT_EQ(mAsker.Questions.size(), 1u);
        const TListQuestion& question = mAsker.Questions[0];
        // The question gives the count, the first line and code it cannot hold, and the
        // placeholder that would replace them.
        EXPECT_NE(question.Text.find("UTF-8 cannot hold 3 codes"), std::string::npos) << question.Text;
        EXPECT_NE(question.Text.find("line 10 holds the first, the code 86 A2"), std::string::npos) << question.Text;
        EXPECT_NE(question.Text.find("\u201C\u3013\u201D"), std::string::npos) << question.Text;
        // Both Return and Escape pick Cancel.
        EXPECT_EQ(question.DefaultIndex, 0);
        EXPECT_EQ(question.EscapeIndex, 0);
        // The file that was read stays untouched under either answer.
        EXPECT_EQ(Read(), kBox);
        if (answer == 0) {
            EXPECT_FALSE(fs::exists(utf8));
            EXPECT_EQ(mText.Text(), before);
            EXPECT_EQ(mDocument.FilePath(), mPath);
            continue;
        }
        // After a yes, Read follows the new UTF-8 file.
        mPath = utf8;
        EXPECT_EQ(Read(), "10 PRINT \"\u3013\u3013\u3013\"\n20 PRINT \"\u2460\u2461\"\n30 PRINT \"OK\"\n");
        // The editor holds what the file holds; the title's count went with the user's yes.
        EXPECT_EQ(mText.Text(), "10 PRINT \"\u3013\u3013\u3013\"\n20 PRINT \"\u2460\u2461\"\n30 PRINT \"OK\"\n");
        // A UTF-8 file with LF ends and no kept codes adds nothing to the status text.
        EXPECT_EQ(mDocument.SavedAsText(), "");
    }
}

TEST_F(ListDocumentKeep, TypingOnAnotherLineKeepsCharactersWithoutAUnicodeForm)
{
    // The bytes 85 40 and FD have no Unicode form. The file has no ^Z, so none is written back.
    Open("B.BAS", "10 REM X\r\n20 REM \x85\x40\xFD\r\n");
    Edit("10 REM X", "10 REM XY");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 REM XY\r\n20 REM \x85\x40\xFD\r\n");
}

TEST_F(ListDocumentKeep, AUtf8ListKeepsItsCrLfAndSaysSo)
{
    Open("a.bas", "10 PRINT \"A\"\r\n");
    // CR LF in a UTF-8 list is named in the status text.
    EXPECT_EQ(mDocument.SavedAsText(), "UTF-8, CR LF");
    // Typed and taken back: the question's Yes writes the file as it was.
    Edit("\"A\"", "\"A\"a");
    Edit("\"A\"a", "\"A\"");
    // The edit was taken back, so the save writes the same bytes as before.
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 PRINT \"A\"\r\n");
    mText.ReplaceAll(mText.Text() + "20 REM ONE");
    ASSERT_TRUE(mDocument.Save());
    // The appended last line has no line end, and it is saved without one.
    EXPECT_EQ(Read(), "10 PRINT \"A\"\r\n20 REM ONE");
    EXPECT_EQ(mDocument.SavedAsText(), "UTF-8, CR LF");
    // A list with LF line ends says nothing more than its name.
    Open("b.bas", "10 PRINT \"A\"\n");
    // LF ends in UTF-8 add nothing to the status text.
    EXPECT_EQ(mDocument.SavedAsText(), "");
}

TEST_F(ListDocumentKeep, NecCodesComeBackAsTheyWereRead)
{
    const std::string file = "10 REM \xED\x40\r\n20 REM \x87\x90\x87\x9A\r\n30 REM X\r\n";
    Open("nec.bas", file);
    // These codes read as ordinary Unicode characters.
    EXPECT_EQ(mText.Text(), "10 REM \u7E8A\n20 REM \u2252\u2235\n30 REM X\n");
    Edit("30 REM X", "30 REM \u7E8A\u2252\u2235");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read(), "10 REM \xED\x40\r\n20 REM \x87\x90\x87\x9A\r\n30 REM \xED\x40\x87\x90\x87\x9A\r\n");
}

TEST_F(ListDocumentKeep, AnInsertedFilesCodesAreWrittenAsTheyWereRead)
{
    Open("main.bas", "10 REM \x8A\xBF\r\n");
    std::ofstream(mDir / "part.bas", std::ios::binary) << "20 REM \x86\xA2\r\n";
    // The caret at the end of the text makes AddList insert the part file's lines there.
    mText.SetCaret(mText.Text().size());
    ASSERT_TRUE(mDocument.AddList((mDir / "part.bas").string(), LIST_ENCODING_SHIFT_JIS, nullptr));
    ASSERT_TRUE(mDocument.Save());
    // The inserted file's code is written back as the bytes it was read from.
    EXPECT_EQ(Read(), "10 REM \x8A\xBF\r\n20 REM \x86\xA2\r\n");
}

TEST_F(ListDocumentKeep, ARestoredBackupSavesOverItsFileByteForByte)
{
    const std::string file = "10 REM X\r\n20 PRINT \"\x86\xA2\x86\xA4\"\r\n30 REM \xFA\x5C\xED\x40\r\n\x1A";
    Open("CRASH.BAS", file);
    Edit("10 REM X", "10 REM XY");
    const std::string backup = (mDir / "AutoSave.bas").string();
    // The backup holds the unsaved edit along with what the document knows of its file.
    ASSERT_TRUE(mDocument.WriteBackup(backup));

    TPlainListText text;
    TScriptedListAsker asker;
    TListDocument restored(text, asker);
    ASSERT_TRUE(restored.RestoreBackup(backup, nullptr));
    EXPECT_EQ(text.Text(), mText.Text());
    // The restored text counts as modified, because it holds an edit that was never saved.
    EXPECT_TRUE(text.IsModified());
    EXPECT_EQ(restored.DisplayName(), "CRASH.BAS (Restored Backup)");
    // The restored document points at the original file, with the same format and kept-code count.
    EXPECT_EQ(restored.FilePath(), mPath);
    EXPECT_EQ(restored.SavedAsText(), "Shift-JIS, CR LF, ^Z, 3 characters kept as their codes");
    EXPECT_FALSE(restored.SaveNeedsPanel());
    ASSERT_TRUE(restored.Save());
    // The file has not changed since the backup was written, so Save asks nothing.
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_EQ(Read(), "10 REM XY\r\n20 PRINT \"\x86\xA2\x86\xA4\"\r\n30 REM \xFA\x5C\xED\x40\r\n\x1A");
    // Once saved, the name loses its restored-backup marker.
    EXPECT_EQ(restored.DisplayName(), "CRASH.BAS");

    // A file changed since is not written over without a question.
    ASSERT_TRUE(restored.RestoreBackup(backup, nullptr));
    // The file now holds the saved edit, which differs from what the backup recorded, so Save
    // asks. Answer 0 declines, and Save returns false.
    asker.Answers = {0};
    EXPECT_FALSE(restored.Save());
    EXPECT_EQ(asker.Questions.size(), 1u);
}

// A backup damaged in any part of its state, or cut short, still restores as the
// editor's text: only the list's lines, every stand-in whole, the file's name where
// its line can be read, and the codes saved back as themselves.
TEST_F(ListDocumentKeep, ADamagedBackupRestoresOnlyTheListsText)
{
    const std::string file = "10 REM X\r\n20 PRINT \"\x86\xA2\x86\xA4\"\r\n30 REM \xFA\x5C\xED\x40\r\n\x1A";
    Open("CRASH.BAS", file);
    Edit("10 REM X", "10 REM XY");
    const std::string backup = (mDir / "AutoSave.bas").string();
    ASSERT_TRUE(mDocument.WriteBackup(backup));
    std::ifstream in(backup, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string text = mText.Text();
    // A backup begins with the editor's text and a NUL; the state follows after that.
    ASSERT_EQ(whole.substr(0, text.size() + 1), text + '\0');
    const std::size_t state = text.size() + 1;
    // The first `from` in the state changed to `to`.
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string bytes = whole;
        const std::size_t at = bytes.find(from, state);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;       // restored
        bool named;             // with the file's name
        // The damaged "format" case keeps the name, but its format cannot be read, so it is not
        // saved back.
        bool savesBack = true;  // in Shift-JIS, when named and whole: its format can be read
    };
    // Each case damages a single field, a single marker, or the length. Only the cases whose file
    // line stays readable keep the name.
    const Case cases[] = {
        {"stamp", changed("stamp 1", "stamp X"), text, true},
        {"file", changed("file 2F", "file 2G"), text, false},
        {"format", changed("format ", "format X"), text, true, false},
        {"origin", changed("origin ", "origin X"), text, true},
        {"a line's bytes", changed("\nline 3", "\nline 4"), text, true},
        {"the first line", changed("KIVO-LIST-BACKUP 2", "KIVO-LIST-BACKUP 7"), text, true},
        {"the NUL", std::string(whole).replace(text.size(), 1, "X"), text, true},
        {"the check", changed("\ncheck ", "\ncheck 0"), text, true},
        {"cut after the NUL", whole.substr(0, state), text, false},
        {"cut in the state", whole.substr(0, whole.find("\nline ") + 3), text, true},
        {"cut before the check", whole.substr(0, whole.find("\ncheck ") + 1), text, true},
        {"cut in a stand-in", whole.substr(0, text.find(code(0x86A4)) + 2), "10 REM XY\n20 PRINT \"" + code(0x86A2),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncating replaces the whole backup for each case.
        std::ofstream(backup, std::ios::binary | std::ios::trunc) << c.bytes;
        TPlainListText restoredText;
        TScriptedListAsker asker;
        TListDocument restored(restoredText, asker);
        std::string note;
        ASSERT_TRUE(restored.RestoreBackup(backup, &note));
        EXPECT_EQ(restoredText.Text(), c.text);
        // Every damaged case restores and says so in its note.
        EXPECT_NE(note.find("damaged"), std::string::npos) << note;
        EXPECT_EQ(restored.FilePath(), c.named ? mPath : std::string());
        EXPECT_EQ(restored.DisplayName(), c.named ? "CRASH.BAS (Restored Backup)" : "(Restored Backup)");
        if (!c.named || !c.savesBack) continue;
        // The file is there: Save asks before it writes over it, then writes every code.
        asker.Answers = {2};
        ASSERT_TRUE(restored.Save());
        EXPECT_EQ(asker.Questions.size(), 1u);
        EXPECT_EQ(Read(), "10 REM XY\r\n20 PRINT \"\x86\xA2\x86\xA4\"\r\n30 REM \xFA\x5C\xED\x40\r\n\x1A");
        // Puts the original bytes back, so every case meets the same file on disk.
        std::ofstream(mPath, std::ios::binary | std::ios::trunc) << file;
    }
    // A whole backup still reads whole.
    std::ofstream(backup, std::ios::binary | std::ios::trunc) << whole;
    std::string note;
    // With the whole backup back in place, the note no longer speaks of damage.
    ASSERT_TRUE(mDocument.RestoreBackup(backup, &note));
    EXPECT_EQ(note.find("damaged"), std::string::npos) << note;
}

}  // namespace
