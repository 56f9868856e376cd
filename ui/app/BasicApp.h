#pragma once
// The application object: it builds the long-lived windows at start-up (the splash,
// the main window with the editor, the run window), receives what is addressed to the
// application as a whole and either handles it or relays it to the window concerned,
// and puts the windows down in order when the application quits.
//
// It is a looper of its own on the GUI thread, like every window. The menu commands
// it handles and the codes it relays are tables, one row a code
// (BasicAppCommands.cpp); a command whose row has no handler yet is disabled in the
// menus.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IAPPortManager.h"
#include "platform/Geometry.h"
#include "platform/Looper.h"
#include "platform/qt/LooperPump.h"
#include "session/AutoBackup.h"
#include "ui/app/CommandTable.h"
#include "ui/app/DebugWindowPlace.h"

class TAppMessageSink;
class TAppDialogs;
class TBasicWindow;
class TDebugWindow;
class TKivoBasicWindow;
class TPrefsWindow;
class TRunWindow;
class TSplashWindow;

class TBasicApp : public platform::Looper, public TCommandReceiver {
public:
    // The start-up sequence; the windows are built but the event loop is not run.
    // `slot`: this instance's backup slot when it was claimed before (claim_instance_slot);
    // otherwise the first free one is claimed here.
    explicit TBasicApp(std::unique_ptr<TBackupSlot> slot = nullptr);
    ~TBasicApp() override;

    TBasicApp(const TBasicApp&) = delete;
    TBasicApp& operator=(const TBasicApp&) = delete;

    // Closes the splash and brings the main window up; runs once the event loop runs.
    void ReadyToRun();
    void MessageReceived(platform::Message* message) override;
    bool HandlesCommand(uint32_t what) const override;
    // The main window's answer, asked outside any of its messages.
    bool QuitRequested();
    // Sets the quitting flag, ends the run, hides and closes the windows in order
    // (each stores its frame) and ends the event loop.
    void Quit();
    // A stop signal's quit (a logout, a `kill`, a closed terminal): nobody may be there
    // to answer a question, so none is asked. The run ends as Quit ends it, and the
    // editor's unsaved edits stay in the backup that the next start offers back.
    void QuitUnattended();
    // The X server went and Qt is ending the process before the event loop could quit:
    // keeps the edits in the backup and ends the machine, its files written out,
    // touching no window. Does nothing once a quit has begun, which has done both.
    void EndWithoutDisplay();
    bool IsQuitting() const { return mQuitting; }
    // This instance's number among those running (session/InstancePlace.h).
    int Instance() const { return mInstance; }

    // Shows `text` in the splash's status bar while the splash exists.
    void SetSplashStr(const std::string& text);

    TKivoBasicWindow* MainWindow() const { return mMainWin.get(); }
    TRunWindow* RunWindow() const { return mRunWin.get(); }
    TBasicWindow* DebugWindow() const { return mDebugWin; }
    TSplashWindow* SplashWindow() const { return mSplashWin.get(); }
    TAppDialogs* Dialogs() const { return mDialogs.get(); }

    // --- commands (one row each in BasicAppCommands.cpp) ---
    void QuitRqtd(platform::Message* message);
    void ShowMainWindow(platform::Message* message);
    void ShowRunWindow(platform::Message* message);
    void ShowDebugWindow(platform::Message* message);
    // The run window's Ctrl+R once its program has ended: the editor's Run.
    void RunListAgain(platform::Message* message);
    void IAPChanged(platform::Message* notice);
    // Tool > Preferences...: the dialog, made on first use 20 pixels below the main
    // window's corner.
    void MItemPrefsClicked(platform::Message* message);
    // 'prcd': the dialog's OK.
    void PrefsDetermined(platform::Message* message);
    TPrefsWindow* PrefsWindow() const { return mPrefsWin.get(); }
    // The dialogs' and pages' commands (BasicAppDialogs.cpp).
    void MItemGoToLineClicked(platform::Message* message);
    void MItemRunLineClicked(platform::Message* message);
    void MItemRenumberClicked(platform::Message* message);
    void MItemRegisterMimeClicked(platform::Message* message);
    void MItemTAVRENCommonPrefsClicked(platform::Message* message);
    void MItemHelpClicked(platform::Message* message);
    void MItemUserGuideClicked(platform::Message* message);
    void AboutRequested(platform::Message* message);
    void LanguageChanged(platform::Message* message);

private:
    // Relays a copy of `message` to the window its code is meant for; a window not
    // made yet gets nothing.
    bool Relay(const platform::Message& message);
    // The dialogs' commands, placed below the main window and sending to its editor.
    std::unique_ptr<TAppDialogs> MakeDialogs();
    // As the debug window first shows: clear of the run window where it is now, with the
    // window manager's frame around each window counted, and whole on the screen.
    void PlaceDebugWindowInFrames(TKeptFrame kept);

    platform::LooperPump mPump;
    // No window handles a message until ReadyToRun has closed the splash: the first,
    // the restore offer, asks a question that the splash would hide.
    std::unique_ptr<platform::LooperPump::Hold> mStartHold;
    std::unique_ptr<TSplashWindow> mSplashWin;
    std::unique_ptr<TKivoBasicWindow> mMainWin;
    std::unique_ptr<TRunWindow> mRunWin;
    // The debugger's window and the dialogs come with their commands.
    TBasicWindow* mDebugWin = nullptr;
    std::unique_ptr<TAppMessageSink> mPrefsSink;
    std::unique_ptr<TPrefsWindow> mPrefsWin;
    std::unique_ptr<TAppDialogs> mDialogs;
    std::unique_ptr<TDebugWindow> mDebugWindow;
    std::unique_ptr<TIAPInbox> mInbox;
    bool mQuitting = false;
    int mInstance = 1;
    // What the main, the run and the debug window's edges were moved by when they
    // opened, from their stored frames (another instance's windows: theirs are apart).
    // A lone instance's are nothing (an empty Rect's right and bottom are -1, not 0).
    static constexpr platform::Rect kNoShift{0, 0, 0, 0};
    std::array<platform::Rect, 3> mOpenedShift{kNoShift, kNoShift, kNoShift};
};

// The free areas of the screens, the primary screen's first.
std::vector<platform::Rect> screen_areas();
// Gives the main, the run and the debug window whose frames were not saved the
// first-start frames for the primary screen (first_start_frames).
void size_windows_for_first_start(TKivoBasicWindow* main, TRunWindow* run, TDebugWindow* debug);
