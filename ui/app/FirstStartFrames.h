#pragma once
// Where the main window and the run window open when no frame of theirs was saved,
// and where a saved frame opens when the screen it lay on is gone.
//
// On a first start the windows keep the old arrangement, the main window near the top
// left corner of the screen's free area and the run window a step right of and below
// it, but take sizes that suit the screen: the editor shows 80 columns and is half as
// tall as the screen's free area (at least 25 lines where the screen has room for
// them), and the run window shows its screen at the largest whole zoom that fits. No
// window runs past the screen's edge: a window too large for its place moves towards
// the top left corner and, as a last resort, shrinks (the run window never below 1x).
// No window is needed to decide it.

#include <vector>

#include "platform/Geometry.h"

// The editor's measures, taken from its font and the main window around it.
struct TEditorMetrics {
    float columnWidth = 8;   // one column of the editor's font
    float lineHeight = 16;   // one line of text
    float chromeWidth = 0;   // the main window's width beside the text (margins, scroll bar)
    float chromeHeight = 0;  // its height above and below the text (menu bar, status bar)
};

// How the windows open on a first start.
inline constexpr int kEditorColumns = 80;
inline constexpr int kEditorLeastLines = 25;
inline constexpr float kMainCornerLeft = 5;  // from the free area's corner; room for the title bar above
inline constexpr float kMainCornerTop = 24;
inline constexpr float kWindowStep = 20;     // from one window's corner to the next one's
inline constexpr float kScreenEdgeRoom = 5;  // kept free at the right and bottom edges

struct TFirstStartFrames {
    platform::Rect main;
    platform::Rect run;
};

// The frames (content, without the window manager's title bar) on a screen whose free
// area is `screen`; `runBarHeight` is the run window's height above its screen.
TFirstStartFrames first_start_frames(const platform::Rect& screen, const TEditorMetrics& editor, float runBarHeight);

// `frame` when its top edge lies on one of `screens` (free areas) far enough for the
// user to take the window by its title bar; otherwise the frame moved onto the first
// screen by as little as it takes, and shrunk where it is larger than that screen.
platform::Rect frame_on_screens(const platform::Rect& frame, const std::vector<platform::Rect>& screens);
