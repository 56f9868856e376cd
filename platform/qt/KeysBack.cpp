/*
 * Keeps a short list of this application's windows in the order they last had the keyboard, fed by
 * Qt's focus-change signal and by explicit requests. When a window closes, the list is walked from
 * its end to activate the latest visible window still alive. Separately, on X only, it notes
 * another program's focused window and, at quit, hands the keyboard back to it through xcb when
 * nobody or one of this application's windows has it.
 */
#include "platform/qt/KeysBack.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Plenty for the windows of one application; the oldest are forgotten first.
constexpr size_t kRemembered = 16;

// The windows that had the keyboard, the most recent last.
std::vector<QPointer<QWindow>>& history()
{
    static std::vector<QPointer<QWindow>> windows;
    return windows;
}

// The X connection, or null off X (offscreen, Wayland).
xcb_connection_t* x_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb replies are malloc'd, so unique_ptr frees them with free rather than delete.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// A synchronous round trip to the server; a failed request yields XCB_NONE, which is_nobody counts
// as nobody.
xcb_window_t x_keyboard_window(xcb_connection_t* connection)
{
    const std::unique_ptr<xcb_get_input_focus_reply_t, TFreeReply> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
}

// No window at all: none, the pointer's, or the root window.
bool is_nobody(xcb_connection_t* connection, xcb_window_t window)
{
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == window) return true;
    return false;
}

bool is_own(xcb_window_t window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QWindow* own) { return own->winId() == static_cast<WId>(window); });
}

bool is_viewable(xcb_connection_t* connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_window_attributes_reply_t, TFreeReply> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The other program's window that had the keyboard when this one started.
xcb_window_t gOutsideWindow = XCB_NONE;

void give_keys_back_outside()
{
    xcb_connection_t* connection = x_connection();
    if (connection == nullptr || gOutsideWindow == XCB_NONE) return;
    const xcb_window_t now = x_keyboard_window(connection);
    if (!is_nobody(connection, now) && !is_own(now)) return;
    // A window unmapped or destroyed since it was noted gives no reply or is not viewable, so
    // focus is never set on it.
    if (!is_viewable(connection, gOutsideWindow)) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, gOutsideWindow, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void remember(QWindow* window)
{
    std::vector<QPointer<QWindow>>& windows = history();
    // Drops destroyed windows and any earlier entry of `window`, so each window appears once:
    // history A,B,C then remember(A) gives B,C,A.
    std::erase_if(windows, [window](const QPointer<QWindow>& held) { return !held || held == window; });
    if (!window) return;
    windows.push_back(window);
    // At 17 entries the oldest goes, keeping 16.
    if (windows.size() > kRemembered) windows.erase(windows.begin());
}

}  // namespace

void remember_keyboard_windows()
{
    static bool started = false;
    if (started || !qGuiApp) return;
    started = true;
    remember(QGuiApplication::focusWindow());
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* window) {
        // Null changes, when focus leaves the application, are skipped so the last window stays
        // last.
        if (window) remember(window);
    });
}

void remember_keyboard_asked_by(QWindow* window)
{
    remember_keyboard_windows();
    if (window) remember(window);
}

void remember_outside_keyboard_window()
{
    xcb_connection_t* connection = x_connection();
    if (connection == nullptr) return;
    const xcb_window_t now = x_keyboard_window(connection);
    if (is_nobody(connection, now) || is_own(now)) return;
    // Only the first note connects aboutToQuit; later calls just replace the window, so the
    // handler is never added twice.
    const bool first = gOutsideWindow == XCB_NONE;
    gOutsideWindow = now;
    if (first) QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, qGuiApp, [] { give_keys_back_outside(); });
}

void give_keys_back_from(QWindow* closing)
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus != closing) return;
    const std::vector<QPointer<QWindow>>& windows = history();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWindow* window = *it;
        // Skips destroyed, closing and hidden windows; the most recent remaining one is asked to
        // activate.
        if (!window || window == closing || !window->isVisible()) continue;
        window->requestActivate();
        return;
    }
}

}  // namespace platform
