#include "session/RunScreen.h"

#include <algorithm>
#include <mutex>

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
    if (page < 0 || page >= GRPH_PAGE_COUNT) return {};
    const TGraphicsPage& source = rsrc.Graphics.Page(static_cast<int8_t>(page));
    std::lock_guard<std::mutex> lock(source.ColourLock());
    const uint32_t* bits = source.ColourBits();
    return std::vector<uint32_t>(bits, bits + static_cast<size_t>(kRunScreenWidth) * kRunScreenHeight);
}
