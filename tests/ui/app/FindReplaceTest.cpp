// Find and Replace in the main window, driven by its Edit menu and keys: the panel
// takes the keyboard and never types into the list, searches wrap and say so, a search
// for what is not there says so and changes nothing, and Replace All is one step of
// Undo.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

#include "ShellTesting.h"
#include "document/ListCodes.h"
#include "tests/ui/MenuText.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/widgets/FindPanel.h"

namespace {

using namespace shell_testing;

constexpr const char* kList = "10 PRINT A\n20 print B\n30 PRINT AB\n";

class FindReplace : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{40, 40, 639, 439});
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        text = window->BasicView()->TextView();
        panel = window->BasicView()->FindPanel();
        text->SetText(kList);
        text->SetModified(false);
        window->activateWindow();
        text->setFocus();
        ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && text->hasFocus(); }));
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }
    QAction* Item(uint32_t what) const
    {
        for (QAction* title : window->MenuBar()->actions())
            for (QAction* item : title->menu()->actions())
                if (item->data().toUInt() == what) return item;
        return nullptr;
    }
    // Chooses an Edit item and lets its message through the window's queue.
    void Choose(uint32_t what)
    {
        QAction* item = Item(what);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QApplication::processEvents();
    }
    // A key as the user presses it: to whatever has the keyboard.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    static void Type(const char* typed)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString::fromUtf8(typed));
    }
    TTextRange Selected() const { return text->SelectedRange(); }

    std::unique_ptr<TKivoBasicWindow> window;
    TEditTxtView* text = nullptr;
    TFindPanel* panel = nullptr;
};

TEST_F(FindReplace, TheEditMenuHasFindAndReplaceWithTheirKeys)
{
    struct Case {
        uint32_t what;
        const char* label;
        QList<QKeySequence> keys;
    };
    const Case cases[] = {
        {kFindMessage, "Find(F)...", {QKeySequence(QStringLiteral("Ctrl+F"))}},
        {kFindNextMessage, "Find Next(N)", {QKeySequence(QStringLiteral("F3"))}},
        {kFindPreviousMessage, "Find Previous(I)", {QKeySequence(QStringLiteral("Shift+F3"))}},
        {kReplaceMessage, "Replace(P)...", {QKeySequence(QStringLiteral("Ctrl+H"))}},
        {kSaveAsMessage,
         "Save As(A)...",
         {QKeySequence(QStringLiteral("Ctrl+2")), QKeySequence(QStringLiteral("Ctrl+Shift+S"))}},
    };
    for (const Case& c : cases) {
        QAction* item = Item(c.what);
        ASSERT_NE(item, nullptr) << c.label;
        EXPECT_EQ(shown_menu_text(item), c.label);
        EXPECT_EQ(item->shortcuts(), c.keys) << c.label;
        EXPECT_TRUE(item->isEnabled()) << c.label;
    }
}

// Ctrl+F puts the keyboard in the search field; what is typed goes there, Return
// selects each match in turn (case ignored), goes on from the top past the last and
// says so; Shift+Return goes back; Escape gives the keys back to the list.
TEST_F(FindReplace, FindTakesTheKeysAndWrapsWithANote)
{
    Choose(kFindMessage);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->ReplaceShown());
    ASSERT_EQ(QApplication::focusWidget(), panel->SearchField());
    Type("print");
    EXPECT_EQ(text->Text(), kList);
    EXPECT_FALSE(text->IsModified());

    const TTextRange matches[] = {{3, 8}, {14, 19}, {25, 30}};
    for (const TTextRange& match : matches) {
        Press(Qt::Key_Return);
        EXPECT_EQ(Selected(), match);
        EXPECT_EQ(panel->Note(), "");
    }
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), matches[0]);
    EXPECT_EQ(panel->Note(), "Passed the end; searched on from the top.");
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), matches[2]);
    EXPECT_EQ(panel->Note(), "Passed the start; searched on from the bottom.");
    EXPECT_EQ(QApplication::focusWidget(), panel->SearchField());

    Press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->Text(), kList);
}

// F3 and Shift+F3 from the list search on with the last text, the keyboard staying in
// the list; with nothing searched for yet, F3 opens the panel.
TEST_F(FindReplace, FindNextAndPreviousFromTheList)
{
    Press(Qt::Key_F3);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel->SearchField());
    Type("PRINT");
    Press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), text);
    text->Select(0, 0);
    Press(Qt::Key_F3);
    EXPECT_EQ(Selected(), (TTextRange{3, 8}));
    EXPECT_EQ(QApplication::focusWidget(), text);
    Press(Qt::Key_F3);
    EXPECT_EQ(Selected(), (TTextRange{14, 19}));
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (TTextRange{3, 8}));
    EXPECT_EQ(text->Text(), kList);
}

TEST_F(FindReplace, MatchCaseAndWholeWordsNarrowTheSearch)
{
    Choose(kFindMessage);
    panel->MatchCaseBox()->setChecked(true);
    Type("print");
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), (TTextRange{14, 19}));
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), (TTextRange{14, 19}));
    EXPECT_EQ(panel->Note(), "Passed the end; searched on from the top.");

    panel->MatchCaseBox()->setChecked(false);
    panel->WholeWordsBox()->setChecked(true);
    panel->SearchField()->selectAll();
    Type("A");
    text->Select(0, 0);
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), (TTextRange{9, 10}));
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), (TTextRange{9, 10}));  // AB is another word
}

// Alt+C and Alt+O turn the check boxes over and leave the keyboard in the field the
// user was typing in, so that Return searches and typing goes on.
TEST_F(FindReplace, TheCheckBoxKeysLeaveTheKeyboardInTheField)
{
    Choose(kReplaceMessage);
    struct Step {
        QLineEdit* field;
        Qt::Key key;
        bool matchCase, wholeWords;
    };
    const Step steps[] = {
        {panel->SearchField(), Qt::Key_C, true, false},
        {panel->SearchField(), Qt::Key_O, true, true},
        {panel->ReplaceField(), Qt::Key_C, false, true},
        {panel->ReplaceField(), Qt::Key_O, false, false},
    };
    for (const Step& step : steps) {
        step.field->setFocus();
        ASSERT_TRUE(wait_until([&] { return step.field->hasFocus(); }));
        Press(step.key, Qt::AltModifier);
        ASSERT_TRUE(wait_until([&] { return panel->MatchCaseBox()->isChecked() == step.matchCase; }));
        ASSERT_TRUE(wait_until([&] { return panel->WholeWordsBox()->isChecked() == step.wholeWords; }));
        EXPECT_TRUE(wait_until([&] { return QApplication::focusWidget() == step.field; }))
            << "the keyboard stays in the field";
    }
    panel->SearchField()->setFocus();
    ASSERT_TRUE(wait_until([&] { return panel->SearchField()->hasFocus(); }));
    Press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(wait_until([&] { return panel->MatchCaseBox()->isChecked(); }));
    ASSERT_TRUE(wait_until([&] { return QApplication::focusWidget() == panel->SearchField(); }));
    Type("print");
    EXPECT_EQ(panel->SearchField()->text(), "print");
    text->Select(0, 0);
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), (TTextRange{14, 19})) << "Return searches, case matched";
}

// A search for what is not there says so, and the list, the selection and the modified
// mark stay as they were; so does Replace All.
TEST_F(FindReplace, NothingFoundSaysSoAndChangesNothing)
{
    text->Select(4, 6);
    Choose(kReplaceMessage);
    ASSERT_TRUE(panel->ReplaceShown());
    panel->SearchField()->selectAll();
    Type("GOSUB");
    panel->ReplaceField()->setText(QStringLiteral("X"));
    Press(Qt::Key_Return);
    EXPECT_EQ(panel->Note(), "\"GOSUB\" was not found.");
    panel->ReplaceAllButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(panel->Note(), "\"GOSUB\" was not found.");
    EXPECT_EQ(text->Text(), kList);
    EXPECT_EQ(Selected(), (TTextRange{4, 6}));
    EXPECT_FALSE(text->IsModified());
    EXPECT_FALSE(text->document()->isUndoAvailable());
}

// Ctrl+H, the search text, Tab, the replacement and Alt+A (Replace All) change every
// match and give the keys back to the list; one Undo brings the whole list back,
// unmodified, and Redo the replaced one.
TEST_F(FindReplace, ReplaceAllIsOneStepOfUndo)
{
    text->SetText("10 PRINT A\n20 PRINT B\n30 PRINT C\n");
    text->SetModified(false);
    Choose(kReplaceMessage);
    ASSERT_EQ(QApplication::focusWidget(), panel->SearchField());
    Type("PRINT");
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel->ReplaceField());
    Type("?");
    Press(Qt::Key_A, Qt::AltModifier);
    // A button's letter clicks it as a short press does, a moment later.
    const std::string replaced = "10 ? A\n20 ? B\n30 ? C\n";
    ASSERT_TRUE(wait_until([&] { return text->Text() == replaced; })) << text->Text();
    EXPECT_EQ(panel->Note(), "Replaced 3 matches.");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text) << "the keys are back in the list";
    EXPECT_TRUE(text->IsModified());
    EXPECT_TRUE(window->isWindowModified());

    Choose(kUndoMessage);
    EXPECT_EQ(text->Text(), "10 PRINT A\n20 PRINT B\n30 PRINT C\n");
    EXPECT_FALSE(text->IsModified());
    EXPECT_FALSE(text->document()->isUndoAvailable());
    Choose(kRedoMessage);
    EXPECT_EQ(text->Text(), replaced);
}

// Replace changes the selection only when it is a match, then selects the next match;
// a selection that is no match is left and the next match selected.
TEST_F(FindReplace, ReplaceChangesTheSelectedMatchThenSelectsTheNext)
{
    Choose(kReplaceMessage);
    Type("PRINT");
    panel->ReplaceField()->setText(QStringLiteral("LPRINT"));
    text->Select(0, 2);
    panel->ReplaceField()->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(text->Text(), kList);
    EXPECT_EQ(Selected(), (TTextRange{3, 8}));
    Press(Qt::Key_Return);
    EXPECT_EQ(text->Text(), "10 LPRINT A\n20 print B\n30 PRINT AB\n");
    EXPECT_EQ(Selected(), (TTextRange{15, 20}));
}

// A selection of one line becomes the text searched for; one of several lines does not.
TEST_F(FindReplace, FindStartsWithTheSelectedText)
{
    text->Select(3, 8);
    Choose(kFindMessage);
    EXPECT_EQ(panel->SearchField()->text(), QStringLiteral("PRINT"));
    EXPECT_EQ(panel->SearchField()->selectedText(), QStringLiteral("PRINT"));
    Press(Qt::Key_Escape);
    text->Select(0, 14);
    Choose(kFindMessage);
    EXPECT_EQ(panel->SearchField()->text(), QStringLiteral("PRINT"));
}

// Kanji and kana are found and replaced whole, by their bytes in the list.
TEST_F(FindReplace, JapaneseTextIsFoundAndReplaced)
{
    text->SetText("10 PRINT \"\u6F22\u5B57\"\n20 PRINT \"\u5B57\"\n");
    Choose(kReplaceMessage);
    // An input method commits kanji as a whole text, as setText puts it.
    panel->SearchField()->setText(QStringLiteral("\u5B57"));
    panel->ReplaceField()->setText(QStringLiteral("\u3058"));
    panel->ReplaceAllButton()->click();
    EXPECT_EQ(text->Text(), "10 PRINT \"\u6F22\u3058\"\n20 PRINT \"\u3058\"\n");
    EXPECT_EQ(panel->Note(), "Replaced 2 matches.");
}

// A character pasted or typed into the fields is the text it is, as a paste into the
// list makes it: the pasted U+F00BB of line 10 is found, not the code of line 20 that
// the list's file held in byte BB; a selected code is found as that code; a plane-15
// character put in by Replace All is text.
TEST_F(FindReplace, APastedCharacterOfAnyPlaneIsFoundAsTheTextItIs)
{
    const std::string fifteen = "\xF3\xB0\x82\xBB";  // U+F00BB
    const std::string sixteen = "\xF4\x80\x81\x81";  // U+100041
    const std::string line10 = "10 REM " + text_from_outside(fifteen) + text_from_outside(sixteen) + "\n";
    const std::string code = list_code_text(0xBB);
    text->SetText(line10 + "20 REM " + code + "\n");
    const auto at = [&](const std::string& held, std::size_t from) {
        const auto start = static_cast<int32_t>(text->Text().find(held, from));
        return TTextRange{start, start + static_cast<int32_t>(held.size())};
    };
    const TTextRange pasted = at(text_from_outside(fifteen), 0);
    const TTextRange coded = at(code, line10.size());
    ASSERT_LT(pasted.start, coded.start);

    Choose(kReplaceMessage);
    for (const std::string& outside : {fifteen, sixteen}) {
        SCOPED_TRACE(outside == fifteen ? "U+F00BB" : "U+100041");
        panel->SearchField()->clear();
        QApplication::clipboard()->setText(QString::fromStdString(outside));
        panel->SearchField()->paste();
        text->Select(coded.end, coded.end);
        Press(Qt::Key_Return);
        EXPECT_EQ(Selected(), at(text_from_outside(outside), 0)) << "found in line 10";
        Press(Qt::Key_Return);
        EXPECT_EQ(Selected(), at(text_from_outside(outside), 0)) << "the code of line 20 is no match";
    }
    // Typed, as an input method or xdotool gives it.
    panel->SearchField()->clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromStdString(fifteen));
    QApplication::sendEvent(panel->SearchField(), &key);
    text->Select(coded.end, coded.end);
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), pasted);

    Press(Qt::Key_Escape);
    text->Select(coded.start, coded.end);
    Choose(kReplaceMessage);
    text->Select(0, 0);
    Press(Qt::Key_Return);
    EXPECT_EQ(Selected(), coded) << "a selected code is found as that code";

    panel->SearchField()->setText(QStringLiteral("REM"));
    panel->ReplaceField()->setText(QString::fromStdString(fifteen));
    panel->ReplaceAllButton()->click();
    EXPECT_EQ(text_for_outside(text->Text()),
              "10 " + fifteen + " " + fifteen + sixteen + "\n20 " + fifteen + " " + code + "\n");
    EXPECT_EQ(count_list_codes(text->Text()), 1) << "only the code of line 20";
}

}  // namespace
