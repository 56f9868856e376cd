/*
 * Clears pages, converts a page's colour-index plane into true colour after a palette change,
 * answers POINT and builds the screen image from the displayed page. A palette change marks every
 * page, and TransferGrphBmpPalToReal converts only the displayed page and clears its mark, so the
 * other pages wait until they are shown. Composition holds only the true-colour lock, and fills
 * from a page that is still uniform without making its plane.
 */
#include "machine/screen/GraphicsPages.h"

#include <algorithm>
#include <optional>
#include <utility>

TGraphicsPages::TGraphicsPages() = default;

void TGraphicsPages::ClearGrphBuf(int8_t page, int8_t bgCol)
{
    LastPoint = TGrphPoint{};
    Page(page).Fill(static_cast<uint8_t>(bgCol), GrphColPal.Word(bgCol));
}

void TGraphicsPages::PaletteChanged(int8_t displayPage, int8_t vertFactor)
{
    PalDirty.fill(true);
    TransferGrphBmpPalToReal(displayPage, vertFactor);
}

bool TGraphicsPages::TransferGrphBmpPalToReal(int8_t displayPage, int8_t vertFactor)
{
    // Every number outside 0 to 3, GRPH_NO_PAGE included, returns before the mark array is
    // indexed.
    if (displayPage < 0 || displayPage >= GRPH_PAGE_COUNT || !PalDirty[displayPage]) return false;
    transfer_index_to_colour(Page(displayPage), GrphColPal, vertFactor);
    PalDirty[displayPage] = false;
    return true;
}

int32_t TGraphicsPages::PointIndex(int8_t page, int64_t x, int64_t y) const
{
    if (!on_page(x, y)) return -1;
    return Page(page).IndexAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void transfer_index_to_colour(TGraphicsPage& page, const TGraphicsPalette& palette, int8_t vertFactor)
{
    // Factor 2 converts only the first 128000 pixels, rows 0 to 199, which are the rows the screen
    // shows in those modes.
    const int32_t pixels = GRPH_PIXELS / (vertFactor == 2 ? 2 : 1);
    // The colour-index lock is taken first, the order the page header requires of operations that
    // hold both locks.
    std::lock_guard<std::mutex> indexLock(page.IndexLock());
    std::lock_guard<std::mutex> colourLock(page.ColourLock());
    const uint8_t* index = page.IndexBits();
    uint32_t* colour = page.ColourBits();
    for (int32_t i = 0; i < pixels; ++i) colour[i] = palette.Word(static_cast<int8_t>(index[i]));
}

TScreenRect graphics_rect_to_screen(const TScreenRect& pageRect, int8_t vertFactor)
{
    TScreenRect r = pageRect;
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    if (r.right < r.left) std::swap(r.left, r.right);
    const float factor = vertFactor == 2 ? 2.0f : 1.0f;
    r.top *= factor;
    r.bottom = r.bottom * factor + (vertFactor == 2 ? 1.0f : 0.0f);
    return r;
}

void compose_screen_graphics(const TGraphicsPages& pages, int8_t displayPage, bool grphShown, int8_t vertFactor,
                             uint32_t* out)
{
    compose_screen_graphics_rows(pages, displayPage, grphShown, vertFactor, 0, GRPH_HEIGHT, out);
}

void compose_screen_graphics_rows(const TGraphicsPages& pages, int8_t displayPage, bool grphShown, int8_t vertFactor,
                                  int32_t firstRow, int32_t rowCount, uint32_t* out)
{
    if (!grphShown || displayPage < 0 || displayPage >= GRPH_PAGE_COUNT) {
        std::fill_n(out, static_cast<size_t>(rowCount) * GRPH_WIDTH, 0xFF000000u);
        return;
    }
    const TGraphicsPage& page = pages.Page(displayPage);
    const int32_t factor = vertFactor == 2 ? 2 : 1;
    std::lock_guard<std::mutex> lock(page.ColourLock());
    // A page not drawn on since it was filled has no plane to copy, and needs none made.
    if (const std::optional<uint32_t> uniform = page.UniformColour()) {
        std::fill_n(out, static_cast<size_t>(rowCount) * GRPH_WIDTH, *uniform);
        return;
    }
    for (int32_t i = 0; i < rowCount; ++i) {
        // Screen row firstRow + i reads page row (firstRow + i) / factor: with factor 2, screen
        // rows 398 and 399 both copy page row 199.
        const uint32_t* row = page.ColourBits() + ((firstRow + i) / factor) * GRPH_WIDTH;
        std::copy_n(row, GRPH_WIDTH, out + i * GRPH_WIDTH);
    }
}
