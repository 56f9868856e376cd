#pragma once
// What the run window draws and copies of the screen: the snapshot a redraw draws
// from, the rectangle it covers, the font metrics the devices lay text out with and
// the screen's size. The types belong to the devices; the windows take them from
// here, and read the screen's pages only through these calls, which take its locks.

#include <cstdint>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/host/ScreenRect.h"
#include "machine/screen/ScreenSnapshot.h"

inline constexpr int kRunScreenWidth = TBasicRsrc::SCREEN_WIDTH;
inline constexpr int kRunScreenHeight = TBasicRsrc::SCREEN_HEIGHT;

// The whole screen, as a redraw of all of it sees it.
TScreenSnapshot whole_screen_snapshot(const TBasicRsrc& rsrc);

// The true colours of graphics page `page` (−1: the displayed one), row by row,
// kRunScreenWidth × kRunScreenHeight words 0xFFRRGGBB. Empty when there is no such
// page to show (the displayed page is none).
std::vector<uint32_t> graphics_page_pixels(const TBasicRsrc& rsrc, int page);
