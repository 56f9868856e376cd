#include "ui/guibase/MenuBarKeys.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

// The first widget of `window`'s focus chain that takes the keys, as the window's
// activation chooses it.
QWidget* first_key_taker(QWidget* window)
{
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain())
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
            widget->isEnabled())
            return widget;
    return nullptr;
}

// Looks again once the event that gave the bar the focus is done: the bar takes it
// also while it opens a menu from the keyboard, and keeps it then.
class MenuBarFocusWatch : public QObject {
public:
    explicit MenuBarFocusWatch(QMenuBar* bar) : QObject(bar), mBar(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mBar && event->type() == QEvent::FocusIn) {
            QPointer<QMenuBar> bar(mBar);
            QTimer::singleShot(0, this, [bar] {
                if (!bar || QApplication::activePopupWidget() != nullptr) return;
                take_keys_from_menu_bar(bar->window());
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenuBar* mBar;
};

}  // namespace

void take_keys_from_menu_bar(QWidget* window)
{
    if (!window) return;
    QWidget* focus = window->focusWidget();
    if (!qobject_cast<QMenuBar*>(focus)) return;
    focus->clearFocus();
    if (!window->isActiveWindow()) return;
    if (QWidget* taker = first_key_taker(window)) taker->setFocus(Qt::OtherFocusReason);
}

void give_keys_back_when_menus_close(QMenuBar* bar)
{
    if (bar) new MenuBarFocusWatch(bar);
}
