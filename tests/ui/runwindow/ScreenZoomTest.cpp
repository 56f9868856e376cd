// The zoom of the run window's screen without a window: the factor for a room, where
// the picture lies, the screen pixel under a point, and the picture painted with
// whole square pixels on black.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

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

// Full screen: as large as the view allows at 16:10, centred; a whole factor where the
// view holds one exactly, and 1x in a view smaller than the screen.
TEST(ScreenZoom, FullScreenFillsTheViewAtTheScreensAspect)
{
    struct Case {
        const char* name;
        int width, height;
        int left, top, pictureWidth, pictureHeight;
        bool whole;
    };
    const Case cases[] = {
        {"1366 x 768 less a menu bar", 1366, 742, 89, 0, 1187, 742, false},
        {"1024 x 768 less a menu bar", 1024, 742, 0, 51, 1024, 640, false},
        {"1920 x 1080 less a menu bar", 1920, 1054, 117, 0, 1686, 1054, false},
        {"exactly 2x", 1280, 800, 0, 0, 1280, 800, true},
        {"smaller than the screen", 600, 300, 0, 0, 640, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TZoomLayout got = filled_layout(c.width, c.height);
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.top, c.top);
        EXPECT_EQ(got.Width(), c.pictureWidth);
        EXPECT_EQ(got.Height(), c.pictureHeight);
        EXPECT_EQ(got.IsWhole(), c.whole);
    }
    // A point goes to the pixel under it in a fitted picture too.
    const TZoomLayout fitted = filled_layout(1366, 742);
    EXPECT_EQ(screen_point_of(fitted, 89 + 200.5 * 1187 / 640, 300.5 * 742 / 400), (TZoomPoint{200, 300}));
    EXPECT_EQ(screen_point_of(fitted, 88, 741), (TZoomPoint{0, 399}));
    EXPECT_EQ(screen_point_of(fitted, 1365, 0), (TZoomPoint{639, 0}));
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

// A fitted picture fills its rectangle on black, and a changed part repainted alone
// leaves the view as the whole picture of the new screen painted at once, to a level.
TEST(ZoomedPicture, AFittedPictureRepaintedInPartsEqualsItPaintedWhole)
{
    QImage before(kZoomScreenWidth, kZoomScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            before.setPixel(x, y, qRgb(x & 0xFF, 40 + (y & 0x7F), (x ^ y) & 1 ? 255 : 9));
    QImage after = before;
    // Its left and top edges fall just after a view pixel's edge, where the smoothing of the
    // pixels beside it reaches the view pixel before.
    const QRect changed(96, 103, 37, 21);
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x) after.setPixel(x, y, qRgb(255, 255, 255));
    const QSize viewSize(1366, 742);
    const TZoomLayout zoom = filled_layout(viewSize.width(), viewSize.height());
    ASSERT_FALSE(zoom.IsWhole());
    auto paint = [&](QImage& view, const QImage& screen, const QRect& dirty) {
        QPainter painter(&view);
        paint_zoomed(painter, screen, zoom, viewSize, dirty);
    };
    QImage whole(viewSize, QImage::Format_RGB32);
    whole.fill(qRgb(1, 2, 3));
    paint(whole, after, whole.rect());
    QImage inParts(viewSize, QImage::Format_RGB32);
    inParts.fill(qRgb(1, 2, 3));
    paint(inParts, before, inParts.rect());
    paint(inParts, after, view_rect_of(zoom, changed));
    // The smoothing may round a channel the other way where it is drawn in parts.
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = inParts.pixel(x, y);
            const QRgb b = whole.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1)
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "pixels of the repainted part differ from the whole picture";

    const QRect picture(zoom.left, zoom.top, zoom.Width(), zoom.Height());
    for (const QPoint& at : {QPoint(picture.left() - 1, 300), QPoint(picture.right() + 1, 300)})
        EXPECT_EQ(whole.pixel(at) & 0xFFFFFF, 0u) << at.x() << " is black";
    for (const QPoint& at : {picture.topLeft(), picture.bottomRight(), picture.center()})
        EXPECT_NE(whole.pixel(at) & 0xFFFFFF, 0u) << at.x() << ", " << at.y() << " shows the screen";
}

TEST(ZoomedPicture, AChangedScreenRectangleRepaintsItsWholeSquares)
{
    const TZoomLayout zoom{3, 5, 7};
    EXPECT_EQ(view_rect_of(zoom, QRect(0, 0, 640, 400)), QRect(5, 7, 1920, 1200));
    EXPECT_EQ(view_rect_of(zoom, QRect(10, 20, 2, 1)), QRect(35, 67, 6, 3));
    EXPECT_TRUE(view_rect_of(zoom, QRect()).isEmpty());
}

}  // namespace
