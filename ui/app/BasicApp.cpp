#include "ui/app/BasicApp.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <vector>

#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "foundation/IAPItemAccKeyFormat.h"
#include "foundation/IAPItemFlatToolBar.h"
#include "platform/Locale.h"
#include "platform/qt/KeysBack.h"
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

std::vector<platform::Rect> screen_areas()
{
    std::vector<platform::Rect> screens;
    // The primary screen first: a frame off every screen comes back there.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(from_qrect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens.push_back(from_qrect(screen->availableGeometry()));
    return screens;
}

void size_windows_for_first_start(TKivoBasicWindow* main, TRunWindow* run, TDebugWindow* debug)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const float runBar = static_cast<float>(run->ContentSizeFor(1).height() - kZoomScreenHeight);
    // A chosen factor is the largest the window opens at; "Fit" takes what fits.
    const TZoomChoice zoom = zoom_choice_of(gExitStates.RunWindowZoom.load());
    const int largest = zoom == TZoomChoice::Fit ? kLargestZoomFactor : static_cast<int>(zoom);
    const TFirstStartFrames frames = first_start_frames(from_qrect(screen->availableGeometry()), editor_metrics(*main),
                                                        runBar, debug_window_metrics(*debug), largest);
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
        debug->PlaceAt(frames.debug);
    }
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

TBasicApp::TBasicApp(std::unique_ptr<TBackupSlot> slot)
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
    mDebugWindow->SetApplicationTarget(platform::Messenger(this));
    mRunWin->RunView()->Session().SetDebugSink(mDebugWindow->DebugView());
    mMainWin->SetDebugView(mDebugWindow->DebugView());
    // Another instance running beside this one: the windows open apart from its
    // windows and their titles tell them apart.
    mMainWin->BasicView()->ClaimBackupSlot(std::move(slot));
    mInstance = mMainWin->BasicView()->InstanceNumber();
    mRunWin->RunView()->SetInstance(mInstance);
    mDebugWindow->SetInstance(mInstance);

    SetSplashStr(platform::get_string("Adjusting sub windows") + FUC_ELLIPSIS);
    size_windows_for_first_start(mMainWin.get(), mRunWin.get(), mDebugWindow.get());
    // The windows keep the sizes they were made at, at the stored corners. The run
    // window starts hidden at its place; Window > Run Window or a run shows it.
    const auto at = [](const platform::Rect& corner, const TBasicWindow* window) {
        return platform::Rect{corner.left, corner.top, corner.left + static_cast<float>(window->width()) - 1,
                              corner.top + static_cast<float>(window->height()) - 1};
    };
    const TFirstStartFrames stored{at(gExitStates.MainWindowFrame, mMainWin.get()),
                                   at(gExitStates.RunWindowFrame, mRunWin.get()),
                                   at(gExitStates.DebugWindowFrame, mDebugWin)};
    // A debug window the user moved stays where it was left, unless the run window would
    // cover it; one the user never moved opens as on a first start, leaving the editor's
    // status bar and line starts in sight, and so does one that must move.
    const TKeptFrame debugKept = gExitStates.DebugWindowFrameSaved && gExitStates.DebugWindowMoved
                                     ? TKeptFrame::LeftByUser
                                     : TKeptFrame::Computed;
    const TFirstStartFrames opened =
        opened_frames(stored, mInstance, screen_areas(), editor_metrics(*mMainWin), TDebugOpening{debugKept, {}});
    mMainWin->setGeometry(to_qrect(opened.main));
    mRunWin->setGeometry(to_qrect(opened.run));
    mDebugWindow->PlaceAt(opened.debug);
    // What the windows were moved by from the stored frames, taken back when they are
    // stored again, so that the next lone start opens where this one would have.
    if (mInstance > 1) {
        const auto shift = [](const platform::Rect& to, const platform::Rect& from) {
            return platform::Rect{to.left - from.left, to.top - from.top, to.right - from.right,
                                  to.bottom - from.bottom};
        };
        mOpenedShift = {shift(opened.main, stored.main), shift(opened.run, stored.run),
                        shift(opened.debug, stored.debug)};
    }
    mDebugWindow->PlaceAtFirstShow([this, debugKept] { PlaceDebugWindowInFrames(debugKept); });
    platform::raise_windows_on_click();
    // Where the keyboard goes back to when this instance ends, started from another.
    platform::remember_outside_keyboard_window();
    mMainWin->Show();

    mInbox = std::make_unique<TIAPInbox>(platform::Messenger(this));
    mInbox->Resume();
    QTimer::singleShot(0, mMainWin.get(), [this] { ReadyToRun(); });
}

void TBasicApp::PlaceDebugWindowInFrames(TKeptFrame kept)
{
    // The window manager's frame, as it framed the main window; none known without one.
    std::optional<TFrameMargins> decoration;
    const QRect outer = mMainWin->frameGeometry();
    const QRect client = mMainWin->geometry();
    if (mMainWin->isVisible() && outer != client)
        decoration = TFrameMargins{
            static_cast<float>(client.left() - outer.left()), static_cast<float>(client.top() - outer.top()),
            static_cast<float>(outer.right() - client.right()), static_cast<float>(outer.bottom() - client.bottom())};
    const platform::Rect before = mDebugWin->Frame();
    const TFirstStartFrames now{mMainWin->Frame(), mRunWin->Frame(), before};
    const platform::Rect placed =
        debug_window_beside(now, screen_areas(), editor_metrics(*mMainWin), TDebugOpening{kept, decoration});
    if (placed == before) return;
    mDebugWindow->PlaceAt(placed);
    platform::Rect& shift = mOpenedShift[2];
    if (mInstance > 1)
        shift = platform::Rect{shift.left + placed.left - before.left, shift.top + placed.top - before.top,
                               shift.right + placed.right - before.right, shift.bottom + placed.bottom - before.bottom};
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

void TBasicApp::QuitUnattended()
{
    if (mQuitting) return;
    if (mMainWin) mMainWin->BasicView()->KeepEditsForNextStart();
    // A question waiting in a modal loop returns unanswered as the loops end.
    Quit();
}

void TBasicApp::EndWithoutDisplay()
{
    if (mQuitting || !mMainWin) return;
    mQuitting = true;
    mMainWin->BasicView()->KeepEditsForNextStart();
    mMainWin->BasicView()->HandOff().QuitBasic();
    // The process ends without its destructors: the slot goes here, with no lock file left.
    mMainWin->BasicView()->LetGoOfBackupSlot();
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
    const auto back = [](platform::Rect& frame, const platform::Rect& by) {
        frame =
            platform::Rect{frame.left - by.left, frame.top - by.top, frame.right - by.right, frame.bottom - by.bottom};
    };
    back(gExitStates.MainWindowFrame, mOpenedShift[0]);
    back(gExitStates.RunWindowFrame, mOpenedShift[1]);
    back(gExitStates.DebugWindowFrame, mOpenedShift[2]);
    // Qt's quit closes every window still shown first and gives up when one refuses, as
    // the help window and the dialogs do (they hide): nothing may stay shown.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->hide();
    QCoreApplication::quit();
}
