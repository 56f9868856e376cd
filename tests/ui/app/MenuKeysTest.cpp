// The menus from the keyboard: Alt with a title's letter opens its menu, the letter of
// an item in an open menu chooses it, F10 opens the first menu, and no Alt+letter is
// typed into the list. Every menu of every window gives each shown letter to one item.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "tests/ui/MenuText.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/app/MainMenuTable.h"
#include "ui/runwindow/RunWindow.h"

namespace {

using namespace shell_testing;

constexpr const char* kList = "10 GOTO 10";

class MenuKeys : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{40, 40, 539, 339});
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        text = window->BasicView()->TextView();
        FocusTheList();
        text->SetText(kList);
        text->Select(3, 3);
        text->SetModified(false);
    }
    void TearDown() override
    {
        CloseMenus();
        window.reset();
        ShellFixture::TearDown();
    }
    // The offscreen platform may leave no window active once a menu has closed.
    void FocusTheList()
    {
        window->activateWindow();
        text->setFocus();
        ASSERT_TRUE(wait_until([&] { return window->isActiveWindow() && text->hasFocus(); }));
    }
    // The title whose menu is open, or null.
    QAction* OpenTitle() const
    {
        for (QAction* title : window->MenuBar()->actions())
            if (title->menu()->isVisible()) return title;
        return nullptr;
    }
    void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    std::unique_ptr<TKivoBasicWindow> window;
    TEditTxtView* text = nullptr;
};

TEST_F(MenuKeys, AltWithALetterOpensItsMenuOrNothingAndNeverTypes)
{
    struct Case {
        Qt::Key key;
        const char* title;  // shown; null: no menu opens
    };
    const Case cases[] = {
        {Qt::Key_F, "File(F)"},   {Qt::Key_E, "Edit(E)"}, {Qt::Key_R, "Run(R)"}, {Qt::Key_T, "Tool(T)"},
        {Qt::Key_W, "Window(W)"}, {Qt::Key_H, "Help(H)"}, {Qt::Key_Z, nullptr},  {Qt::Key_1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | Qt::AltModifier).toString().toStdString());
        QTest::keyClick(text, c.key, Qt::AltModifier);
        QApplication::processEvents();
        // The menu bar opens the menu while it handles the key.
        QAction* open = OpenTitle();
        EXPECT_EQ(open ? shown_menu_text(open) : "no menu", c.title ? c.title : "no menu");
        CloseMenus();
        EXPECT_EQ(text->Text(), kList);
        EXPECT_FALSE(text->IsModified());
    }
}

TEST_F(MenuKeys, F10OpensTheFirstMenu)
{
    QTest::keyClick(text, Qt::Key_F10);
    ASSERT_TRUE(wait_until([&] { return OpenTitle() != nullptr; }));
    EXPECT_EQ(OpenTitle(), window->MenuBar()->actions().front());
    EXPECT_EQ(text->Text(), kList);
}

TEST_F(MenuKeys, AnItemsLetterInTheOpenMenuChoosesIt)
{
    struct Case {
        Qt::Key title;
        Qt::Key item;
        const char* chosen;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {Qt::Key_E, Qt::Key_A, "Select All(A)",
         [&] { return text->textCursor().selectedText() == QLatin1String(kList); }},
        // The Open item unfolds the recent lists too; its letter chooses the item itself.
        {Qt::Key_F, Qt::Key_O, "Open(O)...",
         [&] { return window->OpenPanel() != nullptr && window->OpenPanel()->isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        FocusTheList();
        QTest::keyClick(text, c.title, Qt::AltModifier);
        ASSERT_TRUE(wait_until([&] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), c.item);
        ASSERT_TRUE(wait_until(c.done));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the chosen item closes the menus";
        EXPECT_EQ(text->Text(), kList);
    }
    window->OpenPanel()->reject();
}

// A menu opened with Alt and its letter, or F10, and closed with one Escape gives the
// keys back to the list: the next letters are typed, not taken by the menu bar. (The
// offscreen platform leaves the window inactive once a menu has closed: the keys go
// where the window's own focus is, as they would in the active window.)
TEST_F(MenuKeys, OneEscapeThatClosesAMenuGivesTheKeysBackToTheList)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> openers[] = {
        {Qt::Key_E, Qt::AltModifier}, {Qt::Key_F, Qt::AltModifier}, {Qt::Key_F10, Qt::NoModifier}};
    std::string expected = kList;
    for (const auto& [key, modifiers] : openers) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        FocusTheList();
        text->Select(3, 3);
        QTest::keyClick(text, key, modifiers);
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(wait_until([] { return QApplication::activePopupWidget() == nullptr; }));
        QApplication::processEvents();
        EXPECT_EQ(window->focusWidget(), text);
        QTest::keyClicks(window->focusWidget(), "ef");
        expected.insert(3, "ef");
        EXPECT_EQ(text->Text(), expected);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no letter opened a menu";
        CloseMenus();
    }
}

// A key event as the desktop delivers it, at a time of its own: offered as a shortcut,
// then pressed into the widget that has the keys.
void send_key(bool down, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& typed, bool repeat, ulong time)
{
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    if (down && qt_sendShortcutOverrideEvent(to, time, key, modifiers, typed, repeat)) return;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, typed, repeat);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(to, &event);
}

// A user who holds a Ctrl shortcut a little long and lets go of Ctrl first keeps the
// letter down: the X server repeats it as the plain letter, as a release and a press
// at one time, which the toolkit may or may not mark as a repeat. Those repeats type
// nothing, in the list or in the field the shortcut opened: each shortcut leaves the
// list, and a saved file, as one quick press of it does.
TEST_F(MenuKeys, AShortcutHeldAfterCtrlIsLetGoTypesNothing)
{
    // The question of an unsaved list (New, Open) is left with Escape.
    TScriptedListAsker asker;
    window->BasicView()->Asker().SetOverride(&asker);
    const std::filesystem::path listFile = root / "held.bas";
    const auto read_file = [&] {
        std::ifstream in(listFile, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    // What the shortcut leaves: the list, the file, and the field that has the keys.
    const auto outcome = [&] {
        QApplication::processEvents();
        std::string seen = "list: " + text->Text() + " | file: " + read_file();
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            seen += " | field: " + field->text().toStdString();
        return seen;
    };
    const auto start_again = [&] {
        CloseMenus();
        for (QFileDialog* panel : {window->OpenPanel(), window->SavePanel()})
            if (panel) panel->reject();
        text->SetModified(false);
        std::ofstream(listFile, std::ios::binary) << "10 GOTO 10\r\n";
        platform::Message open(kRefsReceivedMessage);
        open.AddRef("refs", platform::EntryRef{listFile.string()});
        window->PostMessage(open);
        ASSERT_TRUE(wait_until([&] { return text->Text() == "10 GOTO 10\n"; })) << text->Text();
        FocusTheList();
        text->SetText(text->Text() + "20 END\n");
        text->Select(3, 3);
    };

    ulong time = 1000;
    int tried = 0;
    for (const TMainMenuRow& row : main_menu_rows()) {
        // Quit ends the window the other shortcuts are tried in.
        if (row.shortcut == 0 || row.what == kQuitMessage) continue;
        ++tried;
        const auto key = static_cast<Qt::Key>(QChar(row.shortcut).toUpper().unicode());
        const QString letter = QString(QChar(row.shortcut).toLower());
        const auto press_and_let_go_of_ctrl = [&] {
            time += 1000;
            send_key(true, Qt::Key_Control, Qt::NoModifier, {}, false, time);
            send_key(true, key, Qt::ControlModifier, {}, false, time + 10);
            send_key(false, Qt::Key_Control, Qt::ControlModifier, {}, false, time + 300);
        };
        SCOPED_TRACE(std::string("Ctrl+") + row.shortcut);

        start_again();
        press_and_let_go_of_ctrl();
        send_key(false, key, Qt::NoModifier, letter, false, time + 400);
        const std::string once = outcome();

        for (const bool marked : {false, true}) {
            SCOPED_TRACE(marked ? "repeats marked" : "repeats not marked");
            start_again();
            press_and_let_go_of_ctrl();
            for (ulong at = time + 700; at < time + 800; at += 40) {
                send_key(false, key, Qt::NoModifier, letter, marked, at);
                send_key(true, key, Qt::NoModifier, letter, marked, at);
            }
            send_key(false, key, Qt::NoModifier, letter, false, time + 800);
            EXPECT_EQ(outcome(), once);
        }

        // The letter pressed afresh and held is typed.
        start_again();
        time += 1000;
        send_key(true, key, Qt::NoModifier, letter, false, time);
        send_key(false, key, Qt::NoModifier, letter, false, time + 700);
        send_key(true, key, Qt::NoModifier, letter, false, time + 700);
        send_key(false, key, Qt::NoModifier, letter, false, time + 720);
        EXPECT_EQ(text->Text(), "10 " + letter.repeated(2).toStdString() + "GOTO 10\n20 END\n");
    }
    EXPECT_GE(tried, 10);
    start_again();
    window->BasicView()->Asker().SetOverride(nullptr);
}

// Every title and item shows its letter and has it as its mnemonic, and no two in one
// menu (or on one bar) share it.
void expect_one_item_a_letter(QMenuBar* bar, const std::string& window)
{
    std::function<void(const QList<QAction*>&, const std::string&)> check = [&](const QList<QAction*>& actions,
                                                                                const std::string& where) {
        std::map<QKeySequence, std::string> taken;
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            const std::string shown = shown_menu_text(action);
            const QKeySequence mnemonic = mnemonic_of(action);
            EXPECT_FALSE(mnemonic.isEmpty()) << where << ": " << shown;
            if (!mnemonic.isEmpty()) {
                // The mnemonic is the letter shown in brackets ("Open(O)...").
                const std::string letter = mnemonic.toString().toStdString().substr(4);
                EXPECT_NE(shown.find("(" + letter + ")"), std::string::npos) << where << ": " << shown;
                const auto [at, fresh] = taken.emplace(mnemonic, shown);
                EXPECT_TRUE(fresh) << where << ": " << shown << " and " << at->second << " share "
                                   << mnemonic.toString().toStdString();
            }
            if (action->menu()) check(action->menu()->actions(), where + " > " + shown);
        }
    };
    check(bar->actions(), window);
}

TEST_F(MenuKeys, EveryMenuOfEveryWindowGivesEachLetterToOneItem)
{
    for (const char* list : {"/lists/a&b.bas", "/lists/two.bas", "/lists/three.bas"}) window->RecentLists().Add(list);
    window->GenerateMenuMRUF();
    expect_one_item_a_letter(window->MenuBar(), "main window");

    TRunWindow run(platform::Rect{20, 40, 300, 300});
    platform::Message named(kUpdateMenuDrvFolderMessage);
    for (int32_t drive : {0, 1}) {
        named.MakeEmpty();
        named.AddInt32("DrvFolderIdx", drive);
        named.AddRef("DrvFolderERef", platform::EntryRef{"/lists"});
        named.AddString("DrvFolderName", "lists & more");
        run.UpdateMenuDrvFolderRqtd(named);
    }
    expect_one_item_a_letter(run.MenuBar(), "run window");
    run.RunView()->Session().KillBasic();
}

}  // namespace
