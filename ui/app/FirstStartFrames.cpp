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

}  // namespace

TFirstStartFrames first_start_frames(const Rect& screen, const TEditorMetrics& editor, float runBarHeight)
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

    const float runX = frames.main.left + kWindowStep;
    const float runY = frames.main.top + kWindowStep;
    const int roomW = static_cast<int>(screen.right + 1 - kScreenEdgeRoom - runX);
    const int roomH = static_cast<int>(screen.bottom + 1 - kScreenEdgeRoom - runY - runBarHeight);
    const int factor = fit_zoom_factor(roomW, roomH);
    frames.run = placed(runX, runY, static_cast<float>(kZoomScreenWidth * factor),
                        runBarHeight + static_cast<float>(kZoomScreenHeight * factor), screen, minX, minY);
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
