#pragma once
// The debug window: holds the debug view; closing it hides it; it keeps its frame
// in "DWFr" when the application quits, and in "DWMv" whether the user moved it
// there or the application placed it. Its Window menu, after the view's Debug menu,
// brings the main and run windows forward and quits the application (Ctrl+Q), so that
// the keyboard leaves it without a window manager's help.

#include <functional>
#include <utility>

#include "ui/guibase/GUIBase.h"

class QMenu;
class TDebugView;
class TRunView;

// What the Window menu sends to the application.
inline constexpr uint32_t kDebugShowMainWindowMessage = platform::fourcc("smwn");
inline constexpr uint32_t kDebugShowRunWindowMessage = platform::fourcc("srwn");

class TDebugWindow : public TBasicWindow {
public:
    explicit TDebugWindow(platform::Rect frame);
    ~TDebugWindow() override;

    void SetRunView(TRunView* runView);
    TDebugView* DebugView() const { return mDebugView; }
    // Where the Window menu's items go (the application); none until it is set.
    void SetApplicationTarget(const platform::Messenger& target) { mAppTarget = target; }
    QMenu* WindowMenu() const { return mWindowMenu; }

    // 'pdfc', relayed by the application from the preferences dialog, gives the view's
    // lists the debug font of gPrefs again.
    void MessageReceived(platform::Message* message) override;
    // The application posts '_ipc' to the window: the view's tool bar follows it.
    void IAPChanged(platform::Message* notice) override;
    void LanguageChanged() override;
    // The instance's number (session/InstancePlace.h), shown in the title.
    void SetInstance(int instance);
    // Gives the window the frame the application chose for it (not the user).
    void PlaceAt(platform::Rect frame);
    // Stores the frame as "DWFr", and "DWMv" when it is not where PlaceAt (or the
    // constructor) last put it, then closes for the application.
    bool Quit();
    // `place` runs once, as the window first shows and before it is mapped: by then
    // the other windows are framed by the window manager, whose frame it may measure.
    void PlaceAtFirstShow(std::function<void()> place) { mFirstShowPlace = std::move(place); }

protected:
    // The view fills the window at every size, also one given while the window is
    // hidden (whose resize comes with no old size to follow from).
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetWinTitle();
    void CreateWindowMenu();
    void SetWindowMenuLabels();

    TDebugView* mDebugView;
    QMenu* mWindowMenu = nullptr;
    platform::Messenger mAppTarget;
    int mInstance = 1;
    platform::Rect mPlacedFrame;  // where the application last put the window
    std::function<void()> mFirstShowPlace;
};
