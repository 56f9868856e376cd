#include "ui/runwindow/ZoomedPicture.h"

#include <QPainter>
#include <QRegion>
#include <cmath>

namespace {

// The view's pixels (a whole rectangle of them) that the screen's `screen` covers in a
// picture that is not a whole multiple of the screen.
QRect fitted_rect_of(const TZoomLayout& zoom, const QRectF& screen)
{
    const double sx = double(zoom.Width()) / kZoomScreenWidth;
    const double sy = double(zoom.Height()) / kZoomScreenHeight;
    const int left = zoom.left + static_cast<int>(std::floor(screen.left() * sx));
    const int top = zoom.top + static_cast<int>(std::floor(screen.top() * sy));
    const int right = zoom.left + static_cast<int>(std::ceil(screen.right() * sx));
    const int bottom = zoom.top + static_cast<int>(std::ceil(screen.bottom() * sy));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QRect view_rect_of(const TZoomLayout& zoom, const QRect& screen)
{
    if (screen.isEmpty()) return {};
    if (!zoom.IsWhole()) {
        // A smoothed pixel reaches into its neighbours' view pixels.
        const QRectF reach = QRectF(screen).adjusted(-1, -1, 1, 1);
        return fitted_rect_of(zoom, reach) & QRect(zoom.left, zoom.top, zoom.Width(), zoom.Height());
    }
    return QRect(zoom.left + screen.left() * zoom.factor, zoom.top + screen.top() * zoom.factor,
                 screen.width() * zoom.factor, screen.height() * zoom.factor);
}

void paint_zoomed(QPainter& painter, const QImage& screen, const TZoomLayout& zoom, const QSize& viewSize,
                  const QRect& dirty)
{
    const QRect picture(zoom.left, zoom.top, zoom.Width(), zoom.Height());
    const QRegion around = QRegion(QRect(QPoint(0, 0), viewSize)).subtracted(picture) & dirty;
    for (const QRect& part : around) painter.fillRect(part, Qt::black);

    const QRect shown = dirty & picture;
    if (shown.isEmpty()) return;
    painter.save();
    if (zoom.IsWhole()) {
        // The screen pixels that the dirty part touches, whole.
        const int f = zoom.factor;
        const QRect pixels(QPoint((shown.left() - zoom.left) / f, (shown.top() - zoom.top) / f),
                           QPoint((shown.right() - zoom.left) / f, (shown.bottom() - zoom.top) / f));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(view_rect_of(zoom, pixels), screen, pixels);
    } else {
        // Pixels of uneven widths would make strokes of uneven widths: the picture is
        // smoothed. It is drawn whole, clipped to the dirty part, so that each part is
        // drawn exactly as the whole picture would be.
        painter.setClipRect(shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(picture), screen);
    }
    painter.restore();
}
