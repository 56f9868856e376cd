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
// both: below the run window, right of it, or below the editor; else the one of those
// that shows the most lines, at least 5. Without one it lies over the editor right of
// the start of its lines, from below the editor's menu bar (and the run window's, where
// it lies over that window) down to the status bar, as clear of the run window as it
// can be: no menu bar is covered, nor by its title bar. Whatever the screen, no window covers the
// editor's status bar (where Renumber and the restore say what they did) or the start
// of its lines (editor_in_sight). No window runs past the screen's edge: a window too
// large for its place moves towards the top left corner and, as a last resort, shrinks
// (the run window never below 1x). No window is needed to decide it.

#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "ui/app/DebugWindowPlace.h"

// The editor's measures, taken from its font and the main window around it.
struct TEditorMetrics {
    float columnWidth = 8;   // one column of the editor's font
    float lineHeight = 16;   // one line of text
    float chromeWidth = 0;   // the main window's width beside the text (margins, scroll bar)
    float chromeHeight = 0;  // its height above and below the text (menu bar, status bar)
    float topHeight = 0;     // the part of chromeHeight above the text (the menu bar)
    float bottomHeight = 0;  // the part below the text (the status bar)
    float textLeft = 0;      // from the window's left edge to the first column
    float menusWidth = 0;    // from the window's left edge to the end of its last menu's title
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
inline constexpr int kDebugFewestLines = 5;     // clear of the others, rather than over the editor
inline constexpr int kLineStartColumns = 15;    // a line number and the statement's first words
inline constexpr float kDebugLeastWidth = 496;  // the debug window's width of old

struct TFirstStartFrames {
    platform::Rect main;
    platform::Rect run;
    platform::Rect debug;
};

// The parts of the editor at `main` that stay in sight (editor_in_sight): the start
// of every line, kLineStartColumns columns from the menu bar down to the status bar,
// the status bar, and the menus' titles on the menu bar.
TEditorParts editor_parts(const platform::Rect& main, const TEditorMetrics& editor);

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

// How the debug window opens: from a frame the user left or one of a first start, and
// with the window manager's frame around each window where it is known (otherwise a
// title bar of kMainCornerTop above each, and nothing else).
struct TDebugOpening {
    TKeptFrame kept = TKeptFrame::Computed;
    std::optional<TFrameMargins> decoration;
};

// The frames the windows of instance `instance` open at, from their `stored` frames
// (the first instance's). Every instance's windows keep their sizes and step apart
// from the others' (instance_offset); each then comes onto the screens
// (frame_on_screens), and the debug window goes beside the run window, leaving part
// of the list in sight (debug_window_frame) and, given the editor's measures, the
// parts of the editor of editor_in_sight.
TFirstStartFrames opened_frames(const TFirstStartFrames& stored, int instance,
                                const std::vector<platform::Rect>& screens,
                                const std::optional<TEditorMetrics>& editor = std::nullopt,
                                const TDebugOpening& debug = {});

// The debug window's frame beside the run window of `frames`, on the screen its corner
// lies on (debug_window_frame).
platform::Rect debug_window_beside(const TFirstStartFrames& frames, const std::vector<platform::Rect>& screens,
                                   const std::optional<TEditorMetrics>& editor, const TDebugOpening& debug);

// How far right and down the windows of instance `instance` open from `stored`. Each
// further instance goes one kInstanceStep down and right; at the screen's edge the
// steps start again from the stored corner, so that every frame stays whole on the
// screen and no two of the first instances share a corner. An editor and a run window
// side by side move together, so that neither covers the other; a run window over the
// editor goes right no further than the screen's edge, and the editor then no further
// than keeps the run window (and its title bar) off the editor's menus.
platform::Point instance_offset(const TFirstStartFrames& stored, int instance,
                                const std::vector<platform::Rect>& screens,
                                const std::optional<TEditorMetrics>& editor = std::nullopt);
