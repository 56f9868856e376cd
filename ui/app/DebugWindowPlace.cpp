#include "ui/app/DebugWindowPlace.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using platform::frame_height;
using platform::frame_width;
using platform::Rect;

// A frame of the size `w` x `h` whose top-left corner is as near (x, y) as the screen allows.
Rect inside(float x, float y, float w, float h, const Rect& screen)
{
    x = std::max(screen.left, std::min(x, screen.right + 1 - w));
    y = std::max(screen.top, std::min(y, screen.bottom + 1 - h));
    return Rect{x, y, x + w - 1, y + h - 1};
}

float overlap(const Rect& a, const Rect& b)
{
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return w > 0 && h > 0 ? w * h : 0;
}

bool meets(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

bool list_shows(const Rect& main, std::initializer_list<Rect> over)
{
    std::vector<Rect> hiding;
    std::vector<float> xs{main.left, main.right + 1};
    std::vector<float> ys{main.top, main.bottom + 1};
    for (const Rect& frame : over) {
        const Rect titled{frame.left, frame.top - kTitleBarRoom, frame.right, frame.bottom};
        hiding.push_back(titled);
        for (float x : {titled.left, titled.right + 1})
            if (x > main.left && x <= main.right) xs.push_back(x);
        for (float y : {titled.top, titled.bottom + 1})
            if (y > main.top && y <= main.bottom) ys.push_back(y);
    }
    // The largest clear rectangles have their edges on the edges of the frames.
    for (float left : xs)
        for (float right : xs)
            for (float top : ys)
                for (float bottom : ys) {
                    if (right - left < kListShowsWidth || bottom - top < kListShowsHeight) continue;
                    const Rect part{left, top, right - 1, bottom - 1};
                    if (std::none_of(hiding.begin(), hiding.end(), [&](const Rect& h) { return meets(part, h); }))
                        return true;
                }
    return false;
}

bool editor_in_sight(const TEditorParts& parts, std::initializer_list<Rect> over)
{
    return std::none_of(over.begin(), over.end(), [&](const Rect& frame) {
        const Rect titled{frame.left, frame.top - kTitleBarRoom, frame.right, frame.bottom};
        const bool overMenus = parts.menus.right >= parts.menus.left && meets(titled, parts.menus);
        return meets(titled, parts.lineStarts) || meets(titled, parts.statusBar) || overMenus;
    });
}

Rect debug_window_frame(const Rect& frame, const Rect& runFrame, const Rect& screen,
                        const std::optional<Rect>& mainFrame, const std::optional<TEditorParts>& editorParts)
{
    const float w = std::min(frame_width(frame), frame_width(screen));
    const float h = std::min(frame_height(frame), frame_height(screen));
    const Rect kept = inside(frame.left, frame.top, w, h, screen);
    const auto shows = [&](const Rect& place) {
        return (!mainFrame || list_shows(*mainFrame, {runFrame, place})) &&
               (!editorParts || editor_in_sight(*editorParts, {place}));
    };
    if (overlap(kept, runFrame) == 0 && shows(kept)) return kept;

    const std::array<Rect, 5> places = {
        inside(runFrame.right + 1 + kDebugWindowGap, runFrame.top, w, h, screen),
        inside(runFrame.left, runFrame.bottom + 1 + kDebugWindowGap, w, h, screen),
        inside(runFrame.left - kDebugWindowGap - w, runFrame.top, w, h, screen),
        inside(runFrame.left, runFrame.top - kDebugWindowGap - h, w, h, screen),
        kept,
    };
    const Rect* best = nullptr;
    for (const Rect& place : places)
        if (shows(place) && (best == nullptr || overlap(place, runFrame) < overlap(*best, runFrame))) best = &place;
    return best != nullptr ? *best : kept;
}
