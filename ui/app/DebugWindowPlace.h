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
// the run window is taken, or, when every place does, the one that overlaps it least.
// Given the main window's frame, a place that would hide the whole list with the run
// window is passed over (list_shows), and so is one that covers the editor's status
// bar or the start of its lines, given those (editor_in_sight); the kept frame stays
// when every other place would. No window is needed to decide it.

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

// True when no frame of `over`, nor its title bar above it, covers a part of `parts`.
bool editor_in_sight(const TEditorParts& parts, std::initializer_list<platform::Rect> over);

// The debug window's frame for its kept `frame`, with the run window at `runFrame`,
// on a screen whose available area (for frames without their title bars) is `screen`.
platform::Rect debug_window_frame(const platform::Rect& frame, const platform::Rect& runFrame,
                                  const platform::Rect& screen,
                                  const std::optional<platform::Rect>& mainFrame = std::nullopt,
                                  const std::optional<TEditorParts>& editorParts = std::nullopt);
