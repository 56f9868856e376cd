#include "ui/app/FirstStartFrames.h"

#include <algorithm>
#include <cmath>

#include "ui/runwindow/ScreenZoom.h"

namespace {

using platform::frame_height;
using platform::frame_width;
using platform::Rect;

// How much of a frame's top edge must lie on a screen for its title bar to be taken.
constexpr float kReachableWidth = 64;
constexpr float kReachableHeight = 8;

// A frame of `w` x `h` at (x, y), moved left and up as far as it must to end before
// the screen's right and bottom room, but never left of `minX` or above `minY`.
Rect placed(float x, float y, float w, float h, const Rect& screen, float minX, float minY)
{
    x = std::max(minX, std::min(x, screen.right + 1 - kScreenEdgeRoom - w));
    y = std::max(minY, std::min(y, screen.bottom + 1 - kScreenEdgeRoom - h));
    return Rect{x, y, x + w - 1, y + h - 1};
}

// The run window at the largest whole zoom that fits right of the editor, or, without
// room there for 1x, at the screen's right edge.
Rect run_frame(const Rect& screen, const Rect& main, float runBarHeight, float minX, float minY)
{
    const float besideX = main.right + 1 + kWindowGap;
    const int besideW = static_cast<int>(screen.right + 1 - kScreenEdgeRoom - besideX);
    const int besideH = static_cast<int>(screen.bottom + 1 - kScreenEdgeRoom - main.top - runBarHeight);
    if (besideW >= kZoomScreenWidth && besideH >= kZoomScreenHeight) {
        const auto factor = static_cast<float>(fit_zoom_factor(besideW, besideH));
        return placed(besideX, main.top, kZoomScreenWidth * factor, runBarHeight + kZoomScreenHeight * factor, screen,
                      minX, minY);
    }
    const float runY = main.top + kWindowStep;
    const int roomW = static_cast<int>(screen.right + 1 - kScreenEdgeRoom - minX);
    const int roomH = static_cast<int>(screen.bottom + 1 - kScreenEdgeRoom - runY - runBarHeight);
    const auto factor = static_cast<float>(fit_zoom_factor(roomW, roomH));
    const float w = kZoomScreenWidth * factor;
    return placed(screen.right + 1 - kScreenEdgeRoom - w, runY, w, runBarHeight + kZoomScreenHeight * factor, screen,
                  minX, minY);
}

Rect debug_frame(const Rect& screen, const Rect& main, const Rect& run, const TDebugMetrics& debug)
{
    const float least = std::ceil(kDebugLeastLines * debug.lineHeight + debug.chromeHeight);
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
    for (const Place& place : places) {
        const float h = bottom - place.y;
        const float w = std::min(place.w, right - place.x);
        if (w >= kDebugLeastWidth && h >= least) return Rect{place.x, place.y, place.x + w - 1, place.y + h - 1};
    }
    const float h = std::min(least, frame_height(screen) - kMainCornerTop - kScreenEdgeRoom);
    return placed(screen.left + kDebugOldCornerLeft, screen.top + kDebugOldCornerTop, kDebugLeastWidth, h, screen,
                  screen.left, screen.top + kMainCornerTop);
}

}  // namespace

TFirstStartFrames first_start_frames(const Rect& screen, const TEditorMetrics& editor, float runBarHeight,
                                     const TDebugMetrics& debug)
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
    frames.run = run_frame(screen, frames.main, runBarHeight, minX, minY);
    frames.debug = debug_frame(screen, frames.main, frames.run, debug);
    return frames;
}

Rect frame_on_screens(const Rect& frame, const std::vector<Rect>& screens)
{
    if (screens.empty()) return frame;
    for (const Rect& screen : screens) {
        const float w = std::min(frame.right, screen.right) - std::max(frame.left, screen.left) + 1;
        const bool topOnScreen = frame.top >= screen.top && frame.top <= screen.bottom - kReachableHeight;
        if (topOnScreen && w >= std::min(kReachableWidth, frame_width(frame))) return frame;
    }
    const Rect& screen = screens.front();
    const float w = std::min(frame_width(frame), frame_width(screen) - kScreenEdgeRoom);
    const float h = std::min(frame_height(frame), frame_height(screen) - kMainCornerTop - kScreenEdgeRoom);
    return placed(frame.left, frame.top, w, h, screen, screen.left, screen.top + kMainCornerTop);
}
