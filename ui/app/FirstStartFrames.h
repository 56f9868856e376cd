#pragma once
// Where the main window and the run window open when no frame of theirs was saved,
// and where a saved frame opens when the screen it lay on is gone.
//
// On a first start the main window opens near the top left corner of the screen's free
// area, showing 80 columns and half as tall as the free area (at least 25 lines where
// the screen has room for them). The run window, which every run brings forward, opens
// beside it at the largest whole zoom that fits there (at most the zoom the user
// chose), so that it covers none of the list; the editor gives up a few of its columns,
// down to 72, where that lets a larger zoom fit (2x beside the editor on a 1920-pixel
// screen). On a screen without that room it opens at the right edge, covering as
// little of the list as it can, and a click on the list brings the editor forward.
// The debug window takes the first place that shows at least 20 source lines clear of
// both: below the run window, right of it, or below the editor; without one it goes
// below the upper half of the editor, which stays in sight, as tall as 20 lines or the
// room there, and is placed beside the run window later (DebugWindowPlace.h). No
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

// The debug window's measures, taken from its source list's font and the parts
// around the list.
struct TDebugMetrics {
    float lineHeight = 16;   // one row of the source list
    float chromeHeight = 0;  // the window's height beside the rows (menu, lists, tool bar)
};

// How the windows open on a first start.
inline constexpr int kEditorColumns = 80;
inline constexpr int kEditorLeastColumns = 72;  // given up for a larger zoom beside it
inline constexpr int kEditorLeastLines = 25;
inline constexpr float kMainCornerLeft = 5;  // from the free area's corner; room for the title bar above
inline constexpr float kMainCornerTop = 24;
inline constexpr float kWindowStep = 20;     // from one window's corner to the next one's
inline constexpr float kScreenEdgeRoom = 5;  // kept free at the right and bottom edges
inline constexpr float kWindowGap = 10;      // between windows side by side
inline constexpr int kDebugLeastLines = 20;
inline constexpr float kDebugLeastWidth = 496;  // the debug window's width of old

struct TFirstStartFrames {
    platform::Rect main;
    platform::Rect run;
    platform::Rect debug;
};

// The frames (content, without the window manager's title bar) on a screen whose free
// area is `screen`; `runBarHeight` is the run window's height above its screen, and
// `largestRunFactor` the largest zoom the run window may open at (the user's choice).
TFirstStartFrames first_start_frames(const platform::Rect& screen, const TEditorMetrics& editor, float runBarHeight,
                                     const TDebugMetrics& debug = {}, int largestRunFactor = 4);

// `frame` when it lies whole on `screens` (free areas), with room for its title bar
// above it; otherwise the frame moved onto the screen that holds most of it (the first
// screen when none does) by as little as it takes, and shrunk where it is larger than
// that screen.
platform::Rect frame_on_screens(const platform::Rect& frame, const std::vector<platform::Rect>& screens);

// The frames the windows of instance `instance` open at, from their `stored` frames
// (the first instance's): moved apart from the other instances' windows
// (instance_frame), each onto the screens (frame_on_screens), the editor no further
// than its run window could go where the two lay apart (so that neither covers the
// other), and the debug window placed beside the run window, leaving part of the list
// in sight (debug_window_frame).
TFirstStartFrames opened_frames(const TFirstStartFrames& stored, int instance,
                                const std::vector<platform::Rect>& screens);
