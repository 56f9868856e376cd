// The program editor: the modified flag and the keys that leave it clear, the Edit
// commands, byte offsets over multi-byte text, the status bar and the title.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <map>

#include "ShellTesting.h"
#include "document/ListCodes.h"
#include "foundation/PrefsMessages.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/widgets/FindPanel.h"

namespace {

using namespace shell_testing;

class Editor : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329});
        window->Show();
        text = window->BasicView()->TextView();
        text->setFocus();
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }
    // Runs an Edit command as the menu sends it.
    void Command(uint32_t what)
    {
        window->PostMessage(what, window->BasicView());
        QApplication::processEvents();
    }

    std::unique_ptr<TKivoBasicWindow> window;
    TEditTxtView* text = nullptr;
};

TEST_F(Editor, NavigationKeysLeaveTheListUnmodified)
{
    text->SetText("10 PRINT 1\n20 END\n");
    text->SetModified(false);
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Home,
                            Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_Escape,
                            Qt::Key_F1,   Qt::Key_F5,     Qt::Key_F10};
    for (Qt::Key key : keys) {
        QTest::keyClick(text, key);
        EXPECT_FALSE(text->IsModified()) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(text->Text(), "10 PRINT 1\n20 END\n");
}

TEST_F(Editor, KeysMarkTheListModifiedOnlyWhenTheTextChanges)
{
    struct Case {
        const char* name;
        Qt::Key key;
        bool modifies;
    };
    const Case cases[] = {
        {"Backspace on an empty list", Qt::Key_Backspace, false},
        {"Delete on an empty list", Qt::Key_Delete, false},
        {"Return", Qt::Key_Return, true},
        {"Tab", Qt::Key_Tab, true},
        {"a letter", Qt::Key_A, true},
    };
    for (const Case& c : cases) {
        text->SetText("");
        text->SetModified(false);
        QTest::keyClick(text, c.key);
        EXPECT_EQ(text->IsModified(), c.modifies) << c.name;
    }
}

TEST_F(Editor, TheMarkFollowsWhetherTheTextDiffersFromTheSavedOne)
{
    text->SetText("10 PRINT 1\n");
    text->SetModified(false);
    text->moveCursor(QTextCursor::End);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool modified;
    };
    const Step steps[] = {
        {"a letter typed", [&] { QTest::keyClick(text, Qt::Key_X); }, true},
        {"undone", [&] { QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier); }, false},
        {"redone", [&] { QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, true},
        {"deleted by Backspace", [&] { QTest::keyClick(text, Qt::Key_Backspace); }, false},
        {"typed twice", [&] { QTest::keyClicks(text, QStringLiteral("ab")); }, true},
        {"Select All and Cut",
         [&] {
             Command(kSelectAllMessage);
             Command(kCutMessage);
         },
         true},
        {"undone again", [&] { QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(text->IsModified(), step.modified) << step.name;
        EXPECT_EQ(window->isWindowModified(), step.modified) << step.name << ": the title's mark";
    }
    // Back to the saved text through undo (the two letters may be one step or two).
    for (int i = 0; i < 2 && text->Text() != "10 PRINT 1\n"; ++i) QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->Text(), "10 PRINT 1\n");
    EXPECT_FALSE(text->IsModified());
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(Editor, EditCommandsThatChangeTheTextMarkIt)
{
    struct Case {
        const char* name;
        uint32_t what;
        bool modifies;
        const char* after;
    };
    const Case cases[] = {
        {"Copy", kCopyMessage, false, "10 PRINT 1"},      {"Select All", kSelectAllMessage, false, "10 PRINT 1"},
        {"Clear", kClearMessage, true, "10 PRINT"},       {"Cut", kCutMessage, true, "10 PRINT"},
        {"Paste", kPasteMessage, true, "10 PRINT20 END"},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("20 END"));
        text->SetText("10 PRINT 1");
        text->Select(8, 10);  // " 1"
        text->SetModified(false);
        Command(c.what);
        EXPECT_EQ(text->IsModified(), c.modifies) << c.name;
        EXPECT_EQ(text->Text(), c.after) << c.name;
    }
    text->SetText("10 PRINT 1");
    text->Select(3, 3);
    text->SetModified(false);
    Command(kClearMessage);
    EXPECT_EQ(text->Text(), "10 PRINT 1") << "Clear with no selection changes nothing";
}

// Edit > Undo and Redo take back and bring back the last edit, by the menu and by the
// keys Qt applications use (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
TEST_F(Editor, UndoAndRedoAreInTheEditMenu)
{
    std::map<uint32_t, QList<QKeySequence>> keys;
    for (QAction* title : window->MenuBar()->actions())
        if (title->menu())
            for (QAction* item : title->menu()->actions()) keys[item->data().toUInt()] = item->shortcuts();
    ASSERT_TRUE(keys.count(kUndoMessage) && keys.count(kRedoMessage));
    EXPECT_EQ(keys[kUndoMessage], QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(keys[kRedoMessage], (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                       QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

    text->SetText("10 PRINT 1");
    text->SetModified(false);
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_2);
    Command(kUndoMessage);
    EXPECT_EQ(text->Text(), "10 PRINT 1");
    EXPECT_FALSE(text->IsModified());
    Command(kRedoMessage);
    EXPECT_EQ(text->Text(), "10 PRINT 12");
    EXPECT_TRUE(text->IsModified());
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text->Text(), "10 PRINT 12") << "Ctrl+Y redoes";
}

TEST_F(Editor, CountsPositionsInUtf8Bytes)
{
    // "あ" and "い" are three bytes each, "𝄞" four (two UTF-16 units).
    text->SetText("10 PRINT \"あい\"\n20 PRINT \"𝄞x\"\n30 END");
    EXPECT_EQ(text->TextLength(), 41);
    text->Select(10, 16);
    int32_t start = 0;
    int32_t end = 0;
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 16);
    EXPECT_EQ(text->textCursor().selectedText().toStdString(), "あい");

    text->Select(11, 11);  // inside "あ": its first byte
    EXPECT_EQ(text->CaretOffset(), 10);

    text->Select(28, 32);
    EXPECT_EQ(text->textCursor().selectedText().toStdString(), "𝄞");

    EXPECT_EQ(text->LineAt(0), 0);
    EXPECT_EQ(text->LineAt(16), 0);
    EXPECT_EQ(text->LineAt(19), 1);
    EXPECT_EQ(text->LineAt(38), 2);
    text->GoToLine(2);
    EXPECT_EQ(text->CaretOffset(), 35);
    text->GoToLine(9);
    EXPECT_EQ(text->CaretOffset(), text->TextLength()) << "past the last line: the end";
}

TEST_F(Editor, KeepsEveryCharacterThroughCopyPasteAndOffsets)
{
    // U+00A0 and U+2028 are two and three bytes; U+2029 is three, and no line break.
    const std::string list = "\uFEFF10 PRINT \"A\u00A0B\u2028C\u2029D\"\n20 END";
    text->SetText(list);
    EXPECT_EQ(text->Text(), list);
    // Shown on one line: no separator is laid out as a break.
    EXPECT_EQ(text->document()->blockCount(), 2);
    EXPECT_FALSE(text->document()->toRawText().contains(QChar(0x2028)));
    EXPECT_EQ(text->LineAt(static_cast<int32_t>(list.find("D"))), 0);
    EXPECT_EQ(text->OffsetAtLine(1), static_cast<int32_t>(list.find("20")));
    text->Select(static_cast<int32_t>(list.find("D")), static_cast<int32_t>(list.find("D")));
    EXPECT_EQ(text->CaretOffset(), static_cast<int32_t>(list.find("D")));

    text->selectAll();
    Command(kCopyMessage);
    text->Select(text->TextLength(), text->TextLength());
    Command(kPasteMessage);
    // The mark belongs to the list's file, not to its text: it is never selected.
    EXPECT_EQ(text->Text(), list + list.substr(3));
}

TEST_F(Editor, ACharacterTypedNextToAShownSeparatorStaysWhatItIs)
{
    // U+2029 shows as a pilcrow; a pilcrow typed right after it is a pilcrow.
    text->SetText("A\u2029B");
    text->Select(4, 4);
    for (const QChar typed : QString::fromUtf8("\u00B6\u21B5x")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(text, &press);
    }
    EXPECT_EQ(text->Text(), "A\u2029\u00B6\u21B5xB");
}

// A selection that takes in a shown character and ends right after it, made with the
// keys or the mouse, then left: the character is still the one it stands for, and the
// list is not modified.
TEST_F(Editor, SelectingAShownCharacterKeepsIt)
{
    struct Kind {
        const char* name;
        std::string character;
    };
    const Kind kinds[] = {
        {"line separator", "\u2028"},    {"paragraph separator", "\u2029"}, {"carriage return", "\r"},
        {"frame mark U+FDD0", "\uFDD0"}, {"frame mark U+FDD1", "\uFDD1"},
    };
    // Where the caret is before a gesture (a UTF-16 position), and the gesture; the
    // shown character stands at position `at`.
    struct Gesture {
        const char* name;
        std::function<void(QPlainTextEdit*, int at)> make;
    };
    const auto caret = [](QPlainTextEdit* edit, int position) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    };
    const auto centre = [](QPlainTextEdit* edit, int position) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        return edit->cursorRect(cursor).center();
    };
    const Gesture gestures[] = {
        {"Shift+Right over it, then Right",
         [&](QPlainTextEdit* edit, int at) {
             caret(edit, at);
             QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(edit, Qt::Key_Right);
         }},
        {"Shift+Right over the character before and it, then Left",
         [&](QPlainTextEdit* edit, int at) {
             caret(edit, at - 1);
             QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(edit, Qt::Key_Left);
         }},
        {"Shift+Left over it from after it, then Left",
         [&](QPlainTextEdit* edit, int at) {
             caret(edit, at + 1);
             QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(edit, Qt::Key_Left);
         }},
        {"a drag from before it to after it, then Right",
         [&](QPlainTextEdit* edit, int at) {
             QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, centre(edit, at));
             QTest::mouseMove(edit->viewport(), centre(edit, at + 1));
             QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, centre(edit, at + 1));
             QTest::keyClick(edit, Qt::Key_Right);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const Gesture& gesture : gestures) {
            const std::string list = "10 END\n20 PRINT \"C" + kind.character + "\"\n30 END";
            text->SetText(list);
            text->SetModified(false);
            // "10 END", its line feed and "20 PRINT \"C": all one unit each.
            gesture.make(text, static_cast<int>(list.find(kind.character)));
            EXPECT_EQ(text->Text(), list) << kind.name << ", " << gesture.name;
            EXPECT_FALSE(text->IsModified()) << kind.name << ", " << gesture.name;
        }
    }
}

// A selection that ends right after a shown character and goes without the caret
// moving (a click where it stands): what is typed there is what was typed.
TEST_F(Editor, ACharacterTypedWhereASelectionEndedStaysWhatItIs)
{
    text->SetText("A\u2028B");
    text->Select(1, 1);
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    QTextCursor after = text->textCursor();
    after.clearSelection();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(after).center());
    ASSERT_FALSE(text->textCursor().hasSelection());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x21B5)));
    QApplication::sendEvent(text, &press);
    EXPECT_EQ(text->Text(), "A\u2028\u21B5B");
}

TEST(TextOffsets, ConvertBetweenUtf16AndUtf8)
{
    const QString text = QString::fromUtf8("aあ𝄞b");
    struct Case {
        int utf16;
        int32_t utf8;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 4}, {4, 8}, {5, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_offset_of(text, c.utf16), c.utf8) << c.utf16;
        EXPECT_EQ(utf16_position_of(text, c.utf8), c.utf16) << c.utf8;
    }
    EXPECT_EQ(utf16_position_of(text, 6), 2) << "inside a character: its start";
    EXPECT_EQ(utf16_position_of(text, 99), 5);
}

TEST_F(Editor, StatusBarShowsABlankBeforeItsText)
{
    TKivoBasicView* view = window->BasicView();
    view->SetStatBarStr("Compiling...");
    EXPECT_EQ(view->StatusBar()->text().toStdString(), " Compiling...");
    view->SetStatBarStr("");
    EXPECT_TRUE(view->StatusBar()->text().isEmpty());
}

TEST_F(Editor, TitleNamesANewList)
{
    EXPECT_EQ(window->windowTitle().toStdString(), "(New List)[*] - Kivo-BASIC (Main: Edit Window)");
    EXPECT_FALSE(window->isWindowModified());
}

// The title marks unsaved changes as the desktop does: every edit sets the mark,
// and a save, load or new list (which clear the modified flag) takes it away.
TEST_F(Editor, TitleMarksUnsavedChanges)
{
    QTest::keyClicks(text, "10 END");
    EXPECT_TRUE(window->isWindowModified());
    text->SetModified(false);
    EXPECT_FALSE(window->isWindowModified());
    text->undo();
    EXPECT_TRUE(window->isWindowModified()) << "an undo is a change";
    text->SetModified(false);
    Command(kNewListMessage);
    EXPECT_EQ(text->Text(), "");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().toStdString(), "(New List)[*] - Kivo-BASIC (Main: Edit Window)");
}

// A note of Renumber names lines of the text as it was renumbered: once an edit or an
// undo changes the text, or a later renumbering is refused, the note goes.
// The note of a backup kept aside is shown whole at the window's default width, and
// goes with the first change of the text, as every note does.
TEST_F(Editor, AStatusNoteIsShownWholeAndGoesWhenTheTextChanges)
{
    TKivoBasicView* view = window->BasicView();
    text->SetText("10 PRINT 1\n");
    text->SetModified(false);
    const std::string note = "The automatically saved list was kept as AutoSave-declined-20261212-034512-1.bas.";
    view->SetStatBarStr(note);
    QApplication::processEvents();
    QLabel* bar = view->StatusBar();
    const QRect needed = bar->fontMetrics().boundingRect(bar->contentsRect(), Qt::TextWordWrap, bar->text());
    EXPECT_LE(needed.width(), bar->contentsRect().width());
    EXPECT_LE(needed.height(), bar->contentsRect().height()) << "the name is not cut";
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_X);
    EXPECT_EQ(bar->text(), QString()) << "the note goes with the change";
}

// A note of two lines, wrapped or with a line break of its own, is shown whole, with
// and without the find panel open, at the window's size and a narrower one.
TEST_F(Editor, AStatusNoteOfTwoLinesIsShownWhole)
{
    TKivoBasicView* view = window->BasicView();
    QLabel* bar = view->StatusBar();
    const std::string notes[] = {
        "At the caret: the code 86 A2 of the list's file, which has no character of its own here; kept as it is "
        "(a run reads it as \u201C\u3013\u201D).",
        "Old Line \"0\" was taken as 1.\nRenumbered lines 10 to 30.",
        "\u6F22\u5B57\u3013\nThe second line \u3013.",
    };
    for (const bool findOpen : {false, true}) {
        for (const int width : {500, 360}) {
            window->resize(width, window->height());
            if (findOpen) view->FindPanel()->OpenFind();
            for (const std::string& note : notes) {
                SCOPED_TRACE(note + (findOpen ? ", find open" : "") + ", width " + std::to_string(width));
                view->SetStatBarStr(note);
                QApplication::processEvents();
                const QRect needed =
                    bar->fontMetrics().boundingRect(bar->contentsRect(), Qt::TextWordWrap, bar->text());
                EXPECT_GE(bar->contentsRect().height(), bar->fontMetrics().lineSpacing() * 2) << "two lines or more";
                EXPECT_LE(needed.height(), bar->contentsRect().height()) << "the last line is not cut";
                EXPECT_GE(bar->height(), bar->heightForWidth(bar->width()));
                EXPECT_LE(bar->geometry().bottom(), view->rect().bottom()) << "inside the view";
                // The lowest line's descenders and the fallback fonts' glyphs stay clear of
                // the window's edge, where they would be cut.
                const QImage shot = bar->grab().toImage();
                int inkAtEdge = 0;
                for (int y = shot.height() - 2; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x) inkAtEdge += qGray(shot.pixel(x, y)) < 160;
                EXPECT_EQ(inkAtEdge, 0);
            }
            view->FindPanel()->Close();
        }
    }
}

// The Renumber dialog's note of a value it took other than the one typed shows in the
// status bar with the renumbering's own.
TEST_F(Editor, RenumberSaysWhichTypedValueItTookOtherwise)
{
    text->SetText("10 PRINT 1\n20 GOTO 10\n");
    platform::Message request(platform::fourcc("rnmr"));
    request.AddInt32("NewLine", 100);
    request.AddInt32("OldLine", 1);
    request.AddInt32("Step", 10);
    request.AddString("Taken", "Old Line \"0\" was taken as 1.");
    window->BasicView()->RenumberRqtd(&request);
    EXPECT_EQ(text->Text(), "100 PRINT 1\n110 GOTO 100\n");
    EXPECT_EQ(window->BasicView()->StatusBar()->text().toStdString(), " Old Line \"0\" was taken as 1.");
}

// Renumber reads a list as a run reads it. Under the old-listings setting it rewrites an
// old listing's jumps written without blanks and names a target it leaves, with its
// line; without the setting those lines do not compile, so it renumbers their heads,
// leaves their jumps and names the lines.
TEST_F(Editor, RenumberRewritesJoinedJumpsAsTheRunReadsThemAndNamesWhatItLeaves)
{
    const std::string list = "10 GOTO20\n20 GOSUB 30:GOSUB30\n30 IFA=1THEN40ELSE50\n40 GOTOX\n50 ONAGOTO10,20\n"
                             "60 RESTORE60:RESUME60:RUN60\n";
    struct Case {
        bool oldListings;
        const char* renumbered;
        const char* note;
    };
    const Case cases[] = {
        {true,
         "100 GOTO110\n110 GOSUB 120:GOSUB120\n120 IFA=1THEN130ELSE140\n130 GOTOX\n140 ONAGOTO100,110\n"
         "150 RESTORE150:RESUME150:RUN150\n",
         " Jump targets that are no line number, left as they are: GOTO X (line 130)."},
        {false,
         "100 GOTO20\n110 GOSUB 30:GOSUB30\n120 IFA=1THEN40ELSE50\n130 GOTOX\n140 ONAGOTO10,20\n"
         "150 RESTORE60:RESUME60:RUN60\n",
         " Lines that do not compile, their jumps left as they are: 100, 110, 120, 130, 140, 150."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldListings ? "old listings" : "setting off");
        gPrefs.OldListings = c.oldListings;
        text->SetText(list);
        platform::Message request(platform::fourcc("rnmr"));
        request.AddInt32("NewLine", 100);
        request.AddInt32("OldLine", 1);
        request.AddInt32("Step", 10);
        // With the setting off the lines would compile with it on: Renumber asks first, and
        // the answer here is to renumber anyway. The alert runs its own event loop; a timer
        // in that loop answers it.
        bool asked = false;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QMessageBox* alert = open_alert();
            if (alert == nullptr) return;
            asked = true;
            answer.stop();
            QTest::keyClick(alert->focusWidget() ? alert->focusWidget() : alert, Qt::Key_A, Qt::AltModifier);
        });
        answer.start();
        window->BasicView()->RenumberRqtd(&request);
        answer.stop();
        EXPECT_EQ(asked, !c.oldListings);
        EXPECT_EQ(text->Text(), c.renumbered);
        EXPECT_EQ(window->BasicView()->StatusBar()->text().toStdString(), c.note);
    }
}

TEST_F(Editor, TheStatusBarsNoteOfLinesFollowsTheText)
{
    TKivoBasicView* view = window->BasicView();
    const auto renumber = [&](int32_t newLine, int32_t oldLine) {
        platform::Message request(platform::fourcc("rnmr"));
        request.AddInt32("NewLine", newLine);
        request.AddInt32("OldLine", oldLine);
        request.AddInt32("Step", 10);
        view->RenumberRqtd(&request);
    };
    const auto note = [&] { return view->StatusBar()->text().toStdString(); };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an undo", [&] { text->undo(); }},
        {"a typed character", [&] { QTest::keyClick(text, Qt::Key_X); }},
        {"a refused renumbering",
         [&] {
             // Its alert runs its own event loop; a timer in that loop closes it.
             QTimer closer;
             closer.setInterval(10);
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (QMessageBox* alert = open_alert()) alert->done(0);
             });
             closer.start();
             renumber(5, 110);
         }},
    };
    for (const Case& c : cases) {
        text->SetText("10 GOTO A*10\n20 END");
        renumber(100, 1);
        ASSERT_NE(note().find("100"), std::string::npos) << c.name << ": " << note();
        // Moving about changes nothing.
        QTest::keyClick(text, Qt::Key_Down);
        EXPECT_NE(note().find("100"), std::string::npos) << c.name;
        c.change();
        EXPECT_EQ(note(), "") << c.name;
    }
}

// A character of plane 15 or 16 typed (an input method, xdotool) is text as a pasted
// one is, never a code of the list; other typing goes on as before.
TEST_F(Editor, ATypedCharacterOfPlaneFifteenOrSixteenIsText)
{
    text->SetText("10 REM \n");
    text->Select(7, 7);
    for (const char* typed : {"\xF3\xB0\x82\xBB", "\xF4\x80\x81\x81", "A"}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
        QApplication::sendEvent(text, &key);
    }
    EXPECT_EQ(count_list_codes(text->Text()), 0);
    EXPECT_EQ(text_for_outside(text->Text()), "10 REM \xF3\xB0\x82\xBB\xF4\x80\x81\x81"
                                              "A\n");
}

// The line feed is the only line separator: a pasted CR LF becomes LF, and a lone CR
// ends a line too, as when a list file is read.
TEST_F(Editor, PastedCarriageReturnsEndLines)
{
    struct Case {
        const char* name;
        QString pasted;
        std::string list;
    };
    const Case cases[] = {
        {"CR LF", QStringLiteral("10 A\r\n20 B\r\n"), "10 A\n20 B\n"},
        {"a lone CR", QStringLiteral("100 PRINT \"CR\"\r110 PRINT 1"), "100 PRINT \"CR\"\n110 PRINT 1"},
        {"CR at the end", QStringLiteral("10 A\r\r"), "10 A\n\n"},
        {"no CR", QStringLiteral("10 A\n20 B"), "10 A\n20 B"},
    };
    for (const Case& c : cases) {
        text->SetText("");
        QGuiApplication::clipboard()->setText(c.pasted);
        Command(kPasteMessage);
        EXPECT_EQ(text->Text(), c.list) << c.name;
    }
}

// A byte-order mark that opens the list belongs to its file: the caret never goes
// before it, so a line typed at the head of the list goes after it and the list still
// runs; Delete and Backspace there never take it.
TEST_F(Editor, TheCaretNeverGoesBeforeALeadingByteOrderMark)
{
    const std::string mark = "\uFEFF";
    const std::string list = mark + "10 PRINT \"A\"\n20 END";
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::string result;
    };
    const Case cases[] = {
        {"Ctrl+Home and a new first line",
         [&] {
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClicks(text, "5 CLS");
             QTest::keyClick(text, Qt::Key_Return);
         },
         mark + "5 CLS\n10 PRINT \"A\"\n20 END"},
        {"Home on the first line",
         [&] {
             QTest::keyClick(text, Qt::Key_Home);
             QTest::keyClicks(text, "1");
         },
         mark + "110 PRINT \"A\"\n20 END"},
        {"Ctrl+Home and Delete",
         [&] {
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Delete);
         },
         mark + "0 PRINT \"A\"\n20 END"},
        {"Ctrl+Home and Backspace",
         [&] {
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Backspace);
         },
         list},
        {"a word deleted backwards",
         [&] {
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Right);
             QTest::keyClick(text, Qt::Key_Backspace, Qt::ControlModifier);
         },
         mark + "0 PRINT \"A\"\n20 END"},
        {"a selection up to the head, deleted",
         [&] {
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Right);
             QTest::keyClick(text, Qt::Key_Right);
             QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
             QTest::keyClick(text, Qt::Key_Delete);
         },
         mark + " PRINT \"A\"\n20 END"},
        {"everything selected and typed over",
         [&] {
             Command(kSelectAllMessage);
             QTest::keyClicks(text, "1 END");
         },
         mark + "1 END"},
        {"Up from the second line, then Home",
         [&] {
             QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(text, Qt::Key_Up);
             QTest::keyClick(text, Qt::Key_Home);
             QTest::keyClick(text, Qt::Key_Backspace);
             QTest::keyClicks(text, "1");
         },
         mark + "110 PRINT \"A\"\n20 END"},
    };
    for (const Case& c : cases) {
        text->SetText(list);
        EXPECT_EQ(text->CaretOffset(), 3) << c.name << ": a new text starts after the mark";
        c.keys();
        EXPECT_EQ(text->Text(), c.result) << c.name;
    }
    // A click left of the first line's number.
    text->SetText(list);
    text->Select(8, 8);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    EXPECT_EQ(text->CaretOffset(), 3);
    // Without a mark the head of the list is the caret's first place, as ever.
    text->SetText("10 A");
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->CaretOffset(), 0);
}

TEST_F(Editor, WordWrapFollowsThePreference)
{
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    gPrefs.WordWrap = true;
    window->PostMessage(kPrefsWordWrapChanged);
    ASSERT_TRUE(wait_until([&] { return text->lineWrapMode() == QPlainTextEdit::WidgetWidth; }));
}

TEST_F(Editor, AMissingFontFamilyFallsBackToIPAGothic)
{
    text->SetText("10 PRINT \"あ\"");
    text->SetModified(false);
    gPrefs.SetMainFontFamily("No Such Family 12345");
    gPrefs.MainFontSize = 15.0f;
    window->PostMessage(kPrefsMainFontChanged);
    ASSERT_TRUE(wait_until([&] { return text->font().pointSizeF() == 15.0; }));
    EXPECT_EQ(text->font().family().toStdString(), "IPAGothic");
    EXPECT_FALSE(text->IsModified()) << "a new font is no change of the list";
}

TEST_F(Editor, CtrlKFiresKillAndLeavesTheTextAlone)
{
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    text->SetText("10 PRINT 1\n20 END");
    text->Select(0, 0);
    gAppPrivacy.Killed = false;
    QTest::keyClick(text, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(wait_until([] { return gAppPrivacy.Killed.load(); })) << "Kill with no program sets the flag";
    EXPECT_EQ(text->Text(), "10 PRINT 1\n20 END");
}

// A stand-in for a code of the list is drawn on a tinted ground, a real 〓 is not:
// the two are never mistaken for each other.
TEST_F(Editor, AStandInIsDrawnApartFromTheCharacterItShows)
{
    text->SetText("\u3013 " + list_code_text(0x86A2));
    QApplication::processEvents();
    const QImage drawn = text->viewport()->grab().toImage();
    const auto tinted = [&](int position) {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        const QRect left = text->cursorRect(cursor);
        cursor.setPosition(position + (position == 0 ? 1 : 2));
        const QRect right = text->cursorRect(cursor);
        int count = 0;
        for (int x = left.left() + 1; x < right.left() - 1; ++x)
            for (int y = left.top() + 1; y < left.bottom() - 1; ++y)
                count += QColor(drawn.pixel(x, y)) == QColor(0xFF, 0xD8, 0x9C);
        return count;
    };
    EXPECT_EQ(tinted(0), 0);
    EXPECT_GT(tinted(2), 10);
    // The caret on it names its code in the status bar.
    QTextCursor cursor(text->document());
    cursor.setPosition(2);
    text->setTextCursor(cursor);
    const auto* bar = window->findChild<QLabel*>(QStringLiteral("StatBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->text().contains(QStringLiteral("86 A2"))) << bar->text().toStdString();
}

}  // namespace
