// GET@ and PUT@ on a page: the rectangle checks, the five combining modes, clipping at
// the page's edges, and the array picture and glyph images.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "machine/screen/GraphicsPages.h"
#include "machine/screen/PageImage.h"
#include "machine/screen/Raster.h"
#include "tests/machine/screen/GraphicsTestUtil.h"

using gfx_test::index_picture;
using Picture = std::vector<std::string>;

namespace {

class PageImageTest : public testing::Test {
protected:
    TGraphicsPage& Page() { return pages.Page(1); }

    // Builds a raster covering the rectangle from (x0, y0) to (x1, y1), corners included, and
    // draws it in palette number `colour` through the pages' palette, the same path the tests use
    // for single points.
    void Fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int8_t colour)
    {
        TRaster r;
        raster_rect_fill(r, x0, y0, x1, y1);
        draw_raster(Page(), pages.GrphColPal, r, colour);
    }

    // An image whose pixel (x, y) is `pixel(x, y)`.
    template <typename F>
    static TPixelImage MakeImage(int32_t w, int32_t h, F pixel)
    {
        TPixelImage image(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) set_image_index(image, x, y, pixel(x, y));
        return image;
    }

    // Each of the GRPH_PIXELS colour words must equal the palette word of the index at the same
    // place; ASSERT_EQ ends the helper at the first place that differs.
    void ExpectPlanesAgree()
    {
        for (int i = 0; i < GRPH_PIXELS; ++i)
            ASSERT_EQ(Page().ColourBits()[i], pages.GrphColPal.Word(static_cast<int8_t>(Page().IndexBits()[i])));
    }

    // Each test gets its own pages, so page 1 starts blank;
    // ImageWhosePixelsDoNotFillItsSizeDrawsNothing counts on every index there being zero.
    TGraphicsPages pages;
};

struct TGetCase {
    const char* name;
    int64_t x1, y1, x2, y2;
    bool ok;
    // `ok` is the expected result when get_page_image's last argument is false. Going by the rows,
    // the setting only lets one-pixel rows and columns through; inverted or off-page rectangles
    // fail either way.
    bool okUnderTheSetting;  // which takes one-pixel rows and columns
};

// "sum of STEP past 32 bits" puts x2 at twice INT32_MAX, past the page and past int32; "lowest
// corner" puts x1 at INT64_MIN, where x2 - x1 would overflow int64. Both must fail, not wrap into
// range.
const TGetCase GET_CASES[] = {
    {"one pixel wide", 10, 10, 10, 20, false, true},
    {"one pixel high", 10, 10, 20, 10, false, true},
    {"two by two", 10, 10, 11, 11, true, true},
    {"one pixel", 639, 399, 639, 399, false, true},
    {"right to left", 20, 10, 10, 20, false, false},
    {"bottom to top", 10, 20, 20, 10, false, false},
    {"whole page", 0, 0, 639, 399, true, true},
    {"left of the page", -1, 0, 5, 5, false, false},
    {"above the page", 0, -1, 5, 5, false, false},
    {"right of the page", 630, 0, 640, 5, false, false},
    {"below the page", 0, 390, 5, 400, false, false},
    {"sum of STEP past 32 bits", 10, 10, int64_t{std::numeric_limits<int32_t>::max()} * 2, 20, false, false},
    {"lowest corner", std::numeric_limits<int64_t>::min(), 0, 5, 5, false, false},
};

class GetImageTest : public PageImageTest, public testing::WithParamInterface<TGetCase> {};

TEST_P(GetImageTest, ChecksTheRectangle)
{
    const TGetCase& c = GetParam();
    // Each rectangle is tried both without and with the setting, and the failure message says
    // which.
    for (const bool setting : {false, true}) {
        const auto image = get_page_image(Page(), c.x1, c.y1, c.x2, c.y2, setting);
        const bool ok = setting ? c.okUnderTheSetting : c.ok;
        ASSERT_EQ(image.has_value(), ok) << (setting ? "under the setting" : "without the setting");
        if (ok) {
            // Width and height are inclusive: 0 to 639 gives 640, and 10 to 11 gives 2.
            EXPECT_EQ(image->Width, c.x2 - c.x1 + 1);
            EXPECT_EQ(image->Height, c.y2 - c.y1 + 1);
        }
    }
}

// Spaces in the case names become underscores, because gtest only accepts letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Rectangles, GetImageTest, testing::ValuesIn(GET_CASES), [](const auto& testInfo) {
    std::string name = testInfo.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

// A 3-by-4 grab at (100, 50) over a dot of 12 at its corner and a 2-by-2 fill of 5 at (101..102,
// 51..52). Row 3 (y = 53) and column 0 below the dot were never drawn, so they read 0.
TEST_F(PageImageTest, GetCopiesThePaletteNumbers)
{
    Fill(101, 51, 102, 52, 5);
    TRaster dot;
    raster_point(dot, 100, 50);
    draw_raster(Page(), pages.GrphColPal, dot, 12);
    const auto image = get_page_image(Page(), 100, 50, 102, 53);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels, MakeImage(3, 4, [](int32_t x, int32_t y) -> uint8_t {
                                 if (x == 0 && y == 0) return 12;
                                 return (x >= 1 && y >= 1 && y <= 2) ? 5 : 0;
                             }).Pixels);
}

// `number` is the mode as a number, `v` the image's pixel, `under` the page's pixel, and
// `expected` their combination.
struct TModeCase {
    int64_t number;
    uint8_t v, under, expected;
};

TEST(PutModeTest, CombinesImageAndPage)
{
    // With 3 over 6: PSET keeps 3, PRESET gives 15 - 3 = 12, OR 3|6 = 7, AND 3&6 = 2, XOR 3^6 = 5.
    const TModeCase cases[] = {
        {0, 3, 6, 3},   // PSET
        {1, 3, 6, 12},  // PRESET
        {1, 7, 0, 8},   // PRESET of 7 is 8 also with eight colours
        {2, 3, 6, 7},   // OR
        {3, 3, 6, 2},   // AND
        {4, 3, 6, 5},   // XOR
    };
    for (const TModeCase& c : cases) {
        const auto mode = put_mode_of(c.number);
        ASSERT_TRUE(mode);
        EXPECT_EQ(combine_put_pixel(*mode, c.v, c.under), c.expected) << "mode " << c.number;
    }
    // Only 0 to 4 name a mode; numbers on either side give an empty result.
    EXPECT_FALSE(put_mode_of(5));
    EXPECT_FALSE(put_mode_of(-1));
}

TEST_F(PageImageTest, PutDrawsEveryModeOverThePage)
{
    // The page is all 6 and the image's pixel is x + 2y. Each mode lands 10 columns further right,
    // so the 2-wide results never overlap. For example, XOR gives 0^6 = 6, 1^6 = 7, 2^6 = 4, 3^6 =
    // 5, hence "67", "45".
    Fill(0, 0, 639, 399, 6);
    const TPixelImage image = MakeImage(2, 2, [](int32_t x, int32_t y) { return static_cast<uint8_t>(x + 2 * y); });
    const struct {
        TPutMode mode;
        Picture expected;
        // clang-format off
    } cases[] = {
        {TPutMode::PSet, {"01", "23"}},   {TPutMode::PReset, {"FE", "DC"}}, {TPutMode::Or, {"67", "67"}},
        {TPutMode::And, {"00", "22"}},    {TPutMode::Xor, {"67", "45"}},
    };
    // clang-format on
    int64_t x = 10;
    for (const auto& c : cases) {
        put_page_image(Page(), pages.GrphColPal, image, x, 20, c.mode);
        EXPECT_EQ(index_picture(Page(), static_cast<int>(x), 20, 2, 2), c.expected);
        // The pixel just right of each result still holds 6, so the put writes no wider than the
        // image.
        EXPECT_EQ(Page().IndexAt(static_cast<int>(x) + 2, 20), 6);
        x += 10;
    }
    ExpectPlanesAgree();
}

TEST_F(PageImageTest, XorTwiceRestoresThePage)
{
    Fill(5, 5, 30, 30, 3);
    // The 21-by-21 grab from the corner includes the edge of the filled square. Putting it at (15,
    // 17) overlaps both the square and blank page, and v^v^u = u restores every index.
    const auto image = get_page_image(Page(), 0, 0, 20, 20);
    ASSERT_TRUE(image);
    std::vector<uint8_t> before(Page().IndexBits(), Page().IndexBits() + GRPH_PIXELS);
    put_page_image(Page(), pages.GrphColPal, *image, 15, 17, TPutMode::Xor);
    put_page_image(Page(), pages.GrphColPal, *image, 15, 17, TPutMode::Xor);
    EXPECT_EQ(std::vector<uint8_t>(Page().IndexBits(), Page().IndexBits() + GRPH_PIXELS), before);
    ExpectPlanesAgree();
}

TEST_F(PageImageTest, PutClipsAtThePageEdges)
{
    const TPixelImage image = MakeImage(4, 3, [](int32_t, int32_t) { return uint8_t{9}; });
    // Only columns 638..639 and rows 398..399 lie on the page, so just a 2-by-2 corner of the
    // image is drawn.
    put_page_image(Page(), pages.GrphColPal, image, 638, 398, TPutMode::PSet);
    EXPECT_EQ(index_picture(Page(), 636, 396, 4, 4), (Picture{"0000", "0000", "0099", "0099"}));

    // At (-2, -1), image columns 2..3 and rows 1..2 land on page columns 0..1 and rows 0..1.
    put_page_image(Page(), pages.GrphColPal, image, -2, -1, TPutMode::PSet);
    EXPECT_EQ(index_picture(Page(), 0, 0, 4, 3), (Picture{"9900", "9900", "0000"}));

    // Wholly off the page, as far as the coordinates go: nothing changes.
    std::vector<uint8_t> before(Page().IndexBits(), Page().IndexBits() + GRPH_PIXELS);
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    // Positions 640 and 400 start just past the right and bottom edges; -4 and -3 end the 4-wide,
    // 3-high image just before the left and top edges. The int64 extremes test that adding the
    // size or clipping does not wrap onto the page.
    const int64_t places[][2] = {{640, 0}, {0, 400}, {-4, 0}, {0, -3}, {lo, lo}, {hi, hi}, {lo, 0}, {0, hi}};
    for (const auto& p : places) put_page_image(Page(), pages.GrphColPal, image, p[0], p[1], TPutMode::PSet);
    EXPECT_EQ(std::vector<uint8_t>(Page().IndexBits(), Page().IndexBits() + GRPH_PIXELS), before);
    ExpectPlanesAgree();
}

TEST_F(PageImageTest, ImageWhosePixelsDoNotFillItsSizeDrawsNothing)
{
    // Neither image may draw: one holds 3 pixels for a 4-by-4 size, the other has a negative
    // width. PRESET over a zero page would leave nonzero indices (15 - 0 in the mode test's
    // terms), so every index staying zero shows nothing was written.
    TPixelImage image(4, 4);
    image.Pixels.resize(3);
    put_page_image(Page(), pages.GrphColPal, image, 0, 0, TPutMode::PReset);
    TPixelImage negative;
    negative.Width = -3;
    negative.Height = 2;
    put_page_image(Page(), pages.GrphColPal, negative, 10, 0, TPutMode::PReset);
    EXPECT_EQ(std::count(Page().IndexBits(), Page().IndexBits() + GRPH_PIXELS, 0), GRPH_PIXELS);
}

TEST(BitPlaneImageTest, UnpacksRowsPlaneByPlane)
{
    // Width 8, height 1, three planes: plane 0 all set.
    const uint8_t oneRow[] = {0xFF, 0x00, 0x00};
    // Three planes of one 8-pixel row take one byte each. Plane 0 is all set, so every index is 1.
    // Two bytes are too few, and decoding fails.
    auto image = decode_bit_plane_image(8, 1, 3, oneRow);
    ASSERT_TRUE(image);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image_index(*image, x, 0), 1);
    EXPECT_FALSE(decode_bit_plane_image(8, 1, 3, std::span(oneRow, 2)));

    // Width 10 (two bytes a plane row), height 2, four planes; bit 7 is the leftmost.
    const uint8_t bytes[] = {
        0x80, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40,  // row 0: planes 0 to 3
        0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,  // row 1
    };
    // A 10-pixel plane row takes 2 bytes, so each image row is 8 bytes, with plane p adding 2^p.
    // Pixel 9 of row 0 is bit 6 of the second byte, set in planes 0, 1 and 3, giving 11. Pixel 7
    // of row 1 is bit 0 of each plane's first byte, giving 15.
    image = decode_bit_plane_image(10, 2, 4, bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image_index(*image, 0, 0), 1);
    EXPECT_EQ(image_index(*image, 9, 0), 1 + 2 + 8);
    EXPECT_EQ(image_index(*image, 7, 1), 15);
    EXPECT_EQ(image_index(*image, 8, 1), 0);
    // Each plane row is rounded up to whole bytes: (10 + 7) / 8 = 2, times 2 rows and 4 planes,
    // gives 16. A width of 65535 rounds to 8192 bytes a row.
    EXPECT_EQ(bit_plane_byte_count(10, 2, 4), 16);
    EXPECT_EQ(bit_plane_byte_count(0, 2, 4), 0);
    EXPECT_EQ(bit_plane_byte_count(65535, 65535, 4), INT64_C(8192) * 65535 * 4);

    // No size, no pixels.
    image = decode_bit_plane_image(0, 5, 3, {});
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->Pixels.empty());
}

TEST(GlyphImageTest, InkTakesTheForegroundColour)
{
    uint16_t rows[16] = {};
    rows[0] = 0x8001;
    rows[15] = 0x0100;
    // Bit 15 of each row is column 0: 0x8001 marks columns 0 and 15 of row 0, and 0x0100 marks
    // column 7 of row 15. Set bits take 7 and clear bits take 1.
    const TPixelImage image = glyph_image(rows, 16, 7, 1);
    EXPECT_EQ(image.Width, 16);
    EXPECT_EQ(image.Height, 16);
    EXPECT_EQ(image_index(image, 0, 0), 7);
    EXPECT_EQ(image_index(image, 15, 0), 7);
    EXPECT_EQ(image_index(image, 1, 0), 1);
    EXPECT_EQ(image_index(image, 7, 15), 7);
    EXPECT_EQ(image_index(image, 8, 15), 1);
}

}  // namespace
