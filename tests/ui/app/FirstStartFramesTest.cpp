// Where the windows open on a first start, and where a frame off every screen goes,
// without windows.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "session/InstancePlace.h"
#include "ui/app/DebugWindowPlace.h"
#include "ui/app/FirstStartFrames.h"

namespace platform {
void PrintTo(const Rect& r, std::ostream* out);
}  // namespace platform

namespace {

using platform::Rect;

float width_of(const Rect& r)
{
    return r.right - r.left + 1;
}

float height_of(const Rect& r)
{
    return r.bottom - r.top + 1;
}

bool inside(const Rect& frame, const Rect& screen)
{
    return frame.left >= screen.left && frame.top >= screen.top && frame.right <= screen.right &&
           frame.bottom <= screen.bottom;
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The editor of the default font: 8-pixel columns, 17-pixel lines, a window 30 pixels
// wider and 60 taller than its text (28 above it, 32 below), its first column 3 pixels
// from its left edge. The run window's bar is 27 pixels tall. The debug window:
// 17-pixel rows and 240 pixels around them.
constexpr TEditorMetrics kEditor{8, 17, 30, 60, 28, 32, 3};
constexpr float kRunBar = 27;
constexpr TDebugMetrics kDebug{17, 240};

TEST(FirstStartFrames, TheWindowsSuitTheScreenTheyOpenOn)
{
    enum class Debug {
        Tall,      // clear of the others, 20 lines
        Clear,     // clear of the others, 5 lines at least
        OverText,  // over the editor, clear of its line starts and status bar
    };
    struct Case {
        const char* name;
        Rect screen;
        int runFactor;
        bool runBeside;  // the run window covers none of the list
        Debug debug;
    };
    const Case cases[] = {
        {"1920 x 1080", {0, 0, 1919, 1079}, 2, true, Debug::Clear},
        {"1920 x 1080 under a 32-pixel panel", {0, 32, 1919, 1079}, 2, true, Debug::Clear},
        {"1280 x 1024", {0, 0, 1279, 1023}, 1, true, Debug::Clear},
        {"1024 x 768", {0, 0, 1023, 767}, 1, false, Debug::OverText},
        {"1366 x 768", {0, 0, 1365, 767}, 1, true, Debug::OverText},
        {"2560 x 1440", {0, 0, 2559, 1439}, 3, true, Debug::Tall},
        {"3840 x 2160", {0, 0, 3839, 2159}, 4, true, Debug::Tall},
        {"800 x 600", {0, 0, 799, 599}, 1, false, Debug::OverText},
        {"a second screen right of the first", {1920, 0, 3199, 1023}, 1, true, Debug::Clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFirstStartFrames frames = first_start_frames(c.screen, kEditor, kRunBar, kDebug);
        // With the title bars above them, every window lies whole on the screen.
        const Rect titled{c.screen.left, c.screen.top + kMainCornerTop, c.screen.right, c.screen.bottom};
        EXPECT_TRUE(inside(frames.main, titled));
        EXPECT_TRUE(inside(frames.run, titled));
        EXPECT_TRUE(inside(frames.debug, titled));
        // The editor: 72 to 80 columns wide, at least 25 lines, about half the screen tall.
        EXPECT_GE(width_of(frames.main), 72 * kEditor.columnWidth + kEditor.chromeWidth);
        EXPECT_LE(width_of(frames.main), 80 * kEditor.columnWidth + kEditor.chromeWidth);
        EXPECT_GE(height_of(frames.main), 25 * kEditor.lineHeight + kEditor.chromeHeight);
        EXPECT_GE(height_of(frames.main), std::floor(height_of(c.screen) / 2));
        // The run window: its screen at the largest whole factor, nothing else around it.
        EXPECT_EQ(width_of(frames.run), 640 * c.runFactor);
        EXPECT_EQ(height_of(frames.run), kRunBar + 400 * c.runFactor);
        // Some of the list is always in sight, the debug window open or not, and so are
        // the status bar and the start of every line.
        EXPECT_TRUE(list_shows(frames.main, {frames.run, frames.debug}));
        EXPECT_TRUE(editor_in_sight(editor_parts(frames.main, kEditor), {frames.run, frames.debug}));
        if (height_of(c.screen) >= 768) {
            EXPECT_GE(height_of(frames.debug), 5 * kDebug.lineHeight + kDebug.chromeHeight) << "five lines at least";
        }
        EXPECT_GE(width_of(frames.debug), kDebugLeastWidth);
        if (c.runBeside) {
            EXPECT_FALSE(overlap(frames.run, frames.main));
        } else {
            // The run window at the right edge leaves the left of the list showing.
            EXPECT_EQ(frames.run.right, c.screen.right - kScreenEdgeRoom);
            EXPECT_GT(frames.run.left, frames.main.left + 100);
        }
        switch (c.debug) {
        case Debug::Tall:
            EXPECT_GE(height_of(frames.debug), 20 * kDebug.lineHeight + kDebug.chromeHeight);
            [[fallthrough]];
        case Debug::Clear:
            EXPECT_FALSE(overlap(frames.debug, frames.main));
            EXPECT_FALSE(overlap(frames.debug, frames.run));
            EXPECT_GE(height_of(frames.debug), 5 * kDebug.lineHeight + kDebug.chromeHeight);
            break;
        case Debug::OverText: EXPECT_TRUE(overlap(frames.debug, frames.main)); break;
        }
    }
}

TEST(FirstStartFrames, TheEditorKeepsItsCornerAndTheOthersGoBesideIt)
{
    // 2x fits beside the editor when it gives up 50 pixels (6 columns).
    const TFirstStartFrames at1080 = first_start_frames({0, 0, 1919, 1079}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(at1080.main.left, 5);
    EXPECT_EQ(at1080.main.top, 24);
    EXPECT_EQ(height_of(at1080.main), 540) << "half of 1080";
    EXPECT_EQ(width_of(at1080.main), 620);
    EXPECT_EQ(at1080.run, (Rect{635, 24, 1914, 24 + 827 - 1})) << "10 right of the editor, at 2x";
    EXPECT_EQ(at1080.debug, (Rect{5, 598, 624, 1074})) << "below the editor, 13 lines";

    // At most the zoom the user chose: 1x beside the whole editor, the debug window below it.
    const TFirstStartFrames at1x = first_start_frames({0, 0, 1919, 1079}, kEditor, kRunBar, kDebug, 1);
    EXPECT_EQ(width_of(at1x.main), 670);
    EXPECT_EQ(at1x.run, (Rect{685, 24, 1324, 24 + 427 - 1}));
    EXPECT_EQ(at1x.debug, (Rect{685, 485, 1324, 1074})) << "below the run window";

    const TFirstStartFrames at768 = first_start_frames({0, 0, 1023, 767}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(at768.run.left, 1019 - 640) << "at the right edge";
    EXPECT_EQ(at768.run.top, 44);
    EXPECT_EQ(height_of(at768.main), 25 * 17 + 60) << "25 lines are more than half of 768";
    EXPECT_EQ(at768.debug, (Rect{128, 44 + 27 + 24, 623, 476}))
        << "over the editor right of its line starts, below the run window's menu bar, 8 lines";

    // Beside the editor at 1366 x 768, the debug window over its text stays clear of the run window.
    const TFirstStartFrames at1366 = first_start_frames({0, 0, 1365, 767}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(at1366.debug, (Rect{128, 24 + 28 + 24, 674, 476})) << "below the editor's menu bar, 9 lines";
    EXPECT_FALSE(overlap(at1366.debug, at1366.run));
}

// The first places of a first start, as the windows open: on every usual screen, at
// every zoom the user may have chosen, with the debugger in use or not, for the first
// instance and a second one beside it, every frame lies inside the screen and some of
// the list stays in sight.
TEST(FirstStartFrames, EveryFirstPlaceIsOnTheScreenAndLeavesTheListInSight)
{
    const Rect screens[] = {{0, 0, 1023, 767}, {0, 0, 1365, 767}, {0, 0, 1919, 1079}};
    struct Zoom {
        const char* name;
        int largest;  // the chosen factor; 4 for Fit
    };
    const Zoom zooms[] = {{"1x", 1}, {"2x", 2}, {"Fit", 4}};
    for (const Rect& screen : screens)
        for (const Zoom& zoom : zooms)
            for (bool debugger : {false, true})
                for (int instance : {1, 2}) {
                    SCOPED_TRACE(std::to_string(static_cast<int>(width_of(screen))) + " x " +
                                 std::to_string(static_cast<int>(height_of(screen))) + ", zoom " + zoom.name +
                                 (debugger ? ", debugger on" : ", debugger off") + ", instance " +
                                 std::to_string(instance));
                    const TFirstStartFrames stored = first_start_frames(screen, kEditor, kRunBar, kDebug, zoom.largest);
                    const TFirstStartFrames opened = opened_frames(stored, instance, {screen});
                    const Rect titled{screen.left, screen.top + kMainCornerTop, screen.right, screen.bottom};
                    EXPECT_TRUE(inside(opened.main, titled));
                    EXPECT_TRUE(inside(opened.run, titled));
                    EXPECT_TRUE(inside(opened.debug, titled));
                    EXPECT_LE(width_of(opened.run), 640.0f * static_cast<float>(zoom.largest));
                    if (debugger) {
                        EXPECT_TRUE(list_shows(opened.main, {opened.run, opened.debug}));
                    } else {
                        EXPECT_TRUE(list_shows(opened.main, {opened.run}));
                    }
                    if (instance > 1) {
                        EXPECT_EQ(opened.main.top, stored.main.top + 32) << "apart from the first's";
                        EXPECT_GE(opened.main.left, stored.main.left);
                    }
                    if (!overlap(stored.main, stored.run)) {
                        EXPECT_FALSE(overlap(opened.main, opened.run)) << "the run window covers its own editor";
                    }
                }
    // On a Full HD screen with "Fit", the run window opens at 2x beside the editor.
    const TFirstStartFrames fullHD = first_start_frames({0, 0, 1919, 1079}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(width_of(fullHD.run), 1280);
}

// At a first start, on every screen from 1024 x 768 to 1920 x 1080, at every zoom, with
// the debugger in use or not, for the first instance and a second one: no window, nor
// its title bar, covers the editor's status bar or the start of its lines, and the
// debug window shows some source lines.
TEST(FirstStartFrames, NoWindowCoversTheEditorsStatusBarOrTheStartOfItsLines)
{
    const Rect screens[] = {{0, 0, 1023, 767},  {0, 0, 1279, 719},  {0, 0, 1279, 799}, {0, 0, 1279, 1023},
                            {0, 0, 1365, 767},  {0, 0, 1439, 899},  {0, 0, 1599, 899}, {0, 0, 1679, 1049},
                            {0, 0, 1919, 1079}, {0, 32, 1919, 1079}};
    for (const Rect& screen : screens)
        for (int largest : {1, 2, 4})
            for (bool debugger : {false, true})
                for (int instance : {1, 2}) {
                    SCOPED_TRACE(std::to_string(static_cast<int>(width_of(screen))) + " x " +
                                 std::to_string(static_cast<int>(screen.bottom + 1)) + ", largest zoom " +
                                 std::to_string(largest) + (debugger ? ", debugger on" : ", debugger off") +
                                 ", instance " + std::to_string(instance));
                    const TFirstStartFrames stored = first_start_frames(screen, kEditor, kRunBar, kDebug, largest);
                    // Nor does the first debug window, or its title bar, cover a menu bar.
                    const Rect titledDebug{stored.debug.left, stored.debug.top - kTitleBarRoom, stored.debug.right,
                                           stored.debug.bottom};
                    EXPECT_FALSE(overlap(titledDebug, Rect{stored.main.left, stored.main.top, stored.main.right,
                                                           stored.main.top + kEditor.topHeight - 1}));
                    EXPECT_FALSE(overlap(titledDebug, Rect{stored.run.left, stored.run.top, stored.run.right,
                                                           stored.run.top + kRunBar - 1}));
                    const TFirstStartFrames opened = opened_frames(stored, instance, {screen}, kEditor);
                    const TEditorParts parts = editor_parts(opened.main, kEditor);
                    EXPECT_TRUE(editor_in_sight(parts, {opened.run}));
                    const Rect titled{screen.left, screen.top + kMainCornerTop, screen.right, screen.bottom};
                    if (!debugger) continue;
                    EXPECT_TRUE(editor_in_sight(parts, {opened.debug}))
                        << "debug window at " << opened.debug.left << ", " << opened.debug.top;
                    EXPECT_TRUE(inside(opened.debug, titled));
                    EXPECT_GE(height_of(opened.debug), kDebug.chromeHeight + 5 * kDebug.lineHeight);
                    EXPECT_GE(width_of(opened.debug), kDebugLeastWidth);
                }
}

// The parts of the editor kept in sight: the first 15 columns of every line and the
// status bar; a window's title bar hides what lies under it too.
TEST(FirstStartFrames, TheEditorsPartsInSight)
{
    const Rect main{5, 24, 624, 563};
    const TEditorParts parts = editor_parts(main, kEditor);
    EXPECT_EQ(parts.lineStarts, (Rect{5, 52, 5 + 3 + 120 - 1, 531}));
    EXPECT_EQ(parts.statusBar, (Rect{5, 532, 624, 563}));
    struct Case {
        const char* name;
        Rect over;
        bool inSight;
    };
    const Case cases[] = {
        {"right of the line starts, above the status bar", {128, 76, 624, 531}, true},
        {"one column over the line starts", {127, 76, 624, 531}, false},
        {"one row over the status bar", {128, 76, 624, 532}, false},
        {"below the editor, its title bar clear", {5, 588, 624, 1074}, true},
        {"below the editor, its title bar over the status bar", {5, 587, 624, 1074}, false},
        {"beside the editor", {635, 24, 1914, 850}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(editor_in_sight(parts, {c.over}), c.inSight) << c.name;
}

// The placing of windows of every instance: frames that lie on the screens stay, and a
// frame that runs past an edge moves back onto the screen that holds most of it.
TEST(FirstStartFrames, ASecondInstancesWindowsStayInsideTheScreen)
{
    const Rect screen{0, 0, 1919, 1079};
    const TFirstStartFrames stored{{5, 24, 624, 563}, {1275, 24, 1914, 450}, {5, 495, 624, 1074}};
    const TFirstStartFrames second = opened_frames(stored, 2, {screen});
    EXPECT_EQ(second.main, (Rect{5, 56, 624, 595})) << "side by side with the run window at the edge: down only";
    EXPECT_EQ(second.run, (Rect{1275, 56, 1914, 482}));
    EXPECT_LE(second.debug.bottom, 1074);
    EXPECT_EQ(opened_frames(stored, 1, {screen}).run, stored.run) << "the first instance's stay";

    // The run window of a first start beside the editor, at the screen's right edge: the
    // editor keeps its width and the room between the two.
    const TFirstStartFrames first = first_start_frames(screen, kEditor, kRunBar, kDebug);
    ASSERT_EQ(first.run.right, screen.right - kScreenEdgeRoom);
    const TFirstStartFrames beside = opened_frames(first, 2, {screen}, kEditor);
    EXPECT_EQ(beside.main.top, first.main.top + kInstanceStep);
    EXPECT_EQ(width_of(beside.main), width_of(first.main));
    EXPECT_EQ(beside.run.top, first.run.top + kInstanceStep);
    EXPECT_EQ(beside.run.left - beside.main.right, first.run.left - first.main.right);
}

// Many instances on the small screens, the editor's status bar two lines tall: each
// instance's windows keep the first's sizes, lie whole on the screen, leave the
// editor's menus, status bar and line starts and the run window's menu bar in sight,
// and no two editors open at the same column or row.
TEST(FirstStartFrames, ManyInstancesStepApartOnTheScreenAndKeepTheirSizes)
{
    // The status bar holds two lines; the menus' titles end 330 pixels from the left.
    TEditorMetrics editor = kEditor;
    editor.bottomHeight += editor.lineHeight;
    editor.chromeHeight += editor.lineHeight;
    editor.menusWidth = 330;
    const Rect screens[] = {{0, 0, 1023, 767}, {0, 0, 1365, 767}};
    for (const Rect& screen : screens)
        for (int largest : {1, 4}) {
            const std::string name = std::to_string(static_cast<int>(width_of(screen))) + " x " +
                                     std::to_string(static_cast<int>(height_of(screen))) + ", largest zoom " +
                                     std::to_string(largest);
            const TFirstStartFrames stored = first_start_frames(screen, editor, kRunBar, kDebug, largest);
            const Rect titled{screen.left, screen.top + kMainCornerTop, screen.right, screen.bottom};
            std::vector<Rect> editors;
            for (int instance = 1; instance <= 6; ++instance) {
                SCOPED_TRACE(name + ", instance " + std::to_string(instance));
                const TFirstStartFrames opened = opened_frames(stored, instance, {screen}, editor);
                for (const Rect& frame : {opened.main, opened.run, opened.debug}) EXPECT_TRUE(inside(frame, titled));
                EXPECT_EQ(width_of(opened.main), width_of(stored.main));
                EXPECT_EQ(height_of(opened.main), height_of(stored.main));
                EXPECT_EQ(width_of(opened.run), width_of(stored.run));
                EXPECT_EQ(height_of(opened.run), height_of(stored.run));
                EXPECT_GE(width_of(opened.debug), kDebugLeastWidth);
                EXPECT_GE(height_of(opened.debug), kDebug.chromeHeight + 5 * kDebug.lineHeight);
                const TEditorParts parts = editor_parts(opened.main, editor);
                EXPECT_TRUE(editor_in_sight(parts, {opened.run})) << "the run window";
                EXPECT_TRUE(editor_in_sight(parts, {opened.debug})) << "the debug window";
                const Rect runBar{opened.run.left, opened.run.top, opened.run.right, opened.run.top + kRunBar - 1};
                const Rect titledDebug{opened.debug.left, opened.debug.top - kTitleBarRoom, opened.debug.right,
                                       opened.debug.bottom};
                EXPECT_FALSE(overlap(titledDebug, runBar)) << "the run window's menu bar";
                if (!overlap(stored.main, stored.run)) {
                    EXPECT_FALSE(overlap(opened.main, opened.run));
                }
                for (const Rect& other : editors) {
                    EXPECT_NE(opened.main.left, other.left);
                    EXPECT_NE(opened.main.top, other.top);
                }
                editors.push_back(opened.main);
            }
        }
}

// A screen too small for the windows at their corners: they move towards the top
// left corner, and the editor shrinks only when nothing else helps.
TEST(FirstStartFrames, OnATinyScreenTheWindowsMoveInBeforeTheyShrink)
{
    const Rect tiny{0, 0, 659, 479};
    const TFirstStartFrames frames = first_start_frames(tiny, kEditor, kRunBar);
    const Rect titled{0, kMainCornerTop, 659, 479};
    EXPECT_TRUE(inside(frames.main, titled));
    EXPECT_EQ(width_of(frames.run), 640);
    EXPECT_LE(frames.run.right, 659);
    EXPECT_EQ(width_of(frames.main), 655) << "as wide as the screen allows";
}

TEST(FrameOnScreens, AFrameOffEveryScreenComesBackOntoTheFirst)
{
    const Rect left{0, 0, 1919, 1079};
    const Rect right{1920, 0, 3199, 1023};
    struct Case {
        const char* name;
        Rect frame;
        Rect placed;
    };
    const Case cases[] = {
        {"on the first screen", {100, 100, 595, 376}, {100, 100, 595, 376}},
        {"on the second screen", {2000, 500, 2495, 776}, {2000, 500, 2495, 776}},
        {"across both", {1800, 100, 2295, 376}, {1800, 100, 2295, 376}},
        {"its title bar just on the screen", {1850, 1000, 2345, 1276}, {1920, 742, 2415, 1018}},
        {"on a removed third screen", {3300, 200, 3795, 476}, {1419, 200, 1914, 476}},
        {"on a removed screen to the left", {-1500, 300, -1005, 576}, {0, 300, 495, 576}},
        {"below the second screen", {2000, 1100, 2495, 1376}, {1419, 798, 1914, 1074}},
        {"above every screen", {100, -400, 595, -124}, {100, 24, 595, 300}},
        {"only its left pixels on a screen", {3190, 100, 3685, 376}, {2699, 100, 3194, 376}},
        {"past the first screen's right edge", {1700, 100, 2195, 376}, {1700, 100, 2195, 376}},
        {"past the right edge of both", {3000, 100, 3495, 376}, {2699, 100, 3194, 376}},
        {"under the title bar's room", {100, 10, 595, 286}, {100, 24, 595, 300}},
        {"larger than the first screen", {5000, 0, 7999, 1999}, {0, 24, 1914, 1074}},
    };
    for (const Case& c : cases) EXPECT_EQ(frame_on_screens(c.frame, {left, right}), c.placed) << c.name;
}

}  // namespace
