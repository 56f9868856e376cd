/*
 * Bridges the run window's screen types to TBasicRsrc: copies font metrics across, snapshots the
 * whole screen, and copies one graphics page's colours while holding that page's lock.
 */
#include "session/RunScreen.h"

#include <algorithm>
#include <mutex>

#include "machine/devices/BasicRsrc.h"

// Ties the header's constants to the devices' own, so a mismatch fails to compile.
static_assert(kRunScreenWidth == TBasicRsrc::SCREEN_WIDTH && kRunScreenHeight == TBasicRsrc::SCREEN_HEIGHT);
static_assert(TRunFontHeight{}.ascent == TFontHeight{}.ascent && TRunFontHeight{}.descent == TFontHeight{}.descent &&
              TRunFontHeight{}.leading == TFontHeight{}.leading);

void set_font_height(TBasicRsrc& rsrc, const TRunFontHeight& height)
{
    TFontHeight devices;
    devices.ascent = height.ascent;
    devices.descent = height.descent;
    devices.leading = height.leading;
    rsrc.SetFontHeight(devices);
}

TScreenSnapshot whole_screen_snapshot(const TBasicRsrc& rsrc)
{
    return rsrc.SnapshotScreen(TScreenRect{0, 0, kRunScreenWidth, kRunScreenHeight});
}

std::vector<uint32_t> graphics_page_pixels(const TBasicRsrc& rsrc, int page)
{
    if (page == -1) {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        page = rsrc.DisplayPage;
    }
    // DisplayPage is read under ScrLock. A page outside 0 to GRPH_PAGE_COUNT−1 gives an empty
    // vector.
    if (page < 0 || page >= GRPH_PAGE_COUNT) return {};
    const TGraphicsPage& source = rsrc.Graphics.Page(static_cast<int8_t>(page));
    std::lock_guard<std::mutex> lock(source.ColourLock());
    const uint32_t* bits = source.ColourBits();
    // 640 × 400 = 256000 words are copied while the colour lock is held.
    return std::vector<uint32_t>(bits, bits + static_cast<size_t>(kRunScreenWidth) * kRunScreenHeight);
}
