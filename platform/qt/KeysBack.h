#pragma once
// Gives the keyboard back when a window that has it goes away.
//
// A window manager hands the keyboard to another window when the focused one is
// hidden; without one the X server gives it to the root window, and every key typed
// next is lost. The application's windows are remembered in the order they last had
// the keyboard, so that a dialog or an alert that closes can hand it to the window
// that had it before.

class QWindow;

namespace platform {

// Starts remembering (once; the window that has the keyboard now comes first). Call
// on the GUI thread before a window is shown that may later give the keyboard back.
void remember_keyboard_windows();

// `window` has just asked for the keyboard: it counts as the window that had it last,
// though a window shown at once after it (an alert at start) took the keyboard before
// the X server gave it. Starts remembering. Call on the GUI thread.
void remember_keyboard_asked_by(QWindow* window);

// `closing` is going away: when it had the keyboard, or nobody has it, the visible
// window that had it most recently before gets it. Call on the GUI thread.
void give_keys_back_from(QWindow* closing);

// Notes the window of another program that has the keyboard now, before this one
// shows a window (an instance started from another), and gives the keyboard back to
// it when the application quits with the keyboard on one of its own windows or on
// nobody: without a window manager the X server would give it to the root window.
// Only on X; call on the GUI thread.
void remember_outside_keyboard_window();

}  // namespace platform
