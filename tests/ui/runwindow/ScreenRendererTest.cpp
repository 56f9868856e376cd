// The one screen renderer: what it draws of a rectangle of the devices' screen, for
// the run view and the Composition copy alike.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <mutex>

#include "machine/devices/BasicRsrc.h"
#include "ui/runwindow/RunFont.h"
#include "ui/runwindow/ScreenRenderer.h"

namespace {

// The whole 640 by 400 screen, used where a test renders everything.
const TScreenRect kWholeScreen{0, 0, 640, 400};
// A colour the renderer never draws. It is filled in before each render, so a pixel that still
// holds it was not touched.
const QRgb kMarker = qRgb(0x12, 0x34, 0x56);

class ScreenRenderer : public ::testing::Test {
protected:
    // The device takes the font's height before any render, and the image starts as the marker
    // everywhere.
    ScreenRenderer() : font(run_font_from_prefs()), image(640, 400, QImage::Format_RGB32)
    {
        set_font_height(rsrc, font_height_of(font));
        image.fill(kMarker);
    }

    // Snapshots only the given area and draws it there. withCursor decides whether the cursor
    // block is drawn: the run view asks for it, a copy does not.
    void Render(const TScreenRect& area, bool withCursor)
    {
        QPainter painter(&image);
        render_screen(painter, rsrc.SnapshotScreen(area), area, font, withCursor);
    }
    // Same as set_cell in the copy tests, with a chosen attribute: four bytes cleared, then the
    // text copied without a terminator.
    void SetCell(int idx, const char* text, uint8_t attr = 7)
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        std::memset(rsrc.TxtBuf[idx], 0, 4);
        std::memcpy(rsrc.TxtBuf[idx], text, std::strlen(text));
        rsrc.TxtAttr[idx] = attr;
    }
    // With graphics off, only text is drawn on black, so LitColumns sees nothing but glyph pixels.
    void HideGraphics()
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        rsrc.GrphShown = 0;
    }
    // The columns in which a pixel differs from black, within rows top to bottom.
    std::pair<int, int> LitColumns(int top, int bottom) const
    {
        // Both stay -1 when nothing is lit, so callers check first before using the pair. The
        // marker is not black too, so the result only means something after a whole-screen render.
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                    if (first < 0 || x < first) first = x;
                    if (x > last) last = x;
                }
        return {first, last};
    }

    TBasicRsrc rsrc;
    QFont font;
    QImage image;
};

TEST_F(ScreenRenderer, EmptyRectangleDrawsNothing)
{
    SetCell(0, "A");
    // A default TScreenRect is empty. Nothing is drawn, not even the A in cell 0, and every pixel
    // keeps the marker.
    Render(TScreenRect{}, true);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), kMarker) << x << "," << y;
}

TEST_F(ScreenRenderer, DrawsOnlyInsideItsRectangle)
{
    // The rectangle's right and bottom edges are drawn: x 8 to 15 and y 16 to 31 turn black. One
    // pixel beyond each edge keeps the marker.
    Render(TScreenRect{8, 16, 15, 31}, false);
    EXPECT_EQ(image.pixel(8, 16), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 31), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 16), kMarker);
    EXPECT_EQ(image.pixel(16, 31), kMarker);
    EXPECT_EQ(image.pixel(8, 32), kMarker);
}

TEST_F(ScreenRenderer, TwoHundredLineModeShowsEachPageRowTwice)
{
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    {
        TGraphicsPage& page = rsrc.Graphics.Page(0);
        std::lock_guard<std::mutex> lock(page.ColourLock());
        // With GrphVertFactor at 2, page row 150 becomes screen rows 300 and 301, and page row 199
        // becomes screen rows 398 and 399, the last two.
        page.ColourBits()[150 * 640 + 10] = red;
        page.ColourBits()[199 * 640 + 20] = blue;
    }
    // The test depends on the device starting in the 200-line mode.
    ASSERT_EQ(rsrc.GrphVertFactor, 2);
    Render(kWholeScreen, false);
    EXPECT_EQ(image.pixel(10, 300), red);
    EXPECT_EQ(image.pixel(10, 301), red);
    EXPECT_EQ(image.pixel(20, 398), blue);
    EXPECT_EQ(image.pixel(20, 399), blue);
    EXPECT_NE(image.pixel(10, 150), red) << "page row 150 is screen rows 300 and 301";
}

TEST_F(ScreenRenderer, HiddenGraphicsAndNoPageGiveBlack)
{
    {
        TGraphicsPage& page = rsrc.Graphics.Page(0);
        std::lock_guard<std::mutex> lock(page.ColourLock());
        // Page 0 is all white, so black at (100, 100) means the page was not shown.
        std::fill_n(page.ColourBits(), 640 * 400, 0xFFFFFFFFu);
    }
    struct Case {
        const char* what;
        bool shown;
        int8_t page;
    };
    const Case cases[] = {{"graphics hidden", false, 0}, {"page 4 displayed", true, 4}};
    for (const Case& c : cases) {
        {
            std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
            rsrc.GrphShown = c.shown;
            rsrc.DisplayPage = c.page;
        }
        // Refilled for each case, so the earlier case's render cannot make this one pass.
        image.fill(kMarker);
        Render(kWholeScreen, false);
        EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0)) << c.what;
    }
}

TEST_F(ScreenRenderer, FortyColumnCharacterInLastColumnLandsAtTheRightEdge)
{
    HideGraphics();
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        // Forty columns make each cell 16 pixels wide, so column 39 spans x 624 to 639.
        // CalcTxtSize again follows the change inside the lock.
        rsrc.TxtCols = 40;
        rsrc.CalcTxtSize();
    }
    SetCell(39, "W");
    Render(kWholeScreen, false);
    const auto [first, last] = LitColumns(0, 15);
    ASSERT_GE(first, 0) << "the character is drawn";
    EXPECT_GE(first, 624);
    EXPECT_LE(last, 639);
    EXPECT_GE(last - first, 8) << "the character is stretched to twice its width";
}

TEST_F(ScreenRenderer, TwoColumnCharacterIsDrawnOnceFromItsLeftCell)
{
    HideGraphics();
    SetCell(0, "漢");
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        // Marks cell 1 as the right half of the character in cell 0.
        rsrc.TxtBuf[1][0] = TBasicRsrc::CELL_RIGHT_HALF;
    }
    Render(kWholeScreen, false);
    // The first 16 by 16 pixels, kept to compare with the render of the right half alone.
    const QImage whole = image.copy(0, 0, 16, 16);
    const auto [first, last] = LitColumns(0, 15);
    ASSERT_GE(first, 0);
    EXPECT_GE(last, 8) << "the glyph covers both cells";

    // A rectangle of the right half alone redraws the same pixels, not an empty cell.
    image.fill(kMarker);
    // Only x 8 to 15, cell 1, is redrawn. Its pixels must equal the right half of the whole glyph,
    // so the renderer draws the glyph from cell 0 even when only cell 1 is asked for.
    Render(TScreenRect{8, 0, 15, 15}, false);
    EXPECT_EQ(image.copy(8, 0, 8, 16), whole.copy(8, 0, 8, 16));
}

// A PC-98 one-byte code shown by a glyph that fonts have only full-width (the light
// box line of 0x95): drawn within its one column, the next cell's left alone.
TEST_F(ScreenRenderer, FullWidthGlyphOfOneColumnStaysInItsColumn)
{
    HideGraphics();
    SetCell(0, "─");
    Render(kWholeScreen, false);
    const auto [first, last] = LitColumns(0, 15);
    ASSERT_GE(first, 0) << "the glyph is drawn";
    // The glyph stays within x 0 to 7, without spilling into cell 1, although the font has it only
    // at full width.
    EXPECT_LE(last, 7) << "within its own column";
    EXPECT_GE(last - first, 4) << "a line across the cell";
}

TEST_F(ScreenRenderer, CursorBlockOnlyWhereAskedFor)
{
    HideGraphics();
    {
        std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
        rsrc.CsrIdx = 81;  // row 1, column 1
        rsrc.CsrShown = 1;
        rsrc.CsrBlink = 1;
    }
    // The cursor block takes the colour of text palette entry 7.
    const QRgb white = qRgb(rsrc.TxtColPal[7].red, rsrc.TxtColPal[7].green, rsrc.TxtColPal[7].blue);
    Render(kWholeScreen, true);
    // Cell 81 spans x 8 to 15 and y 16 to 31. Both corners of that span are in the block, and x 16
    // is already past it.
    EXPECT_EQ(image.pixel(8, 16), white);
    EXPECT_EQ(image.pixel(15, 31), white);
    EXPECT_EQ(image.pixel(16, 31), qRgb(0, 0, 0)) << "the block covers one cell";

    image.fill(kMarker);
    Render(kWholeScreen, false);
    // The same screen drawn without the cursor leaves that cell black.
    EXPECT_EQ(image.pixel(8, 16), qRgb(0, 0, 0)) << "a copy shows no cursor";
}

}  // namespace
