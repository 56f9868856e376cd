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
    // An empty part (right < left) is not known or not kept in sight.
    const auto covers = [](const Rect& frame, const Rect& part) {
        return part.right >= part.left && meets(frame, part);
    };
    return std::none_of(over.begin(), over.end(), [&](const Rect& frame) {
        const Rect titled{frame.left, frame.top - kTitleBarRoom, frame.right, frame.bottom};
        return covers(titled, parts.lineStarts) || covers(titled, parts.statusBar) || covers(titled, parts.menus);
    });
}

namespace {

Rect framed(const Rect& client, const TFrameMargins& m)
{
    return Rect{client.left - m.left, client.top - m.top, client.right + m.right, client.bottom + m.bottom};
}

Rect client_of(const Rect& outer, const TFrameMargins& m)
{
    return Rect{outer.left + m.left, outer.top + m.top, outer.right - m.right, outer.bottom - m.bottom};
}

}  // namespace

Rect debug_window_frame(const Rect& frame, const Rect& runFrame, const Rect& screen,
                        const std::optional<Rect>& mainFrame, const std::optional<TEditorParts>& editorParts,
                        const TFrameMargins& decoration, TKeptFrame keptFrom)
{
    // Every place is decided for the outer frames, the window manager's frame and all.
    const Rect run = framed(runFrame, decoration);
    const Rect outer = framed(frame, decoration);
    const float w = std::min(frame_width(outer), frame_width(screen));
    const float h = std::min(frame_height(outer), frame_height(screen));
    const Rect kept = inside(outer.left, outer.top, w, h, screen);
    const auto listShows = [&](const Rect& place) {
        return !mainFrame || list_shows(*mainFrame, {runFrame, client_of(place, decoration)});
    };
    // A frame the user left moves over the editor's text where it must, never over its menus.
    std::optional<TEditorParts> inSight = editorParts;
    if (inSight && keptFrom == TKeptFrame::LeftByUser) inSight->lineStarts = inSight->statusBar = Rect{1, 1, 0, 0};
    const auto shows = [&](const Rect& place) {
        return listShows(place) && (!inSight || editor_in_sight(*inSight, {client_of(place, decoration)}));
    };
    const bool keptShows = keptFrom == TKeptFrame::LeftByUser ? listShows(kept) : shows(kept);
    if (overlap(kept, run) == 0 && keptShows) return client_of(kept, decoration);

    const std::array<Rect, 5> places = {
        inside(run.right + 1 + kDebugWindowGap, run.top, w, h, screen),
        inside(run.left, run.bottom + 1 + kDebugWindowGap, w, h, screen),
        inside(run.left - kDebugWindowGap - w, run.top, w, h, screen),
        inside(run.left, run.top - kDebugWindowGap - h, w, h, screen),
        kept,
    };
    const Rect* best = nullptr;
    for (const Rect& place : places)
        if (shows(place) && (best == nullptr || overlap(place, run) < overlap(*best, run))) best = &place;
    if (best != nullptr && overlap(*best, run) == 0) return client_of(*best, decoration);
    // No place at its size is clear: below the run window, as tall as the room there,
    // when that keeps at least half of its height.
    const float roomBelow = screen.bottom - (run.bottom + kDebugWindowGap);
    if (roomBelow >= h / 2) {
        const Rect below = inside(run.left, run.bottom + 1 + kDebugWindowGap, w, roomBelow, screen);
        if (shows(below) && overlap(below, run) == 0) return client_of(below, decoration);
    }
    return client_of(best != nullptr ? *best : kept, decoration);
}
