#pragma once
// Where the windows that the application opens on demand go: made with the main
// window's frame moved 20 pixels down, then moved to the main window's left edge,
// 20 pixels below its top, and kept at least 5 pixels inside the main screen; a
// dialog shown again goes there again, over the main window wherever it went.

#include "platform/Geometry.h"

class TBasicWindow;

platform::Rect dialog_frame_below(const platform::Rect& mainFrame);

// Moves a dialog just made to its place below the main window.
void place_dialog(TBasicWindow* dialog, const platform::Rect& mainFrame);

// Where a dialog `width` wide goes that must leave the list's line numbers in sight,
// which end at `numbersRight` on the screen: at the main window's right edge, 20 pixels
// below its top, when that is clear of them; else beside the main window on its right.
platform::Point dialog_place_clear_of(const platform::Rect& mainFrame, float width, float numbersRight);
void place_dialog_clear_of(TBasicWindow* dialog, const platform::Rect& mainFrame, float numbersRight);
