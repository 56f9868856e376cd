/*
 * An application-wide event filter raises the top-level widget of every mouse press, except
 * popups, tool tips, splash screens, hidden windows and windows with frame margins. It always
 * returns false, so the press still reaches its widget. Framed and Raise are virtual, so a
 * subclass can replace the frame test and the raise.
 */
#include "platform/qt/RaiseOnClick.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

bool RaiseOnClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // Menus, tool tips and the like come and go on their own.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    if (window->isVisible() && !Framed(window)) Raise(window);
    return false;
}

bool RaiseOnClick::Framed(const QWidget* window) const
{
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && !handle->frameMargins().isNull();
}

void RaiseOnClick::Raise(QWidget* window)
{
    window->raise();
}

void raise_windows_on_click()
{
    static RaiseOnClick* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new RaiseOnClick(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace platform
