#pragma once
// Keeps a window's menu bar from holding the keys once its menus are closed. Qt's menu
// bar takes the keyboard focus when a menu of it is closed with Escape, or opened from
// the keyboard, and keeps it until a second Escape or a click: every later letter is
// taken as a title's letter and every arrow as a move along the titles, so the list or
// the running program gets no key, and nothing on the screen says why.

class QMenuBar;
class QWidget;

// If the menu bar holds the focus of `window`, it lets go of it; in the active window
// the first widget that takes the keys (the list, the run screen) gets them, in another
// window the activation of that window gives them the same way.
void take_keys_from_menu_bar(QWidget* window);

// Whenever `bar` takes the focus while none of its menus is open (the one Escape that
// closed its menu), its window gets the keys back through take_keys_from_menu_bar.
void give_keys_back_when_menus_close(QMenuBar* bar);
