#include "ui/runwindow/ZoomedPicture.h"

#include <QPainter>
#include <QRegion>

QRect view_rect_of(const TZoomLayout& zoom, const QRect& screen)
{
    if (screen.isEmpty()) return {};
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
    // The screen pixels that the dirty part touches, whole.
    const int f = zoom.factor;
    const QRect pixels(QPoint((shown.left() - zoom.left) / f, (shown.top() - zoom.top) / f),
                       QPoint((shown.right() - zoom.left) / f, (shown.bottom() - zoom.top) / f));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(view_rect_of(zoom, pixels), screen, pixels);
    painter.restore();
}
