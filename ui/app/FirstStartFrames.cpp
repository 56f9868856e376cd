#include "ui/app/FirstStartFrames.h"

#include <algorithm>
#include <cmath>

#include "session/InstancePlace.h"
#include "ui/app/DebugWindowPlace.h"
#include "ui/runwindow/ScreenZoom.h"

namespace {

using platform::frame_height;
using platform::frame_width;
using platform::Rect;

bool frames_meet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Rect moved_by(const Rect& frame, float right, float down)
{
    return Rect{frame.left + right, frame.top + down, frame.right + right, frame.bottom + down};
}

// A frame of `w` x `h` at (x, y), moved left and up as far as it must to end before
// the screen's right and bottom room, but never left of `minX` or above `minY`.
Rect placed(float x, float y, float w, float h, const Rect& screen, float minX, float minY)
{
    x = std::max(minX, std::min(x, screen.right + 1 - kScreenEdgeRoom - w));
    y = std::max(minY, std::min(y, screen.bottom + 1 - kScreenEdgeRoom - h));
    return Rect{x, y, x + w - 1, y + h - 1};
}

// The run window at the largest whole zoom (up to `largest`) that fits right of the
// editor narrowed to no less than `leastMainW`, the editor narrowed as far as that
// takes; or, without room there for 1x, at the screen's right edge.
Rect run_frame(const Rect& screen, Rect& main, float leastMainW, float runBarHeight, float minX, float minY,
               int largest)
{
    const float edge = screen.right + 1 - kScreenEdgeRoom;
    const int besideW = static_cast<int>(edge - (main.left + leastMainW + kWindowGap));
    const int besideH = static_cast<int>(screen.bottom + 1 - kScreenEdgeRoom - main.top - runBarHeight);
    if (besideW >= kZoomScreenWidth && besideH >= kZoomScreenHeight) {
        const auto factor = static_cast<float>(std::min(largest, fit_zoom_factor(besideW, besideH)));
        const float w = kZoomScreenWidth * factor;
        const float x = std::min(main.right + 1 + kWindowGap, edge - w);
        main.right = std::min(main.right, x - kWindowGap - 1);
        return placed(x, main.top, w, runBarHeight + kZoomScreenHeight * factor, screen, minX, minY);
    }
    const float runY = main.top + kWindowStep;
    const int roomW = static_cast<int>(edge - minX);
    const int roomH = static_cast<int>(screen.bottom + 1 - kScreenEdgeRoom - runY - runBarHeight);
    const auto factor = static_cast<float>(std::min(largest, fit_zoom_factor(roomW, roomH)));
    const float w = kZoomScreenWidth * factor;
    return placed(edge - w, runY, w, runBarHeight + kZoomScreenHeight * factor, screen, minX, minY);
}

Rect debug_frame(const Rect& screen, const Rect& main, const Rect& run, float runBarHeight, const TDebugMetrics& debug,
                 const TEditorMetrics& editor)
{
    const float least = std::ceil(kDebugLeastLines * debug.lineHeight + debug.chromeHeight);
    const float fewest = std::ceil(kDebugFewestLines * debug.lineHeight + debug.chromeHeight);
    const float right = screen.right + 1 - kScreenEdgeRoom;
    const float bottom = screen.bottom + 1 - kScreenEdgeRoom;
    // Below a window leaves room for the title bar in between.
    const float belowGap = kWindowGap + kMainCornerTop;
    struct Place {
        float x, y, w;
    };
    const Place places[] = {
        {run.left, run.bottom + 1 + belowGap, frame_width(run)},
        {run.right + 1 + kWindowGap, run.top, right - (run.right + 1 + kWindowGap)},
        {main.left, main.bottom + 1 + belowGap, frame_width(main)},
    };
    std::optional<Rect> tallest;
    for (const Place& place : places) {
        const float h = bottom - place.y;
        const float w = std::min(place.w, right - place.x);
        if (w < kDebugLeastWidth || h < fewest) continue;
        const Rect frame{place.x, place.y, place.x + w - 1, place.y + h - 1};
        if (h >= least) return frame;
        if (!tallest || frame_height(frame) > frame_height(*tallest)) tallest = frame;
    }
    if (tallest) return *tallest;
    // Over the editor right of the start of its lines, down to its status bar, as far
    // as it can keep clear of the run window. It begins, title bar and all, below the
    // editor's menu bar, and below the run window's where it lies over that window.
    const TEditorParts parts = editor_parts(main, editor);
    const float left = parts.lineStarts.right + 1;
    const float clearRight = run.left > left ? run.left - kWindowGap : main.right + 1;
    const float w = std::min(right - left, std::max(kDebugLeastWidth, std::min(main.right + 1, clearRight) - left));
    float top = std::max(screen.top + kMainCornerTop, main.top + editor.topHeight + kTitleBarRoom);
    if (run.left <= left + w - 1 && run.right >= left) top = std::max(top, run.top + runBarHeight + kTitleBarRoom);
    return Rect{left, top, left + w - 1, parts.statusBar.top - 1};
}

// The screen that holds most of `frame`; the first when none does.
Rect screen_of(const Rect& frame, const std::vector<Rect>& screens)
{
    const Rect* screen = &screens.front();
    float most = 0;
    for (const Rect& s : screens) {
        const float w = std::min(frame.right, s.right) - std::max(frame.left, s.left) + 1;
        const float h = std::min(frame.bottom, s.bottom) - std::max(frame.top, s.top) + 1;
        if (w > 0 && h > 0 && w * h > most) {
            most = w * h;
            screen = &s;
        }
    }
    return *screen;
}

}  // namespace

TEditorParts editor_parts(const Rect& main, const TEditorMetrics& editor)
{
    const float statusTop = main.bottom + 1 - editor.bottomHeight;
    // As wide as a part of the list that counts as showing (list_shows), for a narrow font.
    const float startsWidth =
        std::max(kListShowsWidth, editor.textLeft + std::ceil(kLineStartColumns * editor.columnWidth));
    const float startsRight = main.left + startsWidth - 1;
    const float menusRight = std::min(main.right, main.left + editor.menusWidth - 1);
    return TEditorParts{Rect{main.left, main.top + editor.topHeight, std::min(main.right, startsRight), statusTop - 1},
                        Rect{main.left, statusTop, main.right, main.bottom},
                        Rect{main.left, main.top, menusRight, main.top + editor.topHeight - 1}};
}

TFirstStartFrames first_start_frames(const Rect& screen, const TEditorMetrics& editor, float runBarHeight,
                                     const TDebugMetrics& debug, int largestRunFactor)
{
    const float minX = screen.left;
    const float minY = screen.top + kMainCornerTop;
    // The widest and tallest frame that fits with its title bar above it.
    const float maxW = frame_width(screen) - kScreenEdgeRoom;
    const float maxH = frame_height(screen) - kMainCornerTop - kScreenEdgeRoom;

    TFirstStartFrames frames;
    const float mainX = screen.left + kMainCornerLeft;
    const float mainY = minY;
    const float mainW = std::min(maxW, std::ceil(kEditorColumns * editor.columnWidth + editor.chromeWidth));
    const float leastLines = std::ceil(kEditorLeastLines * editor.lineHeight + editor.chromeHeight);
    const float mainH = std::min(maxH, std::max(std::floor(frame_height(screen) / 2), leastLines));
    frames.main = placed(mainX, mainY, mainW, mainH, screen, minX, minY);
    const float leastMainW = std::min(mainW, std::ceil(kEditorLeastColumns * editor.columnWidth + editor.chromeWidth));
    frames.run = run_frame(screen, frames.main, leastMainW, runBarHeight, minX, minY, std::max(1, largestRunFactor));
    frames.debug = debug_frame(screen, frames.main, frames.run, runBarHeight, debug, editor);
    return frames;
}

Rect frame_on_screens(const Rect& frame, const std::vector<Rect>& screens)
{
    if (screens.empty()) return frame;
    // Every corner on a screen, the title bar's too: the frame lies whole on them.
    const auto onScreens = [&](float x, float y) {
        return std::any_of(screens.begin(), screens.end(), [&](const Rect& s) {
            return x >= s.left && x <= s.right && y >= s.top + kMainCornerTop && y <= s.bottom;
        });
    };
    if (onScreens(frame.left, frame.top) && onScreens(frame.right, frame.top) && onScreens(frame.left, frame.bottom) &&
        onScreens(frame.right, frame.bottom))
        return frame;
    const Rect screen = screen_of(frame, screens);
    const float w = std::min(frame_width(frame), frame_width(screen) - kScreenEdgeRoom);
    const float h = std::min(frame_height(frame), frame_height(screen) - kMainCornerTop - kScreenEdgeRoom);
    return placed(frame.left, frame.top, w, h, screen, screen.left, screen.top + kMainCornerTop);
}

namespace {

// The instance's steps from the stored corner in a room of `room` pixels: they start
// again from the corner where the next would go past the room.
float stepped(int steps, float room)
{
    if (steps <= 0 || room < 1) return 0;
    return std::fmod(static_cast<float>(steps) * kInstanceStep, std::floor(room) + 1);
}

}  // namespace

platform::Point instance_offset(const TFirstStartFrames& stored, int instance, const std::vector<Rect>& screens,
                                const std::optional<TEditorMetrics>& editor)
{
    if (instance <= 1 || screens.empty()) return {};
    const Rect screen = screen_of(stored.main, screens);
    const float right = screen.right + 1 - kScreenEdgeRoom;
    const float bottom = screen.bottom + 1 - kScreenEdgeRoom;
    const auto room = [](float edge, float end) { return std::max(0.0f, edge - 1 - end); };
    const int steps = instance - 1;
    const float down = stepped(steps, std::min(room(bottom, stored.main.bottom), room(bottom, stored.run.bottom)));
    if (!frames_meet(stored.main, stored.run)) {
        const float across = std::min(room(right, stored.main.right), room(right, stored.run.right));
        return {stepped(steps, across), down};
    }
    // The run window goes as far as it can; the editor's menus stay left of where its
    // title bar begins, when that lies across the menu bar.
    float across = room(right, stored.main.right);
    if (editor) {
        const TEditorParts parts = editor_parts(stored.main, *editor);
        const Rect titledRun{stored.run.left, stored.run.top - kTitleBarRoom, stored.run.right, stored.run.bottom};
        if (titledRun.top <= parts.menus.bottom && titledRun.bottom >= parts.menus.top)
            across = std::min(across, std::max(0.0f, stored.run.left - 1 - parts.menus.right));
    }
    return {stepped(steps, across), down};
}

TFirstStartFrames opened_frames(const TFirstStartFrames& stored, int instance, const std::vector<Rect>& screens,
                                const std::optional<TEditorMetrics>& editor, const TDebugOpening& debug)
{
    const bool leftByUser = debug.kept == TKeptFrame::LeftByUser;
    const platform::Point by = instance_offset(stored, instance, screens, leftByUser ? std::nullopt : editor);
    TFirstStartFrames opened;
    opened.main = frame_on_screens(moved_by(stored.main, by.x, by.y), screens);
    // Moved as far as the screen lets it: side by side with the editor that is the whole way.
    opened.run = frame_on_screens(moved_by(stored.run, by.x, by.y), screens);
    opened.debug = frame_on_screens(moved_by(stored.debug, by.x, by.y), screens);
    // A first start's debug window moved with its editor keeps clear of the editor's
    // parts and, a step down with it, of the run window's menu bar.
    if (!leftByUser && editor && opened.debug == moved_by(stored.debug, by.x, by.y) &&
        opened.run.top - stored.run.top == by.y && editor_in_sight(editor_parts(opened.main, *editor), {opened.debug}))
        return opened;
    opened.debug = debug_window_beside(opened, screens, editor, debug);
    return opened;
}

Rect debug_window_beside(const TFirstStartFrames& frames, const std::vector<Rect>& screens,
                         const std::optional<TEditorMetrics>& editor, const TDebugOpening& debug)
{
    // The debug window stays on the screen its corner lies on, below the room for its
    // title bar where the window manager's frame is not known.
    Rect room = screens.empty() ? frames.debug : screens.front();
    for (const Rect& s : screens)
        if (frames.debug.left >= s.left && frames.debug.left <= s.right && frames.debug.top >= s.top &&
            frames.debug.top <= s.bottom)
            room = s;
    if (!debug.decoration) room.top += kMainCornerTop;
    return debug_window_frame(frames.debug, frames.run, room, frames.main,
                              editor ? std::optional(editor_parts(frames.main, *editor)) : std::nullopt,
                              debug.decoration.value_or(TFrameMargins{}), debug.kept);
}
