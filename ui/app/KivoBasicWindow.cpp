/*
 * Builds and runs the main window: a non-native menu bar on top and the editor view below it, laid
 * out again on each resize. Its menus are made from the main menu's rows, and each item is enabled
 * only when its receiver (the editor view, the window or the application) handles the row's
 * message; a triggered item posts or sends that message to that receiver. A change of the
 * accelerator format or of the language destroys the menus and builds them again, so the pointers
 * to the checkable items and to the recent lists submenu are cleared and set anew each time. The
 * close box goes through the application's quit, and the save question decides whether the window
 * may close.
 */
#include "ui/app/KivoBasicWindow.h"

#include <QResizeEvent>
#include <QShortcut>
#include <QStringList>
#include <QTextDocument>

#include "debugger/DebugKeys.h"
#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "platform/Locale.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/MenuBarKeys.h"
#include "ui/guibase/SubmenuItem.h"
#include "ui/widgets/FindPanel.h"

// Fills the author's name into the catalogue text for key, puts in the mnemonic letter the way the
// accelerator format says (a null letter counts as none), and adds an ellipsis when dots is set.
std::string main_menu_label(const std::string& format, const char* key, const char* letter, bool dots)
{
    std::string text =
        platform::replace_placeholder(platform::get_string(key), "%AppAuthor%", platform::get_string(gAppAuthorE));
    std::string label = menu_label_with_mnemonic(format, letter ? letter : "", text);
    if (dots) label += FUC_ELLIPSIS;
    return label;
}

TKivoBasicWindow::TKivoBasicWindow(platform::Rect frame, platform::Handler* application)
    : TBasicWindow(frame, gAppNameE), mApplication(application), mMenuBar(new QMenuBar(this)), mBasicView(nullptr)
{
    setObjectName(QStringLiteral("MainWindow"));
    mMenuBar->setObjectName(QStringLiteral("MenuBar"));
    mMenuBar->setNativeMenuBar(false);
    give_keys_back_when_menus_close(mMenuBar);
    const int barHeight = mMenuBar->sizeHint().height();
    const float width = frame.right - frame.left;
    const float height = frame.bottom - frame.top;
    // The view starts one pixel below the bar's hinted height; LayOut, called once the menus
    // exist, sets the same geometry from the bar's height at that point.
    mBasicView = new TKivoBasicView(platform::Rect{0, static_cast<float>(barHeight + 1), width, height});
    CreateMenu();
    AddChild(mBasicView);
    LayOut();
    // The debugger's keys are the debugger's while a debugged run is on. F10 otherwise
    // opens the first menu; the menus' letters (Alt+letter) are their mnemonics.
    for (const TDebugCommand command : kDebugCommands) {
        const std::string keys = debug_key_of_command(command);
        auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(keys)), this);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, keys] {
            // A debugged run takes the key first. Only F10 has a use of its own here, opening the
            // first menu title; any other key the debugger does not take does nothing.
            if (mBasicView->DebugKeyDown(keys)) return;
            if (keys == "F10" && !mMenuBar->actions().isEmpty()) mMenuBar->setActiveAction(mMenuBar->actions().front());
        });
    }
}

TKivoBasicWindow::~TKivoBasicWindow() = default;

void TKivoBasicWindow::LayOut()
{
    const int barHeight = mMenuBar->sizeHint().height();
    mMenuBar->setGeometry(0, 0, width(), barHeight);
    // std::max keeps the view's height at zero when the window is shorter than the bar.
    mBasicView->setGeometry(0, barHeight + 1, width(), std::max(0, height() - barHeight - 1));
}

void TKivoBasicWindow::resizeEvent(QResizeEvent* event)
{
    TBasicWindow::resizeEvent(event);
    LayOut();
}

// A None target, or an application that is not a TCommandReceiver, leaves the item disabled.
bool TKivoBasicWindow::ReceiverHandles(const TMainMenuRow& row) const
{
    switch (row.target) {
    case TMenuTarget::EditorView: return mBasicView->HandlesCommand(row.what);
    case TMenuTarget::Window: return HandlesCommand(row.what);
    case TMenuTarget::Application: {
        const auto* receiver = dynamic_cast<const TCommandReceiver*>(mApplication);
        return receiver != nullptr && receiver->HandlesCommand(row.what);
    }
    case TMenuTarget::None: break;
    }
    return false;
}

void TKivoBasicWindow::SendMenuMessage(const TMainMenuRow& row)
{
    // These act at once, also while something waits in the question bar: it goes
    // first, and nothing waits for a later answer.
    if (withdraws_question_bar(row)) mBasicView->WithdrawQuestionBar();
    switch (row.target) {
    // The editor view's and the window's messages go through this window's queue; the
    // application's is sent to it through a messenger.
    case TMenuTarget::EditorView: PostMessage(row.what, mBasicView); break;
    case TMenuTarget::Window: PostMessage(row.what); break;
    case TMenuTarget::Application: platform::Messenger(mApplication).SendMessage(row.what); break;
    case TMenuTarget::None: break;
    }
}

void TKivoBasicWindow::AddMenuItem(QMenu* menu, const TMainMenuRow& row, const std::string& format)
{
    const std::string label = main_menu_label(format, row.labelKey, row.letter, row.dots);
    QAction* action = menu->addAction(QString::fromStdString(label));
    action->setData(static_cast<uint>(row.what));
    QList<QKeySequence> keys;
    // The row's shortcut character becomes Ctrl plus that character, for example 'S' gives Ctrl+S;
    // the extra keys come after it, so the menu's first key is the Ctrl one when there is one.
    if (row.shortcut != 0) keys.append(QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar(row.shortcut))));
    for (const TMenuKeysRow& more : main_menu_more_keys())
        if (more.what == row.what) keys.append(QKeySequence(QString::fromLatin1(more.keys)));
    action->setShortcuts(keys);
    // A menu shows an item's first key only: an item with more shows them all.
    if (keys.size() > 1) {
        QStringList shown;
        for (const QKeySequence& key : keys) shown.append(key.toString(QKeySequence::NativeText));
        // With two keys the label gets a tab, then both keys in native text, separated by a comma
        // and a space.
        action->setText(action->text() + QLatin1Char('\t') + shown.join(QStringLiteral(", ")));
    }
    action->setEnabled(ReceiverHandles(row));
    // Undo and Redo are offered only when the list has an edit to take back or bring back.
    if ((row.what == kUndoMessage || row.what == kRedoMessage) && action->isEnabled()) {
        QTextDocument* text = mBasicView->TextView()->document();
        const bool undo = row.what == kUndoMessage;
        // The document's undo and redo availability only decides when the receiver handles the
        // message at all; the connection keeps the item in step while the action exists.
        action->setEnabled(undo ? text->isUndoAvailable() : text->isRedoAvailable());
        QObject::connect(text, undo ? &QTextDocument::undoAvailable : &QTextDocument::redoAvailable, action,
                         &QAction::setEnabled);
    }
    // The lambda holds the row's address, not a copy, so the row list has to stay in place for as
    // long as the menu does.
    const TMainMenuRow* source = &row;
    QObject::connect(action, &QAction::triggered, this, [this, source] { SendMenuMessage(*source); });
    // These pointers let the UpdateMItem methods set the check marks; DestroyMenu clears them.
    if (row.what == kRepeatRunMessage) mRepeatItem = action;
    if (row.what == kUseDebuggerMessage) mUseDebuggerItem = action;
    if (row.what == kOldListingsMessage) mOldListingsItem = action;
    if (row.what == kRepeatRunMessage || row.what == kUseDebuggerMessage || row.what == kOldListingsMessage)
        action->setCheckable(true);
}

void TKivoBasicWindow::CreateMenu()
{
    const std::string format = current_accelerator_format();
    QMenu* menu = nullptr;
    // Only one level is kept: SubmenuEnd returns to this menu.
    QMenu* outer = nullptr;  // the menu a submenu belongs to, while its rows are read
    for (const TMainMenuRow& row : main_menu_rows()) {
        switch (row.kind) {
        case TMenuRowKind::Title:
            menu = mMenuBar->addMenu(QString::fromStdString(main_menu_label(format, row.labelKey, row.letter, false)));
            // The preferences dialog may have changed the setting since the menu was made.
            QObject::connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMItemOldListings(); });
            break;
        case TMenuRowKind::Item: AddMenuItem(menu, row, format); break;
        case TMenuRowKind::Separator: menu->addSeparator(); break;
        case TMenuRowKind::Submenu: {
            outer = menu;
            menu = outer->addMenu(QString::fromStdString(main_menu_label(format, row.labelKey, row.letter, row.dots)));
            QAction* item = menu->menuAction();
            item->setData(static_cast<uint>(row.what));
            // The submenu's own item sends its message too (the Open panel): clicked,
            // chosen with Return, or by its shortcut, which the menu shows.
            if (row.shortcut != 0) item->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar(row.shortcut))));
            const TMainMenuRow* source = &row;
            QObject::connect(item, &QAction::triggered, this, [this, source] { SendMenuMessage(*source); });
            new TSubmenuItemFilter(outer, menu);
            // The last submenu read becomes the recent lists menu, which GenerateMenuMRUF fills.
            mRecentListsMenu = menu;
            break;
        }
        case TMenuRowKind::SubmenuEnd: menu = outer; break;
        }
    }
    // Once all rows are read, the check marks are set from the current states and the recent lists
    // are filled.
    UpdateMItemRepeatRun();
    UpdateMItemUseDebugger();
    UpdateMItemOldListings();
    GenerateMenuMRUF();
}

void TKivoBasicWindow::DestroyMenu()
{
    // Each title's action is taken off the bar and its menu deleted with its items, so the item
    // pointers cleared below would otherwise point at deleted actions.
    for (QAction* action : mMenuBar->actions()) {
        QMenu* menu = action->menu();
        mMenuBar->removeAction(action);
        delete menu;
    }
    mMenuBar->clear();
    mRecentListsMenu = nullptr;
    mRepeatItem = nullptr;
    mUseDebuggerItem = nullptr;
    mOldListingsItem = nullptr;
}

void TKivoBasicWindow::SetLabelsCommon()
{
    DestroyMenu();
    CreateMenu();
}

void TKivoBasicWindow::UpdateMItemRepeatRun()
{
    if (mRepeatItem) mRepeatItem->setChecked(gExitStates.RepeatRun.load());
}

void TKivoBasicWindow::UpdateMItemUseDebugger()
{
    if (mUseDebuggerItem) mUseDebuggerItem->setChecked(gExitStates.UseDebugger.load());
}

void TKivoBasicWindow::UpdateMItemOldListings()
{
    if (mOldListingsItem) mOldListingsItem->setChecked(gPrefs.OldListings.load());
}

bool TKivoBasicWindow::QuitRequested()
{
    // Returning false keeps the window open; the quit sent to the application decides later,
    // through its own save question.
    if (CurrentMessage() != nullptr) {
        // The close box quits as Quit does.
        mBasicView->WithdrawQuestionBar();
        platform::Messenger(mApplication).SendMessage(kQuitMessage);
        return false;
    }
    // The application's own quit closes the window once the question was answered.
    if (gAppPrivacy.Quitting.load()) return true;
    // On Save First, AskSave posts a save request that carries this quit for the application and
    // returns false; the window closes only on Go On.
    return mBasicView->AskSave(platform::Message(kQuitMessage), mApplication);
}

bool TKivoBasicWindow::Quit()
{
    // The frame and the panel folder are stored before the application's quit handling runs.
    gExitStates.MainWindowFrame = Frame();
    StorePanelFolder();
    return QuitForApplication();
}

void TKivoBasicWindow::IAPChanged(platform::Message* notice)
{
    std::string item;
    // Only a change of the AccKeyFormat2 item rebuilds the labels; a null notice or any other item
    // is ignored.
    if (notice != nullptr && notice->FindString("IAP:SrcIAPItem", &item) == platform::kOk && item == "AccKeyFormat2") {
        SetLabelsCommon();
        mBasicView->FindPanel()->SetLabels();
    }
}

void TKivoBasicWindow::LanguageChanged()
{
    // A language change rebuilds the whole menu, since every label comes from the catalogue.
    SetLabelsCommon();
    SetFilePanelLabel();
}
