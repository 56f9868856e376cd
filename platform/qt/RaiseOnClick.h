#pragma once
// Brings a window forward when it is clicked, where no window manager does.
//
// A window manager raises the window the user clicks; without one the X server
// leaves the stacking as it is, and a click on the part of a window that shows
// beside another gives it the keyboard but leaves it covered. A window that a
// window manager frames (its title bar and borders) is left to the window manager.

#include <QObject>

class QWidget;

namespace platform {

class RaiseOnClick : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Whether a window manager frames `window`.
    virtual bool Framed(const QWidget* window) const;
    virtual void Raise(QWidget* window);
};

// Starts raising clicked windows (once, for the whole application; GUI thread).
void raise_windows_on_click();

}  // namespace platform
