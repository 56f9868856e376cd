// Where the windows open on a first start, and where a frame off every screen goes,
// without windows.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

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
// wider and 60 taller than its text. The run window's bar is 27 pixels tall. The debug
// window: 17-pixel rows and 240 pixels around them.
constexpr TEditorMetrics kEditor{8, 17, 30, 60};
constexpr float kRunBar = 27;
constexpr TDebugMetrics kDebug{17, 240};

TEST(FirstStartFrames, TheWindowsSuitTheScreenTheyOpenOn)
{
    struct Case {
        const char* name;
        Rect screen;
        int runFactor;
        bool room;  // for the three windows side by side
    };
    const Case cases[] = {
        {"1920 x 1080", {0, 0, 1919, 1079}, 1, true},
        {"1920 x 1080 under a 32-pixel panel", {0, 32, 1919, 1079}, 1, true},
        {"1024 x 768", {0, 0, 1023, 767}, 1, false},
        {"2560 x 1440", {0, 0, 2559, 1439}, 2, true},
        {"3840 x 2160", {0, 0, 3839, 2159}, 4, true},
        {"800 x 600", {0, 0, 799, 599}, 1, false},
        {"a second screen right of the first", {1920, 0, 3199, 1023}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFirstStartFrames frames = first_start_frames(c.screen, kEditor, kRunBar, kDebug);
        // With the title bars above them, every window lies whole on the screen.
        const Rect titled{c.screen.left, c.screen.top + kMainCornerTop, c.screen.right, c.screen.bottom};
        EXPECT_TRUE(inside(frames.main, titled));
        EXPECT_TRUE(inside(frames.run, titled));
        EXPECT_TRUE(inside(frames.debug, titled));
        // The editor: 80 columns wide, at least 25 lines, and about half the screen tall.
        EXPECT_GE(width_of(frames.main), 80 * kEditor.columnWidth + kEditor.chromeWidth);
        EXPECT_GE(height_of(frames.main), 25 * kEditor.lineHeight + kEditor.chromeHeight);
        EXPECT_GE(height_of(frames.main), std::floor(height_of(c.screen) / 2));
        // The run window: its screen at the largest whole factor, nothing else around it.
        EXPECT_EQ(width_of(frames.run), 640 * c.runFactor);
        EXPECT_EQ(height_of(frames.run), kRunBar + 400 * c.runFactor);
        if (c.room) {
            // Side by side: no window covers another, and the debugger shows 20 lines.
            EXPECT_FALSE(overlap(frames.run, frames.main));
            EXPECT_FALSE(overlap(frames.debug, frames.main));
            EXPECT_FALSE(overlap(frames.debug, frames.run));
            EXPECT_GE(height_of(frames.debug), 20 * kDebug.lineHeight + kDebug.chromeHeight);
            EXPECT_GE(width_of(frames.debug), kDebugLeastWidth);
        } else {
            // The run window at the right edge leaves the left of the list showing.
            EXPECT_EQ(frames.run.right, c.screen.right - kScreenEdgeRoom);
            EXPECT_GT(frames.run.left, frames.main.left + 100);
        }
    }
}

TEST(FirstStartFrames, TheEditorKeepsItsCornerAndTheOthersGoBesideIt)
{
    const TFirstStartFrames at1080 = first_start_frames({0, 0, 1919, 1079}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(at1080.main.left, 5);
    EXPECT_EQ(at1080.main.top, 24);
    EXPECT_EQ(height_of(at1080.main), 540) << "half of 1080";
    EXPECT_EQ(width_of(at1080.main), 670);
    EXPECT_EQ(at1080.run.left, 685) << "10 right of the editor";
    EXPECT_EQ(at1080.run.top, 24);
    EXPECT_EQ(at1080.debug.left, 685) << "below the run window";
    EXPECT_EQ(at1080.debug.top, 24 + 427 + 10 + 24) << "with room for its title bar";
    EXPECT_EQ(at1080.debug.bottom, 1074);

    // Larger rows: no room below the run window, but right of it.
    const TFirstStartFrames tall = first_start_frames({0, 0, 1919, 1079}, kEditor, kRunBar, {22, 240});
    EXPECT_EQ(tall.debug.left, 1335);
    EXPECT_EQ(tall.debug.top, 24);
    EXPECT_EQ(tall.debug.right, 1914);

    const TFirstStartFrames at768 = first_start_frames({0, 0, 1023, 767}, kEditor, kRunBar, kDebug);
    EXPECT_EQ(at768.run.left, 1019 - 640) << "at the right edge";
    EXPECT_EQ(at768.run.top, 44);
    EXPECT_EQ(height_of(at768.main), 25 * 17 + 60) << "25 lines are more than half of 768";
    // No room clear of the others: the old corner, grown to 20 lines.
    EXPECT_EQ(at768.debug.left, 45);
    EXPECT_EQ(height_of(at768.debug), 20 * 17 + 240);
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
        {"its title bar just on the screen", {1850, 1000, 2345, 1276}, {1850, 1000, 2345, 1276}},
        {"on a removed third screen", {3300, 200, 3795, 476}, {1419, 200, 1914, 476}},
        {"on a removed screen to the left", {-1500, 300, -1005, 576}, {0, 300, 495, 576}},
        {"below the second screen", {2000, 1100, 2495, 1376}, {1419, 798, 1914, 1074}},
        {"above every screen", {100, -400, 595, -124}, {100, 24, 595, 300}},
        {"only its left pixels on a screen", {3190, 100, 3685, 376}, {1419, 100, 1914, 376}},
        {"larger than the first screen", {5000, 0, 7999, 1999}, {0, 24, 1914, 1074}},
    };
    for (const Case& c : cases) EXPECT_EQ(frame_on_screens(c.frame, {left, right}), c.placed) << c.name;
}

}  // namespace
