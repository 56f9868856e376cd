// The list as a document: open, insert and merge with their identity rules, New,
// Save and Save As with their failures, the backup copy and the save question.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ListFolderTest.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "foundation/Common.h"
#include "listformat/ListEncoding.h"
#include "tests/FullDisk.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ListDocument : public TListFolderTest {
protected:
    ListDocument() : TListFolderTest("kivo-document") {}

    // The text a backup keeps, before the state that follows it.
    std::string BackupText(const std::string& name) const
    {
        const std::string bytes = Read(name);
        return bytes.substr(0, bytes.find('\0'));
    }
    // A document with a modified text, as after typing.
    void Type(const std::string& text)
    {
        mText.ReplaceAll(text);
        mText.SetModified(true);
    }

    TPlainListText mText;
    TScriptedListAsker mAsker;
    TListDocument mDocument{mText, mAsker};
};

TEST_F(ListDocument, OpeningReplacesTheListUnmodified)
{
    Type("10 OLD\n");
    const std::string path = Write("sjis.bas", "10 ' \xB1\xB2\r\n");
    std::string note = "stale";
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, &note));
    mDocument.SetFile(path);
    EXPECT_EQ(mText.Text(), "10 ' \uFF71\uFF72\n");
    EXPECT_FALSE(mText.IsModified());
    EXPECT_EQ(mDocument.LoadedConversion(), LIST_CONVERSION_SHIFT_JIS);
    EXPECT_EQ(note, "");
    EXPECT_EQ(mDocument.DisplayName(), "sjis.bas");
    // Shift-JIS goes back in place: the save refuses what would not come back.
    EXPECT_FALSE(mDocument.SaveNeedsPanel());
}

TEST_F(ListDocument, InsertGoesInAtTheCaretAndMergeOnALineOfItsOwn)
{
    const std::string path = Write("part.bas", "20 B\n");
    struct Case {
        const char* what;
        std::string list;
        size_t caret;
        bool merge;
        std::string result;
    };
    const Case cases[] = {
        {"insert at the caret", "10 A\n30 C\n", 5, false, "10 A\n20 B\n30 C\n"},
        {"merge after a final line feed", "10 A\n", 0, true, "10 A\n20 B\n"},
        // Saved lists end without a line feed; the lines must not run together.
        {"merge after a list without one", "10 A", 0, true, "10 A\n20 B\n"},
        {"merge into an empty list", "", 0, true, "20 B\n"},
    };
    for (const Case& c : cases) {
        mText.ReplaceAll(c.list);
        mText.SetModified(false);
        mText.SetCaret(c.caret);
        mDocument.SetFile(Path("main.bas"));
        const bool loaded = c.merge ? mDocument.MergeList(path, LIST_ENCODING_UTF8, nullptr)
                                    : mDocument.AddList(path, LIST_ENCODING_UTF8, nullptr);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(mText.Text(), c.result) << c.what;
        EXPECT_TRUE(mText.IsModified()) << c.what;
        // Insert and merge leave the list's file alone.
        EXPECT_EQ(mDocument.FilePath(), Path("main.bas")) << c.what;
    }
}

// The mark that opens a merged file stays out of the middle of the list, where it
// would stand before the first merged line's number.
TEST_F(ListDocument, MergeLeavesTheMergedFilesByteOrderMarkOut)
{
    const std::string path = Write("marked.bas", "\xEF\xBB\xBF"
                                                 "20 B\n");
    mText.ReplaceAll("\xEF\xBB\xBF"
                     "10 A");
    ASSERT_TRUE(mDocument.MergeList(path, LIST_ENCODING_UTF8, nullptr));
    EXPECT_EQ(mText.Text(), "\xEF\xBB\xBF"
                            "10 A\n20 B\n");
}

// So does the mark of an inserted file, at the caret; the list's own mark stays.
TEST_F(ListDocument, InsertLeavesTheInsertedFilesByteOrderMarkOut)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string path = Write("marked.bas", mark + "20 B\n");
    struct Case {
        const char* what;
        std::string list;
        size_t caret;
        std::string result;
    };
    const Case cases[] = {
        {"between two lines", "10 A\n30 C", 5, "10 A\n20 B\n30 C"},
        {"after a marked list's first line", mark + "10 A\n", 8, mark + "10 A\n20 B\n"},
        {"into an empty list", "", 0, "20 B\n"},
    };
    for (const Case& c : cases) {
        mText.ReplaceAll(c.list);
        mText.SetCaret(c.caret);
        ASSERT_TRUE(mDocument.AddList(path, LIST_ENCODING_UTF8, nullptr)) << c.what;
        EXPECT_EQ(mText.Text(), c.result) << c.what;
    }
}

TEST_F(ListDocument, InsertAndMergeNeverLowerTheConversion)
{
    const std::string plain = Write("plain.bas", "20 B\n");
    const std::string sjis = Write("sjis.bas", "10 ' \x8A\xBF\n");
    const std::string jis = Write("jis.bas", "10 ' \x1BK\x34\x41\x1BH\n");
    struct Case {
        const char* what;
        std::string opened;
        std::string added;
        bool merge;
        int32_t conversion;
        bool panel;  // the opened list is still saved back in place, in its own encoding
    };
    const Case cases[] = {
        {"UTF-8 inserted into Shift-JIS", sjis, plain, false, LIST_CONVERSION_SHIFT_JIS, false},
        {"UTF-8 merged into Shift-JIS", sjis, plain, true, LIST_CONVERSION_SHIFT_JIS, false},
        {"UTF-8 inserted into JIS", jis, plain, false, LIST_CONVERSION_JIS, false},
        {"Shift-JIS inserted into UTF-8", plain, sjis, false, LIST_CONVERSION_SHIFT_JIS, false},
        {"JIS merged into UTF-8", plain, jis, true, LIST_CONVERSION_JIS, false},
        {"UTF-8 inserted into UTF-8", plain, plain, false, LIST_CONVERSION_NONE, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mDocument.OpenList(c.opened, LIST_ENCODING_AUTO_DETECT, nullptr)) << c.what;
        mDocument.SetFile(c.opened);
        const bool loaded = c.merge ? mDocument.MergeList(c.added, LIST_ENCODING_AUTO_DETECT, nullptr)
                                    : mDocument.AddList(c.added, LIST_ENCODING_AUTO_DETECT, nullptr);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(mDocument.LoadedConversion(), c.conversion) << c.what;
        EXPECT_EQ(mDocument.SaveNeedsPanel(), c.panel) << c.what;
    }
    // Reading a whole list again sets the conversion afresh.
    ASSERT_TRUE(mDocument.OpenList(plain, LIST_ENCODING_AUTO_DETECT, nullptr));
    EXPECT_EQ(mDocument.LoadedConversion(), LIST_CONVERSION_NONE);
}

TEST_F(ListDocument, AFileThatCannotBeReadLeavesTheListAsItWas)
{
    Type("10 KEEP\n");
    mDocument.SetFile(Path("main.bas"));
    const std::string bad = Write("bad.bas", "\xFE\x04\x01\x0A\x0B\x1A");
    const std::string paths[] = {Path("none.bas"), bad, mDir.string()};
    for (const std::string& path : paths) {
        std::string note = "stale";
        EXPECT_FALSE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, &note));
        EXPECT_FALSE(mDocument.AddList(path, LIST_ENCODING_AUTO_DETECT, &note));
        EXPECT_FALSE(mDocument.MergeList(path, LIST_ENCODING_AUTO_DETECT, &note));
        EXPECT_EQ(note, "");
    }
    EXPECT_EQ(mText.Text(), "10 KEEP\n");
    EXPECT_TRUE(mText.IsModified());
    EXPECT_EQ(mDocument.DisplayName(), "main.bas");
    ASSERT_EQ(mAsker.Errors.size(), 9u);
    EXPECT_EQ(mAsker.Errors[0], "The list " + Path("none.bas") + " cannot be loaded: there is no such file.");
    EXPECT_EQ(mAsker.Errors[3], "The list " + bad +
                                    " cannot be loaded: it begins as a binary-saved list (the byte 0xFE), but its "
                                    "lines cannot be decoded.");
}

TEST_F(ListDocument, SaveGoesThroughThePanelUnlessTheListWasReadFromItsFile)
{
    const std::string plain = Write("plain.bas", "10 A\n");
    const std::string sjis = Write("sjis.bas", "10 ' \x8A\xBF\n");
    const std::string jis = Write("jis.bas", "10 ' \x1BK\x34\x41\x1BH\n");
    const std::string binary = Write("bin.bas", "\xFE\x09\x00\x0A\x00\x20\xC0\x20\x11\x00\x1A");
    const std::string broken = Write("broken.bas", "10 ' \x8A\xBF\n");
    const std::string nul = Write("nul.bas", std::string("10 A\0B\n", 8));
    struct Case {
        std::string path;
        int32_t encoding;
        bool panel;
    };
    const Case cases[] = {
        {plain, LIST_ENCODING_AUTO_DETECT, false},
        {sjis, LIST_ENCODING_AUTO_DETECT, false},
        {jis, LIST_ENCODING_AUTO_DETECT, false},
        // Its lines were not read from the file's bytes: nothing to keep them by.
        {binary, LIST_ENCODING_AUTO_DETECT, true},
        // Repaired UTF-8 goes back in place too: its untouched lines keep their bytes,
        // and an edited line that held them is refused (ListKeepsWhatItWasRead).
        {broken, LIST_ENCODING_UTF8, false},
        {nul, LIST_ENCODING_AUTO_DETECT, false},
        {nul, LIST_ENCODING_UTF8, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mDocument.OpenList(c.path, c.encoding, nullptr)) << c.path;
        mDocument.SetFile(c.path);
        EXPECT_EQ(mDocument.SaveNeedsPanel(), c.panel) << c.path;
    }
    mDocument.MakeNew();
    EXPECT_TRUE(mDocument.SaveNeedsPanel());
}

// A binary-saved list's title says so, not that its file is a JIS text; once saved as
// a text, the title names that text.
TEST_F(ListDocument, ABinarySavedListIsTitledAsOne)
{
    const std::string binary = Write("bin.bas", "\xFE\x09\x00\x0A\x00\x20\xC0\x20\x11\x00\x1A");
    ASSERT_TRUE(mDocument.OpenList(binary, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(binary);
    EXPECT_EQ(mDocument.SavedAsText(), "binary-saved, to be saved as JIS, CR LF");
    ASSERT_TRUE(mDocument.SaveAs(Path("text.bas"), TListSaveFormat{LIST_ENCODING_JIS, false}));
    EXPECT_EQ(mDocument.SavedAsText(), "JIS, CR LF");
    const std::string jis = Write("jis.bas", "10 ' \x1BK\x34\x41\x1BH\r\n");
    ASSERT_TRUE(mDocument.OpenList(binary, LIST_ENCODING_AUTO_DETECT, nullptr));
    ASSERT_TRUE(mDocument.OpenList(jis, LIST_ENCODING_AUTO_DETECT, nullptr));
    EXPECT_EQ(mDocument.SavedAsText().find("binary"), std::string::npos) << mDocument.SavedAsText();
}

TEST_F(ListDocument, SaveWritesTheFileAndClearsTheMarkAndTheConversion)
{
    const std::string path = Write("prog.bas", "10 ' \x8A\xBF\n");
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    ASSERT_TRUE(mDocument.SaveAs(Path("copy.bas")));
    EXPECT_EQ(Read("copy.bas"), "10 ' \u6F22\n");
    EXPECT_EQ(mDocument.LoadedConversion(), 0);
    EXPECT_EQ(mDocument.FilePath(), Path("copy.bas"));
    EXPECT_FALSE(mDocument.SaveNeedsPanel());
    Type("10 ' \u6F22\n20 END");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("copy.bas"), "10 ' \u6F22\n20 END");
    EXPECT_FALSE(mText.IsModified());
    EXPECT_TRUE(mAsker.Questions.empty());
}

TEST_F(ListDocument, AFailedSaveKeepsTheOldFileTheMarkAndTheConversion)
{
    const std::string path = Write("prog.bas", "10 ' \x8A\xBF\n");
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(path);
    Type(std::string(4096, 'x'));

    // A file-size limit stands in for a full disk.
    const bool savedAs = [&] {
        const TFullDisk disk(64);
        EXPECT_TRUE(disk.Held());
        return mDocument.Save();
    }();

    EXPECT_FALSE(savedAs);
    EXPECT_EQ(Read("prog.bas"), "10 ' \x8A\xBF\n");
    EXPECT_TRUE(mText.IsModified());
    EXPECT_EQ(mDocument.LoadedConversion(), LIST_CONVERSION_SHIFT_JIS);
    ASSERT_EQ(mAsker.Errors.size(), 1u);
    EXPECT_NE(mAsker.Errors[0].find(path), std::string::npos);
}

TEST_F(ListDocument, AShiftJisListIsSavedBackInPlaceInShiftJis)
{
    // CR LF line ends and the Control-Z at the end, as a PC-98 wrote the file.
    const std::string path = Write("game.bas", "10 ' \x8A\xBF\r\n20 PRINT \"\xB1\"\r\n\x1A");
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(path);
    EXPECT_EQ(mDocument.SaveFormat(), (TListSaveFormat{LIST_ENCODING_SHIFT_JIS, true}));
    EXPECT_EQ(mDocument.SavedAsText(), "Shift-JIS, CR LF, ^Z");
    ASSERT_FALSE(mDocument.SaveNeedsPanel());

    Type(mText.Text() + "30 PRINT \"\u5B57\\\"\n");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("game.bas"), "10 ' \x8A\xBF\r\n20 PRINT \"\xB1\"\r\n30 PRINT \"\x8E\x9A\\\"\r\n\x1A");
    EXPECT_FALSE(mText.IsModified());
    EXPECT_TRUE(mAsker.Errors.empty());
}

TEST_F(ListDocument, ACharacterShiftJisLacksStopsTheSaveAndNamesItsLine)
{
    const std::string original = "10 ' \x8A\xBF\r\n20 END\r\n";
    const std::string path = Write("game.bas", original);
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_SHIFT_JIS, nullptr));
    mDocument.SetFile(path);
    Type("10 ' \u6F22\n15 PRINT \"\u2603\"\n20 END\n");

    EXPECT_FALSE(mDocument.Save());
    EXPECT_EQ(Read("game.bas"), original);
    EXPECT_TRUE(mText.IsModified());
    ASSERT_EQ(mAsker.Errors.size(), 1u);
    const std::string& alert = mAsker.Errors[0];
    EXPECT_NE(alert.find("Shift-JIS"), std::string::npos) << alert;
    // The BASIC line, not the text line (2).
    EXPECT_NE(alert.find("line 15 "), std::string::npos) << alert;
    EXPECT_NE(alert.find("\u2603"), std::string::npos) << alert;
    EXPECT_NE(alert.find("U+2603"), std::string::npos) << alert;
    EXPECT_NE(alert.find("15 PRINT"), std::string::npos) << alert;
    // Save As in another encoding is still open to the user.
    ASSERT_TRUE(mDocument.SaveAs(Path("game-utf8.bas"), TListSaveFormat{LIST_ENCODING_UTF8, false}));
    EXPECT_EQ(Read("game-utf8.bas"), "10 ' \u6F22\n15 PRINT \"\u2603\"\n20 END\n");
    EXPECT_EQ(mDocument.SavedAsText(), "");
}

// A very long line is quoted cut short, so that the alert fits the screen; the
// character it cannot keep is still named.
TEST_F(ListDocument, TheAlertOfAVeryLongLineQuotesItCutShort)
{
    const std::string original = "10 END\r\n";
    const std::string path = Write("long.bas", original);
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_SHIFT_JIS, nullptr));
    mDocument.SetFile(path);
    Type("10 ' " + std::string(20000, 'A') + "\u2603\n");
    EXPECT_FALSE(mDocument.Save());
    EXPECT_EQ(Read("long.bas"), original);
    ASSERT_EQ(mAsker.Errors.size(), 1u);
    const std::string& alert = mAsker.Errors[0];
    EXPECT_LT(alert.size(), 600u) << alert;
    EXPECT_NE(alert.find("10 ' AAAA"), std::string::npos) << alert;
    EXPECT_NE(alert.find("A\u2026"), std::string::npos) << alert;
    EXPECT_NE(alert.find("U+2603"), std::string::npos) << alert;
}

// A yen sign pasted into a JIS list that shows JIS Roman's yen sign of its own is saved
// as that code; the editor then shows the list as it reads back, and the next save
// writes the same bytes.
TEST_F(ListDocument, AYenSignPastedIntoAJisOrShiftJisListIsSavedAsJisRomansCode)
{
    // Each list shows a yen sign of its own; the pasted one is saved as that same code.
    struct TYenList {
        const char* name;
        std::string yenLine;     // 10 PRINT "¥", as the list holds it
        std::string pastedLine;  // 20 PRINT "¥=", as it is saved
    };
    const TYenList lists[] = {
        {"JIS", "10 PRINT \"\x1B(J\\\x1B(B\"\r\n", "20 PRINT \"\x1B(J\\=\"\x1B(B\r\n"},
        {"Shift-JIS", "10 PRINT \"\\\xB1\"\r\n", "20 PRINT \"\\=\"\r\n"},
    };
    for (const TYenList& list : lists) {
        SCOPED_TRACE(list.name);
        const std::string path = Write("yen.bas", list.yenLine);
        ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
        mDocument.SetFile(path);
        const std::string read = mText.Text();
        Type(read + "20 PRINT \"\u00A5=\"\n");
        ASSERT_TRUE(mDocument.Save());
        EXPECT_TRUE(mAsker.Errors.empty()) << mAsker.Errors.front();
        const std::string saved = list.yenLine + list.pastedLine;
        EXPECT_EQ(Read("yen.bas"), saved);
        EXPECT_EQ(mText.Text(), read + "20 PRINT \"\\=\"\n");
        ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
        mDocument.SetFile(path);
        EXPECT_EQ(mText.Text(), read + "20 PRINT \"\\=\"\n");
        Type(mText.Text() + "30 END\n");
        ASSERT_TRUE(mDocument.Save());
        EXPECT_EQ(Read("yen.bas"), saved + "30 END\r\n");
    }
}

TEST_F(ListDocument, SaveAsInJisKeepsJisForTheNextSave)
{
    Type("10 ' \u6F22\n");
    ASSERT_TRUE(mDocument.SaveAs(Path("jis.bas"), TListSaveFormat{LIST_ENCODING_JIS, false}));
    EXPECT_EQ(Read("jis.bas"), "10 ' \x1B$B4A\x1B(B\r\n");
    EXPECT_EQ(mDocument.SavedAsText(), "JIS, CR LF");
    Type("10 ' \u6F22\n20 END\n");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("jis.bas"), "10 ' \x1B$B4A\x1B(B\r\n20 END\r\n");
}

TEST_F(ListDocument, SaveAsAddsTheExtensionBeforeAskingToReplace)
{
    EXPECT_EQ(TListDocument::SaveAsPath(Path(""), "prog"), Path("prog.bas"));
    EXPECT_EQ(TListDocument::SaveAsPath(Path(""), "a.b"), Path("a.b"));
    EXPECT_EQ(TListDocument::SaveAsPath(Path(""), ".hidden"), Path(".hidden"));

    // "prog" typed in the panel stands for prog.bas, which exists: the question
    // must come, and Cancel must leave the file alone.
    Write("prog.bas", "10 OLD");
    Type("10 NEW");
    const std::string target = TListDocument::SaveAsPath(mDir.string(), "prog");
    mAsker.Answers = {0};
    EXPECT_FALSE(mDocument.SaveAs(target));
    EXPECT_EQ(Read("prog.bas"), "10 OLD");
    ASSERT_EQ(mAsker.Questions.size(), 1u);
    EXPECT_EQ(mAsker.Questions[0].Text, "A file named prog.bas already exists. Replace it with the list (New List)?");
    EXPECT_EQ(mAsker.Questions[0].EscapeIndex, 0);
    EXPECT_TRUE(mText.IsModified());
    EXPECT_EQ(mDocument.DisplayName(), "(New List)");

    mAsker.Answers = {1};
    EXPECT_TRUE(mDocument.SaveAs(target));
    EXPECT_EQ(Read("prog.bas"), "10 NEW");
    EXPECT_EQ(mDocument.DisplayName(), "prog.bas");
}

// Which list the document holds changes only when another list takes its place.
TEST_F(ListDocument, TheListSerialChangesOnlyWhenAnotherListTakesThePlace)
{
    const std::string path = Write("prog.bas", "10 A\n");
    const std::string backup = Write("backup.bas", "10 B\n");
    const auto changes = [&](const std::function<void()>& operation) {
        const uint64_t before = mDocument.ListSerial();
        operation();
        return mDocument.ListSerial() != before;
    };
    EXPECT_TRUE(changes([&] { mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr); }));
    EXPECT_TRUE(changes([&] { mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr); })) << "a reload";
    EXPECT_FALSE(changes([&] { mDocument.SetFile(path); }));
    EXPECT_FALSE(changes([&] { Type("10 C\n"); }));
    EXPECT_FALSE(changes([&] { mDocument.Save(); }));
    EXPECT_FALSE(changes([&] { mDocument.SaveAs(Path("copy.bas")); }));
    EXPECT_FALSE(changes([&] { mDocument.AddList(path, LIST_ENCODING_AUTO_DETECT, nullptr); }));
    EXPECT_FALSE(changes([&] { mDocument.OpenList(Path("missing.bas"), LIST_ENCODING_AUTO_DETECT, nullptr); }));
    EXPECT_TRUE(changes([&] { mDocument.MakeNew(); }));
    EXPECT_TRUE(changes([&] { mDocument.RestoreBackup(backup, nullptr); }));
}

// Save asks before it writes over a file that changed on disk since the list was read
// or last saved: two documents on one file stand for two instances of the program.
TEST_F(ListDocument, SaveAsksBeforeWritingOverAFileChangedOnDisk)
{
    struct Case {
        const char* name;
        int32_t answer;
        bool saved;
        bool saveAsInstead;
        std::string file;
    };
    const Case cases[] = {
        {"Cancel", 0, false, false, "10 FIRST\n"},
        {"Save As", 1, false, true, "10 FIRST\n"},
        {"Overwrite", 2, true, false, "10 SECOND\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("a.bas", "10 ORIGINAL\n");
        TPlainListText firstText;
        TScriptedListAsker firstAsker;
        TListDocument first(firstText, firstAsker);
        for (TListDocument* document : {&first, &mDocument}) {
            ASSERT_TRUE(document->OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
            document->SetFile(path);
        }
        firstText.ReplaceAll("10 FIRST\n");
        ASSERT_TRUE(first.Save());
        EXPECT_TRUE(firstAsker.Questions.empty());

        Type("10 SECOND\n");
        mAsker.Questions.clear();
        mAsker.Answers = {c.answer};
        bool saveAsInstead = false;
        EXPECT_EQ(mDocument.Save(&saveAsInstead), c.saved);
        EXPECT_EQ(saveAsInstead, c.saveAsInstead);
        EXPECT_EQ(Read("a.bas"), c.file);
        ASSERT_EQ(mAsker.Questions.size(), 1u);
        const TListQuestion& question = mAsker.Questions[0];
        EXPECT_NE(question.Text.find("a.bas has been changed on disk"), std::string::npos) << question.Text;
        ASSERT_EQ(question.Buttons.size(), 3u);
        EXPECT_EQ(question.Buttons[1].Label, "Save As");
        EXPECT_EQ(question.EscapeIndex, 0);
        EXPECT_EQ(mText.IsModified(), !c.saved);
    }
}

// No question when nothing else wrote the file: saved again and again, touched without
// a change, or removed (writing it again loses nothing).
TEST_F(ListDocument, SaveAsksNothingWhenTheFileHoldsWhatWasReadOrSaved)
{
    const std::string path = Write("a.bas", "10 A\n");
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(path);
    Type("10 B\n");
    ASSERT_TRUE(mDocument.Save());
    Type("10 C\n");
    ASSERT_TRUE(mDocument.Save());
    Write("a.bas", "10 C\n");  // the same bytes written again by another program
    Type("10 D\n");
    ASSERT_TRUE(mDocument.Save());
    fs::remove(path);
    Type("10 E\n");
    ASSERT_TRUE(mDocument.Save());
    EXPECT_EQ(Read("a.bas"), "10 E\n");
    EXPECT_TRUE(mAsker.Questions.empty());

    // After a Save As the new file is the one watched.
    ASSERT_TRUE(mDocument.SaveAs(Path("b.bas")));
    Write("b.bas", "10 OTHER\n");
    Type("10 F\n");
    mAsker.Answers = {0};
    EXPECT_FALSE(mDocument.Save());
    EXPECT_EQ(mAsker.Questions.size(), 1u);
    EXPECT_EQ(Read("b.bas"), "10 OTHER\n");
}

TEST_F(ListDocument, TheBackupLeavesTheListsStateAlone)
{
    const std::string path = Write("sjis.bas", "10 ' \x8A\xBF\n");
    ASSERT_TRUE(mDocument.OpenList(path, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(path);
    Type("10 ' \u6F22\n20 END");
    ASSERT_TRUE(mDocument.WriteBackup(Path("AutoSave.bas")));
    EXPECT_EQ(BackupText("AutoSave.bas"), "10 ' \u6F22\n20 END");
    EXPECT_TRUE(mText.IsModified());
    EXPECT_EQ(mDocument.LoadedConversion(), LIST_CONVERSION_SHIFT_JIS);
    EXPECT_EQ(mDocument.FilePath(), path);
    EXPECT_FALSE(mDocument.WriteBackup(Path("none/AutoSave.bas")));
    EXPECT_TRUE(mAsker.Errors.empty());
}

TEST_F(ListDocument, AnUnchangedTextIsNotWrittenToTheBackupAgain)
{
    const std::string backup = Path("AutoSave.bas");
    const auto inode = [&] {
        struct stat info {};
        return ::stat(backup.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    Type("10 RUN");
    ASSERT_TRUE(mDocument.WriteBackup(backup));
    const ino_t first = inode();
    ASSERT_NE(first, 0u);
    // Each write replaces the file; the same text leaves it as it is.
    ASSERT_TRUE(mDocument.WriteBackup(backup));
    EXPECT_EQ(inode(), first);
    Type("10 RUN\n20 END");
    ASSERT_TRUE(mDocument.WriteBackup(backup));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(BackupText("AutoSave.bas"), "10 RUN\n20 END");
    // A backup that went away (restored, set aside) is written again.
    fs::remove(backup);
    ASSERT_TRUE(mDocument.WriteBackup(backup));
    EXPECT_EQ(BackupText("AutoSave.bas"), "10 RUN\n20 END");
    ASSERT_TRUE(mDocument.WriteBackup(Path("Other.bas")));
    EXPECT_EQ(BackupText("Other.bas"), "10 RUN\n20 END");
}

TEST_F(ListDocument, ARestoredListIsModifiedNamedAndHasNoFile)
{
    const std::string backup = Write("AutoSave.bas", "10 PRINT \"\u6F22\"");
    ASSERT_TRUE(mDocument.RestoreBackup(backup, nullptr));
    EXPECT_EQ(mText.Text(), "10 PRINT \"\u6F22\"");
    EXPECT_TRUE(mText.IsModified());
    EXPECT_TRUE(mDocument.AutoBackuped());
    EXPECT_EQ(mDocument.DisplayName(), "(Restored Backup)");
    EXPECT_TRUE(mDocument.SaveNeedsPanel());
    // An open replaces it and names the list after its file.
    const std::string other = Write("other.bas", "10 END\n");
    ASSERT_TRUE(mDocument.OpenList(other, LIST_ENCODING_AUTO_DETECT, nullptr));
    mDocument.SetFile(other);
    EXPECT_FALSE(mDocument.AutoBackuped());
    EXPECT_EQ(mDocument.DisplayName(), "other.bas");
}

TEST_F(ListDocument, NewEmptiesTheList)
{
    mDocument.SetFile(Path("main.bas"));
    mText.ReplaceAll("10 END\n");
    ASSERT_EQ(mDocument.AskSave(), TAskSaveAnswer::GoOn);
    mDocument.MakeNew();
    EXPECT_EQ(mText.Text(), "");
    EXPECT_FALSE(mText.IsModified());
    EXPECT_EQ(mDocument.DisplayName(), "(New List)");
    EXPECT_TRUE(mAsker.Questions.empty());
}

TEST_F(ListDocument, TheSaveQuestionNamesTheListAndMapsItsButtons)
{
    const std::pair<int32_t, TAskSaveAnswer> answers[] = {{0, TAskSaveAnswer::Cancel},
                                                          {1, TAskSaveAnswer::GoOn},
                                                          {2, TAskSaveAnswer::SaveFirst},
                                                          {-1, TAskSaveAnswer::Cancel}};
    for (const auto& [button, answer] : answers) {
        Type("10 END\n");
        mAsker.Answers = {button};
        EXPECT_EQ(mDocument.AskSave(), answer) << button;
    }
    ASSERT_EQ(mAsker.Questions.size(), 4u);
    const TListQuestion& question = mAsker.Questions[0];
    EXPECT_EQ(question.Text, "Save the changes to (New List)?");
    ASSERT_EQ(question.Buttons.size(), 3u);
    EXPECT_EQ(question.Buttons[0].Label, "Cancel");
    EXPECT_EQ(question.Buttons[1].Accelerator, 'N');
    EXPECT_EQ(question.Buttons[2].Accelerator, 'Y');
    EXPECT_EQ(question.EscapeIndex, 0);
    // Not modified: no question, go on at once.
    mText.SetModified(false);
    EXPECT_EQ(mDocument.AskSave(), TAskSaveAnswer::GoOn);
    EXPECT_EQ(mAsker.Questions.size(), 4u);
}

// Asked for a running program's RUN "file" or CHAIN, the question takes no key at
// first and Return answers "Cancel", as Escape does: no key typed into the list can
// write the file. Asked for the user's own operation, Return answers "Cancel" too: it
// keeps the list and the file as they are.
TEST_F(ListDocument, TheSaveQuestionOfARunTakesNoKeyAtFirstAndReturnCancels)
{
    const std::pair<bool, bool> cases[] = {{true, true}, {false, false}};  // fromRun, unbidden
    for (const auto& [fromRun, unbidden] : cases) {
        Type("10 END\n");
        mAsker.Answers = {0};
        EXPECT_EQ(mDocument.AskSave(fromRun), TAskSaveAnswer::Cancel) << fromRun;
        ASSERT_FALSE(mAsker.Questions.empty());
        const TListQuestion& question = mAsker.Questions.back();
        EXPECT_EQ(question.Unbidden, unbidden) << fromRun;
        EXPECT_EQ(question.EscapeIndex, 0) << fromRun;
        EXPECT_EQ(question.DefaultIndex, 0) << fromRun;
        EXPECT_EQ(question.Buttons[0].Label, "Cancel") << fromRun;
    }
}

TEST(SaveRequest, CarriesThePendingRequestAsItsContinuation)
{
    platform::Message pending(platform::fourcc("_QRQ"));
    pending.AddInt32("marker", 7);
    const platform::Message request = make_save_request(pending, nullptr);
    EXPECT_EQ(request.what, platform::fourcc("_sav"));
    platform::Message next;
    ASSERT_EQ(request.FindMessage("NextMsg", &next), platform::kOk);
    EXPECT_EQ(next.what, platform::fourcc("_QRQ"));
    int32_t marker = 0;
    EXPECT_EQ(next.FindInt32("marker", &marker), platform::kOk);
    EXPECT_EQ(marker, 7);
    EXPECT_TRUE(request.HasField("NextMsgTgt"));
}

}  // namespace
