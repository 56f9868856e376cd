#pragma once
// Where the debug window opens. Every Continue and every run the user starts brings
// the run window forward, so whatever part of the debug window lies under the run
// window is hidden then: its tool bar (Run, Pause, the steps, Kill) near the top, or
// its variable values on the right. A frame kept from an earlier session, or the
// default one on a screen narrower than it was made for, may lie so.
//
// The frame first shrinks to the screen's available area where it is larger, and
// moves inside it. When it then overlaps the run window it goes beside the run
// window: to its right at its height, else below it at its left edge, else to its
// left, else above it, each kept inside the screen; the first that does not overlap
// the run window is taken. When every place does, it goes below the run window made
// shorter, to the room there, where that room holds at least half of its height; else
// to the place that overlaps the run window least.
// Given the main window's frame, a place that would hide the whole list with the run
// window is passed over (list_shows), and so is one that covers the editor's menus, its
// status bar or the start of its lines, given those (editor_in_sight); the kept frame
// stays when every other place would. A frame the user left clear of the run window
// stays where it was left, though it lies over the editor; one that must move may go
// over the editor's text and status bar, never over its menus.
//
// The frames are the windows' client areas, as Qt sets and reports them; the window
// manager's frame around them (its title bar above, its borders) counts in every test:
// that frame lies whole on the screen and clear of the run window's. No window is
// needed to decide it.

#include <initializer_list>
#include <optional>

#include "platform/Geometry.h"

// The room between the run window and the debug window beside it.
inline constexpr float kDebugWindowGap = 10;

// A part of the list that counts as showing: 15 columns of 8 pixels by 5 lines of 17.
inline constexpr float kListShowsWidth = 120;
inline constexpr float kListShowsHeight = 85;
// The title bar above a frame, which hides what lies under it too.
inline constexpr float kTitleBarRoom = 24;

// True when some rectangle of kListShowsWidth x kListShowsHeight within `main` lies
// clear of every frame of `over` and of their title bars.
bool list_shows(const platform::Rect& main, std::initializer_list<platform::Rect> over);

// The parts of the editor that no other window may cover: the start of every line,
// the status bar and the menus (editor_parts, FirstStartFrames.h).
struct TEditorParts {
    platform::Rect lineStarts;
    platform::Rect statusBar;
    platform::Rect menus;  // empty (right < left) when the menus' width is not known
};

// True when no frame of `over`, nor its title bar above it, covers a part of `parts`;
// an empty part (right < left) counts as out of the way.
bool editor_in_sight(const TEditorParts& parts, std::initializer_list<platform::Rect> over);

// The room a window manager's frame takes around a window's client area.
struct TFrameMargins {
    float left = 0;
    float top = 0;  // the title bar
    float right = 0;
    float bottom = 0;
};

// Where the kept frame came from.
enum class TKeptFrame {
    Computed,    // a first start's place: it stays only with the editor's parts in sight
    LeftByUser,  // it stays wherever the run window does not cover it
};

// The debug window's frame for its kept `frame`, with the run window at `runFrame`,
// on a screen whose available area is `screen`, each window framed by `decoration`.
platform::Rect debug_window_frame(const platform::Rect& frame, const platform::Rect& runFrame,
                                  const platform::Rect& screen,
                                  const std::optional<platform::Rect>& mainFrame = std::nullopt,
                                  const std::optional<TEditorParts>& editorParts = std::nullopt,
                                  const TFrameMargins& decoration = {}, TKeptFrame kept = TKeptFrame::Computed);
