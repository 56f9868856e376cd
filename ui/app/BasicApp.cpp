#include "ui/app/BasicApp.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <vector>

#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "foundation/IAPItemAccKeyFormat.h"
#include "foundation/IAPItemFlatToolBar.h"
#include "platform/Locale.h"
#include "platform/qt/RaiseOnClick.h"
#include "session/InstancePlace.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/AppMessages.h"
#include "ui/app/DebugWindowMetrics.h"
#include "ui/app/DebugWindowPlace.h"
#include "ui/app/EditorMetrics.h"
#include "ui/app/FirstStartFrames.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/appdialogs/AppDialogs.h"
#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/guibase/GeometryQt.h"
#include "ui/prefsdialog/PrefsWindow.h"
#include "ui/runwindow/RunWindow.h"

void place_window(TBasicWindow* window, const platform::Rect& frame)
{
    // Rounded as to_qrect rounds: a settings file may hold numbers no int can take.
    const QRect wanted(to_qrect(frame).topLeft(), window->size());
    std::vector<platform::Rect> screens;
    // The primary screen first: a frame off every screen comes back there.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(from_qrect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens.push_back(from_qrect(screen->availableGeometry()));
    window->setGeometry(to_qrect(frame_on_screens(from_qrect(wanted), screens)));
}

void size_windows_for_first_start(TKivoBasicWindow* main, TRunWindow* run, TDebugWindow* debug)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const float runBar = static_cast<float>(run->ContentSizeFor(1).height() - kZoomScreenHeight);
    const TFirstStartFrames frames = first_start_frames(from_qrect(screen->availableGeometry()), editor_metrics(*main),
                                                        runBar, debug_window_metrics(*debug));
    if (!gExitStates.MainWindowFrameSaved) {
        gExitStates.MainWindowFrame = frames.main;
        main->setGeometry(to_qrect(frames.main));
    }
    if (!gExitStates.RunWindowFrameSaved) {
        gExitStates.RunWindowFrame = frames.run;
        run->setGeometry(to_qrect(frames.run));
    }
    if (!gExitStates.DebugWindowFrameSaved) {
        gExitStates.DebugWindowFrame = frames.debug;
        debug->setGeometry(to_qrect(frames.debug));
    }
}

void place_debug_window(TBasicWindow* window, const platform::Rect& runFrame)
{
    const QRect frame = window->geometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The title bar and borders a window manager adds must fit on the screen too.
    const QRect decorated = window->frameGeometry();
    const QRect room =
        screen->availableGeometry().adjusted(frame.left() - decorated.left(), frame.top() - decorated.top(),
                                             frame.right() - decorated.right(), frame.bottom() - decorated.bottom());
    window->setGeometry(to_qrect(debug_window_frame(from_qrect(frame), runFrame, from_qrect(room))));
}

namespace {

// Registers the shared preferences this application uses, once for the process.
void register_shared_prefs()
{
    gIAPs.SetAppSignatureRef(gAppSignature);
    std::string format;
    if (gIAPs.GetString("AccKeyFormat2", &format) != 0) gIAPs.AddItem(new TIAPItemAccKeyFormat);
    bool flat = false;
    if (gIAPs.GetBool("FlatToolBar", &flat) != 0) gIAPs.AddItem(new TIAPItemFlatToolBar);
}

}  // namespace

TBasicApp::TBasicApp()
    : platform::Looper(kSettingsFolder), mPump(this), mStartHold(std::make_unique<platform::LooperPump::Hold>())
{
    if (gPrefs.ShowSplash.load()) {
        mSplashWin = std::make_unique<TSplashWindow>(platform::Rect{0, 0, 1, 1});
        mSplashWin->IntelligentCentering();
        mSplashWin->Show();
    }
    register_shared_prefs();
    SetSplashStr(platform::get_string("Creating windows") + FUC_ELLIPSIS);
    mDialogs = MakeDialogs();
    mDialogs->InstallBasicListMime(gExitStates.Version);

    mMainWin = std::make_unique<TKivoBasicWindow>(gExitStates.MainWindowFrame, this);
    mRunWin = std::make_unique<TRunWindow>(gExitStates.RunWindowFrame);
    mRunWin->SetApplicationTarget(platform::Messenger(this));
    mMainWin->SetRunView(mRunWin->RunView());
    mDebugWindow = std::make_unique<TDebugWindow>(gExitStates.DebugWindowFrame);
    mDebugWin = mDebugWindow.get();
    mDebugWindow->SetRunView(mRunWin->RunView());
    mRunWin->RunView()->Session().SetDebugSink(mDebugWindow->DebugView());
    mMainWin->SetDebugView(mDebugWindow->DebugView());
    // Another instance running beside this one: the windows open apart from its
    // windows and their titles tell them apart.
    mMainWin->BasicView()->ClaimBackupSlot();
    mInstance = mMainWin->BasicView()->InstanceNumber();
    mRunWin->RunView()->SetInstance(mInstance);
    mDebugWindow->SetInstance(mInstance);

    SetSplashStr(platform::get_string("Adjusting sub windows") + FUC_ELLIPSIS);
    size_windows_for_first_start(mMainWin.get(), mRunWin.get(), mDebugWindow.get());
    place_window(mMainWin.get(), instance_frame(gExitStates.MainWindowFrame, mInstance));
    // The run window starts hidden at its place; Window > Run Window or a run shows it.
    place_window(mRunWin.get(), instance_frame(gExitStates.RunWindowFrame, mInstance));
    const platform::Rect debugFrame = instance_frame(gExitStates.DebugWindowFrame, mInstance);
    mDebugWin->MoveTo(platform::Point{debugFrame.left, debugFrame.top});
    place_debug_window(mDebugWin, mRunWin->Frame());
    platform::raise_windows_on_click();
    mMainWin->Show();

    mInbox = std::make_unique<TIAPInbox>(platform::Messenger(this));
    mInbox->Resume();
    QTimer::singleShot(0, mMainWin.get(), [this] { ReadyToRun(); });
}

TBasicApp::~TBasicApp()
{
    if (mInbox) {
        mInbox->Terminate();
        mInbox->PreventBlocking();
        mInbox->Wait(nullptr);
    }
    mSplashWin.reset();
    mStartHold.reset();
    mPrefsWin.reset();
    mDialogs.reset();
    // The run window ends its machine before the editor, the target of its run
    // requests, goes.
    mRunWin.reset();
    mMainWin.reset();
    // Last: the machines and the editor report to the debug view until they go.
    mDebugWin = nullptr;
    mDebugWindow.reset();
    Looper::Quit();
}

void TBasicApp::ReadyToRun()
{
    mSplashWin.reset();
    if (mMainWin) mMainWin->Appear();
    // The windows' messages waiting since the start go now, the restore offer first.
    mStartHold.reset();
}

void TBasicApp::SetSplashStr(const std::string& text)
{
    if (!mSplashWin) return;
    platform::Message message(kSplashStatusMessage);
    message.AddString("StatStr", text);
    // Handed over at once: the windows' messages are held until ReadyToRun, the
    // splash's too. The event loop does not run yet while the windows are built: the
    // splash draws the text now, and no window handles a message meanwhile.
    mSplashWin->MessageReceived(&message);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TBasicApp::QuitRequested()
{
    return mMainWin == nullptr || mMainWin->QuitRequested();
}

void TBasicApp::Quit()
{
    if (mQuitting) return;
    mQuitting = true;
    gAppPrivacy.Quitting = true;
    if (mDialogs) mDialogs->CloseAbout();
    // The machine ends first, so that nothing it asks for arrives while the windows go.
    if (mMainWin) mMainWin->BasicView()->HandOff().QuitBasic();
    if (mPrefsWin) mPrefsWin->Hide();
    if (mDebugWin) mDebugWin->Hide();
    if (mRunWin) mRunWin->Hide();
    if (mMainWin) mMainWin->Hide();
    if (mPrefsWin) mPrefsWin->QuitForApplication();
    if (mDebugWindow) mDebugWindow->Quit();
    if (mRunWin) mRunWin->Quit();
    if (mMainWin) mMainWin->Quit();
    // Stored as the first instance's frames, where a lone instance opens next time.
    gExitStates.MainWindowFrame = stored_frame(gExitStates.MainWindowFrame, mInstance);
    gExitStates.RunWindowFrame = stored_frame(gExitStates.RunWindowFrame, mInstance);
    gExitStates.DebugWindowFrame = stored_frame(gExitStates.DebugWindowFrame, mInstance);
    QCoreApplication::quit();
}
