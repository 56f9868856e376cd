// The main window's menu bar against the menu table: labels in the accelerator format,
// Ctrl shortcuts, the codes and receivers of the items, the enabled state, the Repeat
// mark, and the rebuild after a change of the accelerator format.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "ShellTesting.h"
#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "foundation/PrefsMessages.h"
#include "platform/Locale.h"
#include "platform/qt/LooperPump.h"
#include "tests/ui/MenuText.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/app/MainMenuTable.h"
#include "ui/guibase/AcceleratorLabels.h"

namespace {

using namespace shell_testing;

// Stands in for the application: handles the codes it is given and keeps what arrives.
class FakeApplication : public platform::Looper, public TCommandReceiver {
public:
    // Bases are built first and then the members in declaration order, so mPump is built last and
    // is handed this looper after mHandled is already filled.
    explicit FakeApplication(std::set<uint32_t> handled) : mHandled(std::move(handled)), mPump(this) {}
    // Quit() runs in the destructor body, before mPump and mHandled are destroyed.
    ~FakeApplication() override { Quit(); }
    // True only for codes passed to the constructor; a code given twice counts once, since the set
    // drops duplicates.
    bool HandlesCommand(uint32_t what) const override { return mHandled.count(what) > 0; }
    // Only the message's code is kept, in arrival order, so tests compare received against plain
    // lists of codes.
    void MessageReceived(platform::Message* message) override { received.push_back(message->what); }

    // Codes arrive through the looper rather than at the moment of the trigger, so tests poll this
    // with wait_until before reading it.
    std::vector<uint32_t> received;

private:
    std::set<uint32_t> mHandled;
    platform::LooperPump mPump;
};

// The menu bar's items in table order: titles, items, separators and the submenu's
// own item, as the table lists them.
std::vector<QAction*> walk(QMenuBar* bar)
{
    // One entry per table row; a nullptr entry stands for a SubmenuEnd row.
    std::vector<QAction*> actions;
    // Held in std::function so the lambda can call itself for nested submenus.
    std::function<void(QMenu*)> walkMenu = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            actions.push_back(action);
            if (action->menu()) {
                walkMenu(action->menu());
                // The marker follows the submenu's own items, so a submenu of two items adds four
                // entries: its action, the two items, and nullptr.
                actions.push_back(nullptr);  // the end of the submenu
            }
        }
    };
    for (QAction* title : bar->actions()) {
        actions.push_back(title);
        // Each action on the bar is taken to carry a menu, whose items follow their title
        // directly.
        walkMenu(title->menu());
    }
    return actions;
}

std::string text_of(QAction* action)
{
    return shown_menu_text(action);
}

class MainMenu : public ShellFixture {};

TEST_F(MainMenu, FollowsTheTableRowByRow)
{
    // Only these two codes are handled by the fake app; this test checks texts, keys and codes,
    // not enabled state.
    FakeApplication app({kAboutRequestedMessage, kShowRunWindowMessage});
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329}, &app);
    const std::vector<QAction*> actions = walk(window.MenuBar());
    const auto rows = main_menu_rows();
    // ASSERT rather than EXPECT, so indexing actions by row below cannot run past its end.
    ASSERT_EQ(actions.size(), rows.size());

    for (size_t i = 0; i < rows.size(); ++i) {
        const TMainMenuRow& row = rows[i];
        QAction* action = actions[i];
        const std::string where = "row " + std::to_string(i);
        if (row.kind == TMenuRowKind::SubmenuEnd) {
            EXPECT_EQ(action, nullptr) << where;
            continue;
        }
        // ASSERT, because every check below dereferences action.
        ASSERT_NE(action, nullptr) << where;
        if (row.kind == TMenuRowKind::Separator) {
            EXPECT_TRUE(action->isSeparator()) << where;
            continue;
        }
        // "Open(O)...", "Save As(A)...", "Quit(Q)": the default format "\x02(a)".
        std::string label = platform::replace_placeholder(platform::get_string(row.labelKey), "%AppAuthor%", "TAVREN");
        // The table's letter follows in brackets: label "Open" with letter 'O' gives "Open(O)".
        label += std::string("(") + row.letter + ")";
        // Titles never get the ellipsis, even with dots set; for items it follows the bracketed
        // letter, as in "Open(O)...".
        if (row.dots && row.kind != TMenuRowKind::Title) label += FUC_ELLIPSIS;
        EXPECT_EQ(text_of(action), label) << where;
        // Titles have no key column, code or shortcuts to compare.
        if (row.kind == TMenuRowKind::Title) continue;
        // Every key of an item shows in its key column.
        QStringList keys;
        // The key column must list every shortcut in order, joined by ", ", e.g. "Ctrl+2,
        // Ctrl+Shift+S" for Save As.
        for (const QKeySequence& key : action->shortcuts()) keys.append(key.toString(QKeySequence::NativeText));
        EXPECT_EQ(shown_key_column(action), keys.join(QStringLiteral(", ")).toStdString()) << where;

        EXPECT_EQ(action->data().toUInt(), row.what) << where;
        // Rows of any other kind that reach here skip the shortcut comparison.
        if (row.kind == TMenuRowKind::Item) {
            QList<QKeySequence> expected;
            // A zero shortcut means no Ctrl key; otherwise 'O' gives Ctrl+O. It comes first, then
            // the extra keys in their table's order, and the list comparison is order-sensitive.
            if (row.shortcut) expected.append(QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar(row.shortcut))));
            // Each extra-keys row with this code adds one sequence, so a code may gain several.
            for (const TMenuKeysRow& more : main_menu_more_keys())
                if (more.what == row.what) expected.append(QKeySequence(QString::fromLatin1(more.keys)));
            EXPECT_EQ(action->shortcuts(), expected) << where;
        }
    }
}

TEST_F(MainMenu, SpotChecksOfLabelsAndShortcuts)
{
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329});
    // Only entries carrying valid data are kept; if two items shared a code, the later one would
    // win.
    std::map<uint32_t, QAction*> byCode;
    for (QAction* action : walk(window.MenuBar()))
        if (action && !action->isSeparator() && action->data().isValid()) byCode[action->data().toUInt()] = action;
    struct Case {
        uint32_t what;
        const char* label;
        const char* shortcut;
    };
    // An empty shortcut means a blank key column. F3 has no Ctrl, so by the rule of the first test
    // it can only come from the extra-keys table.
    const Case cases[] = {
        {kOpenMessage, "Open(O)...", "Ctrl+O"},
        {kSaveAsMessage, "Save As(A)...", "Ctrl+2, Ctrl+Shift+S"},
        {kFindMessage, "Find(F)...", "Ctrl+F"},
        {kFindNextMessage, "Find Next(N)", "F3"},
        {kReplaceMessage, "Replace(P)...", "Ctrl+H"},
        {kGoToLineMessage, "Go to Line(G)...", "Ctrl+,"},
        {kRunMessage, "Run(R)", "Ctrl+R"},
        {kKillMessage, "Kill(K)", "Ctrl+K"},
        {kAuthorWebMessage, "Open TAVREN's Web(J)", ""},
        {kQuitMessage, "Quit(Q)", "Ctrl+Q"},
        {kClearMessage, "Clear(L)", ""},
    };
    for (const Case& c : cases) {
        // ASSERT stops before byCode[c.what] would insert a null entry for a code the menu lacks.
        ASSERT_TRUE(byCode.count(c.what)) << c.label;
        EXPECT_EQ(text_of(byCode[c.what]), c.label);
        EXPECT_EQ(shown_key_column(byCode[c.what]), c.shortcut) << c.label;
    }
}

TEST_F(MainMenu, AnItemIsEnabledOnlyWhenItsReceiverHandlesIt)
{
    // The fake app handles only About, which splits the items into those enabled without it and
    // those left off.
    FakeApplication app({kAboutRequestedMessage});
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329}, &app);
    std::map<uint32_t, bool> enabled;
    for (QAction* action : walk(window.MenuBar()))
        if (action && action->data().isValid()) enabled[action->data().toUInt()] = action->isEnabled();
    // All of these but About are expected enabled although the app does not handle them.
    for (uint32_t built :
         {kRunMessage, kKillMessage, kCutMessage, kCopyMessage, kPasteMessage, kClearMessage, kSelectAllMessage,
          kRepeatRunMessage, kQuitMessage, kAboutRequestedMessage, kNewListMessage, kSaveMessage, kSaveAsMessage})
        EXPECT_TRUE(enabled[built]) << std::hex << built;
    // A code missing from the menu reads as false through map::operator[], so it would pass here
    // but fail in the list above.
    for (uint32_t later : {kGoToLineMessage, kPreferencesMessage, kShowRunWindowMessage, kHelpMessage})
        EXPECT_FALSE(enabled[later]) << std::hex << later;
}

// Undo and Redo are offered as the list has an edit to take back or bring back.
TEST_F(MainMenu, UndoAndRedoFollowWhatTheListCanTakeBack)
{
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329});
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    for (QAction* action : walk(window.MenuBar())) {
        if (action && action->data().toUInt() == kUndoMessage) undo = action;
        if (action && action->data().toUInt() == kRedoMessage) redo = action;
    }
    ASSERT_TRUE(undo && redo);
    // Edits go through the window's own text view, so the Undo and Redo items see the change.
    TEditTxtView* text = window.BasicView()->TextView();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool undo, redo;
    };
    // The steps run in order, each starting from the state the previous one left; setting a whole
    // text clears both items.
    const Step steps[] = {
        {"a new empty list", [] {}, false, false},
        {"typed", [&] { QTest::keyClick(text, Qt::Key_1); }, true, false},
        {"undone", [&] { text->undo(); }, false, true},
        {"redone", [&] { text->redo(); }, true, false},
        {"a list read", [&] { text->SetText("10 PRINT 1"); }, false, false},
    };
    // No events are processed between act and check, so the enabled state must follow at once.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(undo->isEnabled(), step.undo) << step.name;
        EXPECT_EQ(redo->isEnabled(), step.redo) << step.name;
    }
}

TEST_F(MainMenu, ApplicationItemsReachTheApplication)
{
    // The app handles ShowRunWindow, so its item is enabled and delivers to the app.
    FakeApplication app({kAboutRequestedMessage, kShowRunWindowMessage});
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329}, &app);
    // Only an enabled item is triggered; were it disabled, nothing would arrive and the wait below
    // would fail.
    for (QAction* action : walk(window.MenuBar()))
        if (action && action->isEnabled() && action->data().toUInt() == kShowRunWindowMessage) action->trigger();
    // Delivery goes through the looper pump, so wait first; then exactly one code must have
    // arrived.
    ASSERT_TRUE(wait_until([&] { return !app.received.empty(); }));
    EXPECT_EQ(app.received, std::vector<uint32_t>{kShowRunWindowMessage});
}

TEST_F(MainMenu, RepeatTogglesTheExitStateAndItsMark)
{
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329});
    ASSERT_NE(window.RepeatItem(), nullptr);
    EXPECT_FALSE(window.RepeatItem()->isChecked());
    // The first trigger turns Repeat on and the second turns it back off, so the check runs in
    // both directions.
    for (bool expected : {true, false}) {
        window.RepeatItem()->trigger();
        // The exit state changes asynchronously, hence the wait.
        ASSERT_TRUE(wait_until([&] { return gExitStates.RepeatRun.load() == expected; }));
        // Pending Qt events are flushed so the check mark shows the stored state.
        QApplication::processEvents();
        EXPECT_EQ(window.RepeatItem()->isChecked(), expected);
    }
}

TEST_F(MainMenu, OldListingsTogglesThePreferenceAndTellsTheRunWindow)
{
    // The app handles the preference-changed code, so each toggle's notice reaches it.
    FakeApplication app({kPrefsOldListingsChanged});
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329}, &app);
    ASSERT_NE(window.OldListingsItem(), nullptr);
    EXPECT_FALSE(window.OldListingsItem()->isChecked()) << "off by default";
    for (bool expected : {true, false}) {
        window.OldListingsItem()->trigger();
        ASSERT_TRUE(wait_until([&] { return gPrefs.OldListings.load() == expected; }));
        QApplication::processEvents();
        EXPECT_EQ(window.OldListingsItem()->isChecked(), expected);
    }
    // One notice per toggle: two toggles give two codes.
    ASSERT_TRUE(wait_until([&] { return app.received.size() == 2; }));
    EXPECT_EQ(app.received, (std::vector<uint32_t>{kPrefsOldListingsChanged, kPrefsOldListingsChanged}));
}

// The menu's choice is what the next start reads, without the preferences dialog; a
// change the dialog holds unconfirmed is not saved with it.
TEST_F(MainMenu, OldListingsIsKeptForTheNextStartAsTheMenuShowsIt)
{
    FakeApplication app({kPrefsOldListingsChanged});
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329}, &app);
    // Set in memory only; the file read below must not pick it up.
    gPrefs.WordWrap = true;  // as an open preferences dialog may have it, unconfirmed
    // Three toggles, so the saved value is checked both ways and again after a change back.
    for (bool expected : {true, false, true}) {
        window.OldListingsItem()->trigger();
        ASSERT_TRUE(wait_until([&] { return gPrefs.OldListings.load() == expected; }));
        // A fresh TPrefs reads only what was written to the file; the ASSERT takes a result of 0
        // as a successful load.
        TPrefs next;
        ASSERT_EQ(next.LoadFromFile(), 0);
        EXPECT_EQ(next.OldListings.load(), expected);
        EXPECT_FALSE(next.WordWrap.load()) << "only the menu's setting is saved";
    }
}

TEST_F(MainMenu, ANewAcceleratorFormatRelabelsEveryItem)
{
    TKivoBasicWindow window(platform::Rect{10, 30, 509, 329});
    // Set before the rebuild, so the new Repeat item must take its mark from the stored state.
    gExitStates.RepeatRun = true;
    const std::string format = "\x01"
                               "a) ";  // "R) Run"
    // Storing the format alone relabels nothing; it waits for a notice naming this item.
    gIAPs.SetString("AccKeyFormat2", format);
    platform::Message notice(kIAPChangedMessage);
    notice.AddString("IAP:SrcIAPItem", "FlatToolBar");
    // A notice naming another item leaves the labels in the old format.
    window.IAPChanged(&notice);
    EXPECT_EQ(text_of(window.MenuBar()->actions().front()), "File(F)") << "another item changes nothing";

    platform::Message formatNotice(kIAPChangedMessage);
    formatNotice.AddString("IAP:SrcIAPItem", "AccKeyFormat2");
    // This notice names the format item, so the menu bar is rebuilt.
    window.IAPChanged(&formatNotice);
    const auto rows = main_menu_rows();
    const std::vector<QAction*> actions = walk(window.MenuBar());
    ASSERT_EQ(actions.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // nullptr markers and separators have no label to check.
        if (!actions[i] || actions[i]->isSeparator()) continue;
        // rfind(prefix, 0) is 0 only when the label starts with the row's letter and ") ", e.g.
        // "R) " for Run.
        const std::string prefix = std::string(rows[i].letter) + ") ";
        EXPECT_EQ(text_of(actions[i]).rfind(prefix, 0), 0u) << text_of(actions[i]);
    }
    ASSERT_NE(window.RepeatItem(), nullptr);
    // RepeatItem() is read again after the rebuild, so this checks the new item, not the old one.
    EXPECT_TRUE(window.RepeatItem()->isChecked()) << "the rebuilt Repeat item shows the stored mark";
}

}  // namespace
