// Where the debug window opens, without windows: inside the screen, and clear of the
// run window where the screen has room for it.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ui/app/DebugWindowPlace.h"
#include "ui/app/FirstStartFrames.h"

namespace platform {
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace platform

namespace {

using platform::Rect;

TEST(DebugWindowPlace, TheFrameStaysOnTheScreenAndClearOfTheRunWindow)
{
    const Rect run{25, 44, 664, 463};  // 640 x 420
    const Rect wide{0, 0, 1279, 1023};
    const Rect narrow{0, 0, 1023, 767};
    const Rect small{0, 0, 799, 599};
    const Rect underPanel{0, 24, 1279, 1023};
    struct Case {
        const char* name;
        Rect screen;
        Rect runFrame;
        Rect frame;
        Rect placed;
    };
    const Case cases[] = {
        {"the default beside it", wide, run, {675, 44, 1170, 320}, {675, 44, 1170, 320}},
        {"clear of it below", wide, run, {700, 600, 1195, 876}, {700, 600, 1195, 876}},
        {"wholly under it", wide, run, {45, 64, 540, 340}, {675, 44, 1170, 320}},
        {"partly under it from the left", wide, run, {0, 100, 495, 376}, {675, 44, 1170, 320}},
        {"one pixel under its right edge", wide, run, {664, 64, 1159, 340}, {675, 44, 1170, 320}},
        {"off the bottom right", wide, run, {1000, 900, 1495, 1176}, {784, 747, 1279, 1023}},
        {"above the available area", underPanel, run, {675, 0, 1170, 276}, {675, 24, 1170, 300}},
        {"the default on a 1024 x 768 screen goes below", narrow, run, {675, 44, 1170, 320}, {25, 474, 520, 750}},
        {"larger than the screen", narrow, run, {0, 0, 1499, 999}, {0, 0, 1023, 767}},
        {"800 x 600: below, overlapping least", small, run, {675, 44, 1170, 320}, {25, 323, 520, 599}},
        {"no room to the right: below", wide, {600, 44, 1239, 463}, {675, 44, 1170, 320}, {600, 474, 1095, 750}},
        {"no room to the right or below: left", wide, {500, 400, 1139, 819}, {600, 500, 1095, 776}, {0, 400, 495, 676}},
        {"room only above", wide, {0, 700, 1279, 1023}, {600, 800, 1095, 1076}, {0, 413, 495, 689}},
    };
    for (const Case& c : cases) EXPECT_EQ(debug_window_frame(c.frame, c.runFrame, c.screen), c.placed) << c.name;
}

}  // namespace

namespace {

// Some of the list is in sight when a clear part of the main window is 15 columns wide
// and 5 lines tall, title bars counted.
TEST(ListShows, AClearPartOfTheListIsFound)
{
    const Rect main{5, 24, 674, 508};
    struct Case {
        const char* name;
        std::vector<Rect> over;
        bool shows;
    };
    const Case cases[] = {
        {"nothing over it", {}, true},
        {"the run window over its right part", {{379, 44, 1018, 470}}, true},
        {"a strip too narrow left of the run window", {{120, 44, 1018, 600}}, false},
        {"covered wholly", {{0, 30, 700, 600}}, false},
        {"its top lines under a title bar only", {{0, 50, 700, 600}}, false},
        {"the run window right, the debug window below", {{379, 44, 1018, 470}, {5, 291, 500, 762}}, true},
        {"the run window right, the debug window over the left", {{379, 44, 1018, 470}, {0, 64, 495, 643}}, false},
    };
    for (const Case& c : cases) {
        bool shows = false;
        switch (c.over.size()) {
        case 0: shows = list_shows(main, {}); break;
        case 1: shows = list_shows(main, {c.over[0]}); break;
        default: shows = list_shows(main, {c.over[0], c.over[1]}); break;
        }
        EXPECT_EQ(shows, c.shows) << c.name;
    }
}

// Given the main window, the debug window never goes where it would hide the list
// with the run window: on a 1024 x 768 screen every place at its size beside the run
// window would, or would overlap that window; it goes below the run window, shorter.
TEST(DebugWindowPlace, APlaceThatWouldHideTheListIsPassedOver)
{
    const Rect screen{0, 24, 1023, 767};
    const Rect run{379, 44, 1018, 470};
    const Rect main{5, 24, 674, 508};
    const Rect kept{5, 291, 500, 762};
    const Rect placed = debug_window_frame(kept, run, screen, main);
    EXPECT_TRUE(list_shows(main, {run, placed}));
    EXPECT_EQ(placed, (Rect{379, 481, 874, 767}));
}

}  // namespace

namespace {

// The window manager's frame counts: the debug window that must move goes where its
// frame, title bar and borders and all, lies whole on the screen and clear of the run
// window's frame, and where it covers none of the editor's menus, status bar or line
// starts; one the user left clear of the run window stays put. The screen is
// 1366 x 768; the editor at (5, 24), its menus' titles 330 pixels wide.
TEST(DebugWindowPlace, TheWindowManagersFrameStaysOnTheScreenAndClearOfTheRunWindow)
{
    const Rect screen{0, 0, 1365, 767};
    const Rect main{5, 24, 630, 510};
    const TEditorParts parts = editor_parts(main, TEditorMetrics{8, 17, 30, 60, 28, 32, 3, 330});
    const TFrameMargins openbox{1, 20, 1, 5};
    const TFrameMargins bare{};
    const Rect run{700, 40, 1339, 459};
    const Rect lowerRun{701, 60, 1340, 479};
    const Rect over{640, 380, 1239, 679};  // 600 x 300, over the run window's bottom right
    const auto user = TKeptFrame::LeftByUser;
    struct Case {
        const char* name;
        Rect runFrame;
        Rect frame;
        TFrameMargins decoration;
        TKeptFrame kept;
        Rect placed;
    };
    const Case cases[] = {
        {"bare X: below at its size", run, over, bare, user, {700, 468, 1299, 767}},
        {"openbox: below, shorter, its title bar and handle on the screen",
         run,
         over,
         openbox,
         user,
         {700, 495, 1299, 762}},
        {"bare X: left of it would cover the menus, so below, shorter",
         lowerRun,
         over,
         bare,
         user,
         {701, 490, 1300, 767}},
        {"bare X: one the user left may move over the editor's status bar",
         {379, 44, 1018, 470},
         {45, 64, 540, 340},
         bare,
         user,
         {379, 481, 874, 757}},
        {"openbox: left clear of it over the editor stays",
         run,
         {100, 250, 599, 549},
         openbox,
         user,
         {100, 250, 599, 549}},
        {"openbox: a first start's place over the line starts moves",
         run,
         {100, 250, 599, 549},
         openbox,
         TKeptFrame::Computed,
         {700, 495, 1199, 762}},
        {"openbox: only its border over the run window",
         run,
         {199, 250, 698, 549},
         openbox,
         user,
         {700, 495, 1199, 762}},
        {"openbox: off the bottom comes back with its handle",
         run,
         {100, 600, 599, 899},
         openbox,
         user,
         {100, 463, 599, 762}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect placed = debug_window_frame(c.frame, c.runFrame, screen, main, parts, c.decoration, c.kept);
        EXPECT_EQ(placed, c.placed);
        const TFrameMargins& m = c.decoration;
        const Rect outer{placed.left - m.left, placed.top - m.top, placed.right + m.right, placed.bottom + m.bottom};
        const Rect runOuter{c.runFrame.left - m.left, c.runFrame.top - m.top, c.runFrame.right + m.right,
                            c.runFrame.bottom + m.bottom};
        EXPECT_TRUE(outer.left >= screen.left && outer.top >= screen.top && outer.right <= screen.right &&
                    outer.bottom <= screen.bottom)
            << "the whole frame on the screen";
        EXPECT_TRUE(outer.right < runOuter.left || outer.left > runOuter.right || outer.bottom < runOuter.top ||
                    outer.top > runOuter.bottom)
            << "clear of the run window";
        EXPECT_EQ(placed.right - placed.left, c.frame.right - c.frame.left) << "its width";
    }
}

}  // namespace
