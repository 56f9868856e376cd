#pragma once
// What the run window draws and copies of the screen: the snapshot a redraw draws
// from, the rectangle it covers, the point a mouse is at, the font metrics the devices
// lay text out with and the screen's size. The snapshot, the rectangle and the point are
// the devices' types; the windows take them from here, and read the screen's pages only
// through these calls, which take its locks.

#include <cstdint>
#include <vector>

#include "hostlink/GrphPoint.h"
#include "hostlink/ScreenRect.h"
#include "hostlink/ScreenSnapshot.h"

class TBasicRsrc;

// The screen in dots, as the devices have it (RunScreen.cpp checks).
inline constexpr int kRunScreenWidth = 640;
inline constexpr int kRunScreenHeight = 400;

// The metrics of the screen font, in pixels, that the devices lay text out with.
struct TRunFontHeight {
    float ascent = 13;
    float descent = 3;
    float leading = 0;
};

// Gives the devices the metrics of the font the screen is drawn with.
void set_font_height(TBasicRsrc& rsrc, const TRunFontHeight& height);

// The whole screen, as a redraw of all of it sees it.
TScreenSnapshot whole_screen_snapshot(const TBasicRsrc& rsrc);

// The true colours of graphics page `page` (−1: the displayed one), row by row,
// kRunScreenWidth × kRunScreenHeight words 0xFFRRGGBB. Empty when there is no such
// page to show (the displayed page is none).
std::vector<uint32_t> graphics_page_pixels(const TBasicRsrc& rsrc, int page);
