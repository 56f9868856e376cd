/*
 * Paints one rectangle of the emulated 640 × 400 screen from a TScreenSnapshot. screen_pixels_of
 * turns the fractional area into whole pixels, and render_screen clips to them. It then draws the
 * graphics rows, the text cells and optionally the cursor, in that order, so that each lies over
 * the one before. The snapshot holds only the rows from FirstPixelRow and FirstTextRow on, so
 * every lookup subtracts those offsets. A screen of 40 columns has its text drawn into a
 * half-width layer that is then stretched to the full width.
 */
#include "ui/runwindow/ScreenRenderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
// Text is laid out at 8 pixels a column in both widths; 40 columns are stretched.
constexpr int kLayoutColumnWidth = 8;

QColor colour_of(const rgb_color& c)
{
    return QColor(c.red, c.green, c.blue);
}

QColor palette_colour(const TScreenSnapshot& shot, int code)
{
    // Codes outside 0 to 7 are clamped to the nearest entry, so code 9 reads entry 7 and a
    // negative code reads entry 0.
    return colour_of(shot.TxtColPal[std::clamp(code, 0, 7)]);
}

void draw_graphics(QPainter& painter, const TScreenSnapshot& shot, const QRect& pixels)
{
    if (shot.PixelRowCount == 0) return;
    // Wraps the snapshot's bytes, 4 per pixel and 640 pixels a row, as an image that holds only
    // the snapshot's rows.
    const QImage rows(reinterpret_cast<const uchar*>(shot.Graphics.data()), kScreenWidth, shot.PixelRowCount,
                      kScreenWidth * 4, QImage::Format_RGB32);
    // The source is in the snapshot's own rows: screen row 100 with FirstPixelRow 96 reads image
    // row 4.
    const QRect source(pixels.left(), pixels.top() - shot.FirstPixelRow, pixels.width(), pixels.height());
    painter.drawImage(pixels.topLeft(), rows, source);
}

// The cells the pixels touch, widened to the left half of a two-column character
// whose right half lies at the left edge.
void draw_text(QPainter& painter, const TScreenSnapshot& shot, const QRect& pixels)
{
    const int cols = shot.TxtCols;
    if (shot.TextRowCount == 0 || cols <= 0 || shot.CellWidth <= 0 || shot.CellHeight <= 0) return;
    // Rows come from the pixel span, limited to those the snapshot holds: with CellHeight 16,
    // pixels 40 to 70 give rows 2 to 4.
    const int firstRow = std::max(pixels.top() / shot.CellHeight, shot.FirstTextRow);
    const int lastRow = std::min(pixels.bottom() / shot.CellHeight, shot.FirstTextRow + shot.TextRowCount - 1);
    const int firstCol = std::clamp(pixels.left() / shot.CellWidth, 0, cols - 1);
    const int lastCol = std::clamp(pixels.right() / shot.CellWidth, 0, cols - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Cells and Attrs are row-major and start at FirstTextRow, so each row's index is taken
        // relative to it.
        const size_t rowStart = static_cast<size_t>(row - shot.FirstTextRow) * cols;
        int col = firstCol;
        // When the first cell is the right half of a two-column character, drawing starts one cell
        // to the left so that the character is drawn from its left cell; the clip still limits
        // what shows.
        if (col > 0 && shot.Cells[rowStart + col][0] == 0x02) --col;
        for (; col <= lastCol; ++col) {
            const auto& cell = shot.Cells[rowStart + col];
            if (cell[0] == 0x01 || cell[0] == 0x02) continue;
            painter.setPen(palette_colour(shot, shot.Attrs[rowStart + col]));
            const QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(strnlen(cell.data(), 4)));
            // x uses the 8-pixel layout column, not CellWidth; y puts the baseline inside the
            // row's cell.
            const QPointF at(col * kLayoutColumnWidth, shot.TxtBaseline + row * shot.CellHeight);
            // A character of one column that the font draws wider (the glyph of a PC-98
            // one-byte code that fonts have only full-width) is drawn narrowed to it.
            const bool oneColumn = col + 1 >= cols || shot.Cells[rowStart + col + 1][0] != 0x02;
            // Only a one-column character is measured; a two-column one gets 0 and is drawn as it
            // is.
            const int advance = oneColumn ? painter.fontMetrics().horizontalAdvance(text) : 0;
            if (advance <= kLayoutColumnWidth) {
                painter.drawText(at, text);
                continue;
            }
            // save and restore keep the translate and scale from carrying over into the next cell.
            painter.save();
            painter.translate(at);
            // An advance of 16 gives a horizontal scale of 0.5, squeezing the glyph into 8 pixels.
            painter.scale(static_cast<qreal>(kLayoutColumnWidth) / advance, 1.0);
            painter.drawText(QPointF(0, 0), text);
            painter.restore();
        }
    }
}

void draw_cursor(QPainter& painter, const TScreenSnapshot& shot)
{
    const int cols = shot.TxtCols;
    if (!shot.CsrShown || !shot.CsrBlink || cols <= 0) return;
    // CsrIdx is a linear cell index: with 80 columns, 165 is row 2, column 5.
    const int row = shot.CsrIdx / cols;
    const int col = shot.CsrIdx % cols;
    if (row < shot.FirstTextRow || row >= shot.FirstTextRow + shot.TextRowCount) return;
    const size_t cell = static_cast<size_t>(row - shot.FirstTextRow) * cols + col;
    const char first = shot.Cells[cell][0];
    // On a cell whose first byte is 0x01 or 0x02, the cursor takes TxtCol instead of the cell's
    // attribute.
    const int code = (first == 0x01 || first == 0x02) ? shot.TxtCol : shot.Attrs[cell];
    painter.fillRect(QRect(col * shot.CellWidth, row * shot.CellHeight, shot.CellWidth, shot.CellHeight),
                     palette_colour(shot, code));
}

}  // namespace

QRect screen_pixels_of(const TScreenRect& area)
{
    if (area.IsEmpty()) return {};
    // The bounds are rounded outward and clamped to the screen: left 10.5 and right 20.2 cover
    // pixels 10 to 21.
    const int left = static_cast<int>(std::floor(std::max(area.left, 0.0f)));
    const int top = static_cast<int>(std::floor(std::max(area.top, 0.0f)));
    const int right = static_cast<int>(std::ceil(std::min(area.right, kScreenWidth - 1.0f)));
    const int bottom = static_cast<int>(std::ceil(std::min(area.bottom, kScreenHeight - 1.0f)));
    if (right < left || bottom < top) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void render_screen(QPainter& painter, const TScreenSnapshot& shot, const TScreenRect& area, const QFont& font,
                   bool withCursor)
{
    const QRect pixels = screen_pixels_of(area);
    if (pixels.isEmpty() || shot.IsEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The clip keeps every later step, including the stretched layer and a character widened to
    // its left half, inside the area.
    painter.setClipRect(pixels);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    draw_graphics(painter, shot, pixels);
    if (shot.TxtCols == 80) {
        painter.setFont(font);
        draw_text(painter, shot, pixels);
    } else {
        // The layer is 320 pixels wide, one 8-pixel column per text column, so that the stretch
        // below doubles each column to 16.
        QImage layer(kScreenWidth / 2, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter text(&layer);
            text.setRenderHint(QPainter::TextAntialiasing, false);
            text.setFont(font);
            // The cells are chosen by screen pixels; each is drawn at its layer column.
            draw_text(text, shot, pixels);
        }
        // The whole layer is stretched to 640 × 400; the clip restricts it to the area.
        painter.drawImage(QRect(0, 0, kScreenWidth, kScreenHeight), layer);
    }
    // The cursor comes last, so that its block covers the cell's text.
    if (withCursor) draw_cursor(painter, shot);
    painter.restore();
}
