/*
 * Builds the Copy menu's clipboard contents from a screen snapshot: plain text from the cell grid,
 * a picture of one graphics page from raw pixels, and the composition drawn by the run view's
 * renderer.
 */
#include "ui/runwindow/ScreenCopy.h"

#include <QPainter>
#include <cstring>

#include "ui/runwindow/ScreenRenderer.h"

namespace {

constexpr TScreenRect kWholeScreen{0, 0, kRunScreenWidth, kRunScreenHeight};

}  // namespace

std::string screen_copy_text(const TScreenSnapshot& shot)
{
    std::string text;
    const int cols = shot.TxtCols;
    for (int row = 0; row < shot.TextRowCount; ++row) {
        const size_t start = static_cast<size_t>(row) * cols;
        // Trailing empty cells are skipped; with 80 columns and empty cells after column 9, only
        // the first ten are written, and an all-empty row yields just a line feed.
        int last = cols - 1;
        while (last >= 0 && shot.Cells[start + last][0] == 0x01) --last;
        for (int col = 0; col <= last; ++col) {
            const auto& cell = shot.Cells[start + col];
            if (cell[0] == 0x01)
                text += ' ';
            else if (cell[0] != 0x02)
                text.append(cell.data(), strnlen(cell.data(), 4));
        }
        text += '\n';
    }
    return text;
}

QImage graphics_page_image(const std::vector<uint32_t>& pixels)
{
    QImage image(kRunScreenWidth, kRunScreenHeight, QImage::Format_RGB32);
    // Any other pixel count, an empty vector included, gives a black picture instead of reading
    // past the data.
    if (pixels.size() != static_cast<size_t>(kRunScreenWidth) * kRunScreenHeight) {
        image.fill(Qt::black);
        return image;
    }
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<size_t>(y) * kRunScreenWidth,
                    kRunScreenWidth * sizeof(uint32_t));
    return image;
}

QImage composition_image(const TScreenSnapshot& wholeScreen, const QFont& font)
{
    QImage image(kRunScreenWidth, kRunScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    render_screen(painter, wholeScreen, kWholeScreen, font, false);
    return image;
}
