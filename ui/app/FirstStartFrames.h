#pragma once
// Where the main window and the run window open when no frame of theirs was saved,
// and where a saved frame opens when the screen it lay on is gone.
//
// On a first start the main window opens near the top left corner of the screen's free
// area, showing 80 columns and half as tall as the free area (at least 25 lines where
// the screen has room for them). The run window, which every run brings forward, opens
// beside it at the largest whole zoom that fits there, so that it covers none of the
// list; on a screen without that room it opens at the right edge, covering as little
// of the list as it can, and a click on the list brings the editor forward. The debug
// window takes the first place that shows at least 20 source lines clear of both:
// below the run window, right of it, or below the editor; without one it keeps its
// old size, grown to 20 lines where the screen is tall enough, and is placed beside
// the run window later (DebugWindowPlace.h). No window runs past the screen's edge: a
// window too large for its place moves towards the top left corner and, as a last
// resort, shrinks (the run window never below 1x). No window is needed to decide it.

#include <vector>

#include "platform/Geometry.h"

// The editor's measures, taken from its font and the main window around it.
struct TEditorMetrics {
    float columnWidth = 8;   // one column of the editor's font
    float lineHeight = 16;   // one line of text
    float chromeWidth = 0;   // the main window's width beside the text (margins, scroll bar)
    float chromeHeight = 0;  // its height above and below the text (menu bar, status bar)
};

// The debug window's measures, taken from its source list's font and the parts
// around the list.
struct TDebugMetrics {
    float lineHeight = 16;   // one row of the source list
    float chromeHeight = 0;  // the window's height beside the rows (menu, lists, tool bar)
};

// How the windows open on a first start.
inline constexpr int kEditorColumns = 80;
inline constexpr int kEditorLeastLines = 25;
inline constexpr float kMainCornerLeft = 5;  // from the free area's corner; room for the title bar above
inline constexpr float kMainCornerTop = 24;
inline constexpr float kWindowStep = 20;     // from one window's corner to the next one's
inline constexpr float kScreenEdgeRoom = 5;  // kept free at the right and bottom edges
inline constexpr float kWindowGap = 10;      // between windows side by side
inline constexpr int kDebugLeastLines = 20;
inline constexpr float kDebugLeastWidth = 496;  // the debug window's width of old
inline constexpr float kDebugOldCornerLeft = 45;
inline constexpr float kDebugOldCornerTop = 64;

struct TFirstStartFrames {
    platform::Rect main;
    platform::Rect run;
    platform::Rect debug;
};

// The frames (content, without the window manager's title bar) on a screen whose free
// area is `screen`; `runBarHeight` is the run window's height above its screen.
TFirstStartFrames first_start_frames(const platform::Rect& screen, const TEditorMetrics& editor, float runBarHeight,
                                     const TDebugMetrics& debug = {});

// `frame` when its top edge lies on one of `screens` (free areas) far enough for the
// user to take the window by its title bar; otherwise the frame moved onto the first
// screen by as little as it takes, and shrunk where it is larger than that screen.
platform::Rect frame_on_screens(const platform::Rect& frame, const std::vector<platform::Rect>& screens);
