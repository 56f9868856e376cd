#pragma once
// The run window: the run view below a menu bar with the two drive menus, "Copy", "View",
// "Music" and "Window". The view shows the 640 × 400 screen at the zoom that "View"
// chooses (1x to 4x, or "Fit": the largest whole factor that the window holds),
// centred on black; the choice is kept as "RWZm". Choosing a factor makes the window
// just large enough for it; the user may resize and maximize the window, and F11 (or
// "Full Screen") fills the screen with it and brings it back. The window is never
// smaller than the screen at 1x. The close box hides it, after asking to stop a program
// still running (hidden, it would go on unseen); only the application's Quit closes
// it, storing its frame (the normal one, not the full screen's) in "RWFr".
// Every key typed with Ctrl goes to the run view as 'ctkd' (CtrlKeyFilter.h).
//
// The drive menus (drives 1 and 2): the folder item opens the drive-folder panel
// ('spdf'), "Eject" empties the drive ('ejct' to the view), and below a separator come
// the ten folders used last, one list for both menus, kept in "KivoBASIC_MRUFDD.arc".
// The view answers every change with 'udfr', which relabels the folder item and puts
// the folder at the top of the list. A drive menu's title is lit as its access lamp
// while the program uses a file on the drive ('salr', counted +1 and −1).

#include <QMenuBar>
#include <array>
#include <memory>
#include <string>

#include "foundation/MRUF.h"

#include "platform/Messenger.h"
#include "platform/SystemMessages.h"
#include "ui/guibase/GUIBase.h"
#include "ui/runwindow/RunView.h"
#include "ui/runwindow/ScreenZoom.h"

// What the Window menu sends to the application.
inline constexpr uint32_t kShowMainWindowMessage = platform::fourcc("smwn");
inline constexpr uint32_t kShowDebugWindowMessage = platform::fourcc("sdwn");
// The folder item of a drive menu: int32 "DrvFolderIdx".
inline constexpr uint32_t kSpecifyDrvFolderMessage = platform::fourcc("spdf");
// The drive-folder panel closed.
using platform::kPanelCancelMessage;
// The recent drive folders' settings file.
inline constexpr const char* kRecentDrvFoldersFile = "KivoBASIC_MRUFDD.arc";

class QFileDialog;
class TFDDLampStyle;
class TQuestionBar;
class TMusicRecordMenu;

// A drive menu's folder item's text: the folder's name shown as it stands ("&"
// included) with the letter C as its mnemonic where the format puts it (after the name
// in the default format, nothing with the empty one), then " ...".
std::string drive_folder_item_text(const std::string& format, const std::string& name);

class TRunWindow : public TBasicWindow {
public:
    // `frame`: the window's place ("RWFr"); `alerts` as for the run view.
    // `midi` as for the run view.
    explicit TRunWindow(platform::Rect frame, TAlertSink* alerts = nullptr,
                        std::unique_ptr<TRunMidiPorts> midi = nullptr);
    ~TRunWindow() override;

    TRunView* RunView() const { return mRunView; }
    QMenuBar* MenuBar() const { return mMenuBar; }
    // Where the Window menu's items go (the application); none until it is set.
    void SetApplicationTarget(const platform::Messenger& target)
    {
        mAppTarget = target;
        mRunView->SetApplicationTarget(target);
    }

    void MessageReceived(platform::Message* message) override;

    // Shows, above the screen, the questions and alerts that wait in `leader` (the
    // editor's bar): the run waits for them, and they are answered here the same way.
    void FollowQuestions(TQuestionBar* leader);
    TQuestionBar* Questions() const { return mQuestions; }

    void IAPChanged(platform::Message* notice) override;
    void LanguageChanged() override;
    // The application's quit: stores the frame in "RWFr" and closes the window.
    bool Quit();
    // The close box: with a program running, asks whether to stop it (Stop: the run is
    // killed and the window hides; Cancel: nothing changes); with none, hides.
    bool QuitRequested() override;

    void CreateMenu();
    void DestroyMenu();
    void SetLabelsCommon();

    // --- the zoom and full screen ---
    // Shows the screen at `choice` and keeps it as "RWZm". Outside full screen and
    // maximize, a factor makes the window as large as the screen at that factor, as far
    // as the window's screen has room; "Fit" leaves the window's size as it is.
    void SetZoomChoice(TZoomChoice choice);
    void ToggleFullScreen();
    bool IsFullScreen() const { return isFullScreen() || mTookScreenItself; }
    QMenu* ViewMenu() const { return mViewMenu; }
    // The window's size for the screen at `factor` (menu bar included).
    QSize ContentSizeFor(int factor) const;
    // The largest factor at which the whole window fits its screen's free area.
    int LargestFactorOnScreen() const;

    // --- the drive menus, the drive-folder panel and the lamps ---
    void GenerateMenuMRUF();
    void MItemSpecifyDrvFolderClicked(const platform::Message& message);
    void SetFilePanelLabel();
    void SetOpenPanelFolder();
    void Cancel();
    void UpdateMenuDrvFolderRqtd(const platform::Message& message);
    void SetFDDAccessLampRqtd(const platform::Message& message);
    bool SaveMRUF() const;
    QMenu* DriveMenu(int drive) const { return drive == 0 || drive == 1 ? mDriveMenus[drive] : nullptr; }
    const TMRUF& RecentDrvFolders() const { return mRecentFolders; }
    // The panel, once the first 'spdf' made it.
    QFileDialog* DrvFolderPanel() const { return mPanel; }
    // The Music menu: recording what the program plays to a MIDI file.
    TMusicRecordMenu& MusicMenu() const { return *mMusicMenu; }
    int LampCount(int drive) const { return drive == 0 || drive == 1 ? mLampCounts[drive] : 0; }
    bool LampLit(int drive) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddItem(QMenu* menu, const std::string& label, const platform::Message& message, bool toApplication);
    void InstallLampStyle();
    void SetUpRecentDrvFolders();
    void CreateDriveMenus(const std::string& format);
    void ShowLamp(int drive);
    void RememberPanelFolder();
    void CreateViewMenu(const std::string& format);
    // Marks the View menu's items, and lets the picture fill the view in full screen.
    void CheckViewItems();
    void LayOut();
    // Makes the window the size of `factor`, inside its screen's free area.
    void FitWindowTo(int factor);

    QMenuBar* mMenuBar;
    TQuestionBar* mQuestions = nullptr;
    int mQuestionsHeight = 0;  // what the window grew by for the shown bar
    TRunView* mRunView;
    platform::Messenger mAppTarget;
    QMenu* mViewMenu = nullptr;
    QRect mNormalFrame;              // the frame before full screen
    bool mTookScreenItself = false;  // full screen without a window manager
    std::array<QMenu*, 2> mDriveMenus{};
    std::array<int, 2> mLampCounts{};
    std::array<std::string, 2> mDriveNames;  // as the last 'udfr' named them; the labels of rebuilt menus
    std::array<bool, 2> mDriveNamed{};
    TMRUF mRecentFolders;
    TFDDLampStyle* mLampStyle;
    QFileDialog* mPanel = nullptr;
    int32_t mPanelDrive = 0;   // the drive the panel chooses for
    std::string mPanelFolder;  // the panel's last folder that existed, for "RWPF"
    std::unique_ptr<TMusicRecordMenu> mMusicMenu;
};
