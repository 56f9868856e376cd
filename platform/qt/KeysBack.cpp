#include "platform/qt/KeysBack.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <vector>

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

void remember(QWindow* window)
{
    std::vector<QPointer<QWindow>>& windows = history();
    std::erase_if(windows, [window](const QPointer<QWindow>& held) { return !held || held == window; });
    if (!window) return;
    windows.push_back(window);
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
        if (window) remember(window);
    });
}

void remember_keyboard_asked_by(QWindow* window)
{
    remember_keyboard_windows();
    if (window) remember(window);
}

void give_keys_back_from(QWindow* closing)
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus != closing) return;
    const std::vector<QPointer<QWindow>>& windows = history();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWindow* window = *it;
        if (!window || window == closing || !window->isVisible()) continue;
        window->requestActivate();
        return;
    }
}

}  // namespace platform
