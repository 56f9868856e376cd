/*
 * Builds the run window around one run view and routes its menu commands and messages. The
 * constructor creates the menu bar, the run view, the music menu and the menus, then sizes and
 * zooms the window. Menu items and forwarded messages reach the run view through this window's
 * queue, and Main Window, Debug Window, Run Again and Quit go to the application target. Changing
 * the language or the accelerator format destroys and rebuilds every menu, and the view then
 * relabels the drive items. Closing asks first while a program still runs, and quitting stores the
 * frame and panel folder in gExitStates.
 */
#include "ui/runwindow/RunWindow.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <string>

#include "foundation/Common.h"
#include "foundation/MidiOutMessages.h"
#include "foundation/PrefsMessages.h"
#include "platform/Locale.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/Alert.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/guibase/MenuBarKeys.h"
#include "ui/runwindow/CtrlKeyFilter.h"
#include "ui/runwindow/MusicRecordMenu.h"

namespace {

// Returns the catalogue text for `key` with %Num% replaced by `n`, so "Graphic: Page %Num%" with 3
// gives its page-3 label.
std::string num_label(const char* key, int n)
{
    return platform::replace_placeholder(platform::get_string(key), "%Num%", std::to_string(n));
}

// A page of −1 copies the display page, and 0 to 3 copy graphic pages 1 to 4.
platform::Message copy_page_message(int32_t page)
{
    platform::Message message(kCopyGraphicMessage);
    message.AddInt32("GrphPage", page);
    return message;
}

}  // namespace

// The run view must exist before the music menu and the menus are built, because the music menu
// takes the view and the Ctrl key filter hands keys to it.
TRunWindow::TRunWindow(platform::Rect frame, TAlertSink* alerts, std::unique_ptr<TRunMidiPorts> midi)
    : TBasicWindow(frame, kRunAppName), mMenuBar(new QMenuBar(this)), mRunView(nullptr), mLampStyle(nullptr)
{
    mMenuBar->setObjectName(QStringLiteral("MenuBar"));
    mMenuBar->setNativeMenuBar(false);
    // The one Escape that closes a menu gives the keys back to the program.
    give_keys_back_when_menus_close(mMenuBar);
    InstallLampStyle();
    // The frame's right and bottom edges are inclusive, so 0 to kZoomScreenWidth − 1 spans the
    // full screen width at 1x.
    mRunView = new TRunView(platform::Rect{0, 0, kZoomScreenWidth - 1, kZoomScreenHeight - 1}, alerts, std::move(midi));
    SetUpRecentDrvFolders();
    mMusicMenu = std::make_unique<TMusicRecordMenu>(this, *mRunView);
    CreateMenu();
    GenerateMenuMRUF();
    AddChild(mRunView);
    AddCommonFilter(new TCtrlKeyFilter(mRunView));
    // Never smaller than the screen at 1x; a kept frame keeps its size otherwise.
    setMinimumSize(ContentSizeFor(1));
    resize(size().expandedTo(minimumSize()));
    LayOut();
    // The zoom is applied after LayOut, from the choice stored at the last exit.
    SetZoomChoice(zoom_choice_of(gExitStates.RunWindowZoom.load()));
}

TRunWindow::~TRunWindow() = default;

void TRunWindow::AddItem(QMenu* menu, const std::string& label, const platform::Message& message, bool toApplication)
{
    QAction* action = menu->addAction(QString::fromStdString(label));
    // The message is captured by value, so each trigger sends the same copy. Application items are
    // dropped when no valid target is set.
    QObject::connect(action, &QAction::triggered, this, [this, message, toApplication] {
        if (toApplication) {
            if (mAppTarget.IsValid()) mAppTarget.SendMessage(message);
        } else {
            PostMessage(message, mRunView);
        }
    });
}

void TRunWindow::MessageReceived(platform::Message* message)
{
    // The forwarded cases are posted on rather than handled here, so the run view handles them in
    // queue order after the messages already waiting.
    switch (message->what) {
    // Passed on to the run view, through the window's queue.
    case kRefsReceivedMessage:
    case kSetDrvFolderMessage:
    case kPrefsSpeedControlChanged:
    case kPrefsOldListingsChanged:
    case kPrefsPrinterFolderChanged:
    case kPrefMidiOutChanged:
    case kPrefsRunFontChanged: PostMessage(*message, mRunView); break;
    case kPanelCancelMessage: Cancel(); break;
    // Both requests are dropped without notice when the application target is not valid. Quit is
    // sent to the application as its own quit request.
    case kRunListAgainMessage:
        if (mAppTarget.IsValid()) mAppTarget.SendMessage(kRunListAgainMessage);
        break;
    case kQuitApplicationMessage:
        if (mAppTarget.IsValid()) mAppTarget.SendMessage(platform::kQuitRequestedMessage);
        break;
    case kSpecifyDrvFolderMessage: MItemSpecifyDrvFolderClicked(*message); break;
    case kUpdateMenuDrvFolderMessage: UpdateMenuDrvFolderRqtd(*message); break;
    case kFDDAccessLampMessage: SetFDDAccessLampRqtd(*message); break;
    default: TBasicWindow::MessageReceived(message); break;
    }
}

void TRunWindow::CreateMenu()
{
    const std::string format = current_accelerator_format();
    auto label = [&](const std::string& key, const std::string& text) {
        return QString::fromStdString(menu_label_with_mnemonic(format, key, text));
    };
    CreateDriveMenus(format);

    QMenu* copy = mMenuBar->addMenu(label("C", platform::get_string("Copy")));
    auto item = [&](QMenu* menu, const char* key, const std::string& text, const platform::Message& message,
                    bool toApplication) {
        AddItem(menu, menu_label_with_mnemonic(format, key, text), message, toApplication);
    };
    item(copy, "T", platform::get_string("Text"), platform::Message(kCopyTextMessage), false);
    copy->addSeparator();
    item(copy, "G", platform::get_string("Graphic: Display Page"), copy_page_message(-1), false);
    // Loop index 0 to 3 becomes the labels and mnemonics 1 to 4, so page 0 appears as "Graphic:
    // Page 1" with key 1.
    for (int page = 0; page < 4; ++page) {
        const std::string digit = std::to_string(page + 1);
        item(copy, digit.c_str(), num_label("Graphic: Page %Num%", page + 1), copy_page_message(page), false);
    }
    copy->addSeparator();
    item(copy, "C", platform::get_string("Composition"), platform::Message(kCopyCompositionMessage), false);

    CreateViewMenu(format);
    mMusicMenu->AddTo(mMenuBar, format);

    QMenu* window = mMenuBar->addMenu(label("W", platform::get_string("Window")));
    item(window, "P", platform::get_string("Printer Output"), platform::Message(kOpenPrinterFileMessage), false);
    window->addSeparator();
    item(window, "M", platform::get_string("Main Window"), platform::Message(kShowMainWindowMessage), true);
    item(window, "D", platform::get_string("Debug Window"), platform::Message(kShowDebugWindowMessage), true);
}

void TRunWindow::DestroyMenu()
{
    // Each top-level menu is deleted after its action is removed. Clearing mDriveMenus and
    // mViewMenu keeps them from pointing at deleted menus.
    for (QAction* action : mMenuBar->actions()) {
        QMenu* menu = action->menu();
        mMenuBar->removeAction(action);
        delete menu;
    }
    mMenuBar->clear();
    mDriveMenus = {};
    mViewMenu = nullptr;
}

void TRunWindow::SetLabelsCommon()
{
    // The drive items are created empty. The two SendUpdateMenuDrvFolder calls post 'udfr' for
    // drives 0 and 1 back to this window, which labels them with their folders.
    DestroyMenu();
    CreateMenu();
    GenerateMenuMRUF();
    // The view labels the new folder items.
    mRunView->SendUpdateMenuDrvFolder(0);
    mRunView->SendUpdateMenuDrvFolder(1);
}

void TRunWindow::IAPChanged(platform::Message* notice)
{
    std::string item;
    // Of the preference notices, only a change to AccKeyFormat2 relabels the menus, because
    // mnemonics depend on the accelerator format.
    if (notice != nullptr && notice->FindString("IAP:SrcIAPItem", &item) == platform::kOk && item == "AccKeyFormat2")
        SetLabelsCommon();
}

void TRunWindow::LanguageChanged()
{
    SetLabelsCommon();
    SetFilePanelLabel();
}

namespace {

const platform::CatalogueText kCloseTexts[] = {
    {"@Ask_Stop_Run_On_Close@", "The program is still running. Stop it and close the run window?"},
    {"Stop", "Stop"},
};

}  // namespace

bool TRunWindow::QuitRequested()
{
    // A call that arrives outside a handled message closes the window without asking.
    if (CurrentMessage() == nullptr) return true;
    if (!mRunView->Session().MachineEnded()) {
        static const bool registered = (platform::add_catalogue_texts(kCloseTexts), true);
        (void)registered;
        const std::string title =
            platform::replace_placeholder(platform::get_string("* %AppName% *"), "%AppName%", kRunAppName);
        const std::string stop = merge_accelerator_key(current_accelerator_format(), "S", platform::get_string("Stop"));
        // Return and a plain letter leave the run going: only a click or Alt+S stops it.
        AlertOptions options;
        // Cancel is the default button and show_alert2 returns 1 only for Stop, so any other
        // answer keeps the window open.
        options.defaultIndex = 0;
        options.onPurpose = true;
        if (show_alert2(title, platform::get_string("@Ask_Stop_Run_On_Close@"), platform::get_string("Cancel"), stop,
                        "", 0, AlertType::Warning, options) != 1)
            return false;
        // As the Run menu's Kill: the killed flag keeps the run from going on.
        mRunView->Session().KillBasic();
    }
    return TBasicWindow::QuitRequested();
}

bool TRunWindow::Quit()
{
    // A full-screen or maximized window opens next time at its normal frame.
    if (mTookScreenItself)
        gExitStates.RunWindowFrame = from_qrect(mNormalFrame);
    else
        gExitStates.RunWindowFrame = isFullScreen() || isMaximized() ? from_qrect(normalGeometry()) : Frame();
    // The window grew for a question bar that passes: it is kept at its size without it.
    if (mQuestionsHeight > 0 && !mTookScreenItself && !isFullScreen() && !isMaximized())
        gExitStates.RunWindowFrame.bottom -= static_cast<float>(mQuestionsHeight);
    // The panel folder is stored only when a panel was created, and an empty folder leaves the
    // stored one unchanged.
    if (mPanel != nullptr) {
        RememberPanelFolder();
        if (!mPanelFolder.empty()) gExitStates.RunPanelFolder = mPanelFolder;
    }
    return QuitForApplication();
}
