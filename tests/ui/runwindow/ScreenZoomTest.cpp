// The zoom of the run window's screen without a window: the factor for a room, where
// the picture lies, the screen pixel under a point, and the picture painted with
// whole square pixels on black.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/runwindow/ScreenZoom.h"
#include "ui/runwindow/ZoomedPicture.h"

namespace {

TEST(ScreenZoom, FitTakesTheLargestWholeFactorTheRoomHolds)
{
    struct Case {
        int width, height, factor;
    };
    const Case cases[] = {
        {640, 400, 1},   {1279, 800, 1},  {1280, 799, 1},  {1280, 800, 2}, {1920, 1054, 2},
        {1920, 1080, 2}, {2560, 1600, 4}, {3840, 2160, 5}, {300, 200, 1},  {0, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_zoom_factor(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

TEST(ScreenZoom, AChosenFactorGivesWayToTheRoomAndThePictureIsCentred)
{
    struct Case {
        const char* name;
        int width, height;
        TZoomChoice choice;
        TZoomLayout layout;
    };
    const Case cases[] = {
        {"1x at its own size", 640, 400, TZoomChoice::X1, {1, 0, 0}},
        {"1x in a 1920 x 1054 view", 1920, 1054, TZoomChoice::X1, {1, 640, 327}},
        {"2x in a 1920 x 1054 view", 1920, 1054, TZoomChoice::X2, {2, 320, 127}},
        {"3x gives way to 2x", 1920, 1054, TZoomChoice::X3, {2, 320, 127}},
        {"Fit in a 1920 x 1054 view", 1920, 1054, TZoomChoice::Fit, {2, 320, 127}},
        {"Fit in 3x and a bit", 1930, 1210, TZoomChoice::Fit, {3, 5, 5}},
        {"4x where it fits", 2600, 1700, TZoomChoice::X4, {4, 20, 50}},
        {"a view smaller than the screen", 600, 300, TZoomChoice::Fit, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const TZoomLayout got = zoom_layout(c.width, c.height, c.choice);
        EXPECT_EQ(got.factor, c.layout.factor) << c.name;
        EXPECT_EQ(got.left, c.layout.left) << c.name;
        EXPECT_EQ(got.top, c.layout.top) << c.name;
    }
}

TEST(ScreenZoom, APointGoesToTheScreenPixelUnderItAndTheEdgeOutsideThePicture)
{
    const TZoomLayout two{2, 320, 127};
    struct Case {
        double x, y;
        TZoomPoint at;
    };
    const Case cases[] = {
        {320, 127, {0, 0}},      {321.9, 128.9, {0, 0}},  {322, 129, {1, 1}}, {720.5, 727, {200, 300}},
        {1599, 926, {639, 399}}, {1600, 927, {639, 399}}, {0, 0, {0, 0}},     {1919, 1053, {639, 399}},
        {319.9, 500, {0, 186}},  {900, 10, {290, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(screen_point_of(two, c.x, c.y), c.at) << c.x << ", " << c.y;
    const TZoomLayout one{1, 0, 0};
    EXPECT_EQ(screen_point_of(one, 200, 300), (TZoomPoint{200, 300}));
}

TEST(ScreenZoom, AStoredChoiceOutsideTheFiveReadsAsFit)
{
    EXPECT_EQ(zoom_choice_of(0), TZoomChoice::Fit);
    EXPECT_EQ(zoom_choice_of(1), TZoomChoice::X1);
    EXPECT_EQ(zoom_choice_of(4), TZoomChoice::X4);
    EXPECT_EQ(zoom_choice_of(5), TZoomChoice::Fit);
    EXPECT_EQ(zoom_choice_of(-1), TZoomChoice::Fit);
}

// Each view pixel shows the screen pixel under it, whole and unblended; the rest is black.
TEST(ZoomedPicture, EveryScreenPixelIsAWholeSquareOnBlack)
{
    QImage screen(kZoomScreenWidth, kZoomScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 1 ? 255 : 0));
    struct Case {
        const char* name;
        QSize view;
        TZoomChoice choice;
        QRect dirty;  // empty: the whole view
    };
    const Case cases[] = {
        {"2x centred", {1300, 850}, TZoomChoice::Fit, {}},
        {"3x centred", {1930, 1210}, TZoomChoice::Fit, {}},
        {"1x centred", {700, 450}, TZoomChoice::X1, {}},
        {"a dirty part across the edge", {1300, 850}, TZoomChoice::X2, {3, 20, 101, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TZoomLayout zoom = zoom_layout(c.view.width(), c.view.height(), c.choice);
        QImage view(c.view, QImage::Format_RGB32);
        view.fill(qRgb(1, 2, 3));
        const QRect dirty = c.dirty.isEmpty() ? QRect(QPoint(0, 0), c.view) : c.dirty;
        {
            QPainter painter(&view);
            paint_zoomed(painter, screen, zoom, c.view, dirty);
        }
        const QRect picture(zoom.left, zoom.top, zoom.Width(), zoom.Height());
        int wrong = 0;
        for (int y = 0; y < view.height() && wrong < 5; ++y)
            for (int x = 0; x < view.width() && wrong < 5; ++x) {
                QRgb want = qRgb(1, 2, 3);
                if (dirty.contains(x, y)) {
                    const TZoomPoint at = screen_point_of(zoom, x, y);
                    want = picture.contains(x, y) ? screen.pixel(at.x, at.y) : qRgb(0, 0, 0);
                }
                if ((view.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << ", " << y;
                }
            }
    }
}

TEST(ZoomedPicture, AChangedScreenRectangleRepaintsItsWholeSquares)
{
    const TZoomLayout zoom{3, 5, 7};
    EXPECT_EQ(view_rect_of(zoom, QRect(0, 0, 640, 400)), QRect(5, 7, 1920, 1200));
    EXPECT_EQ(view_rect_of(zoom, QRect(10, 20, 2, 1)), QRect(35, 67, 6, 3));
    EXPECT_TRUE(view_rect_of(zoom, QRect()).isEmpty());
}

}  // namespace
