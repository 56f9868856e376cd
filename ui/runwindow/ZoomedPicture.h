#pragma once
// The run view's picture at its zoom (ScreenZoom.h): the 640 × 400 back buffer drawn
// with every screen pixel a whole square of window pixels, nearest neighbour only, and
// black around it; a picture fitted to the full screen at no whole factor is smoothed.

#include <QImage>
#include <QRect>

#include "ui/runwindow/ScreenZoom.h"

class QPainter;

// The view's pixels that show the screen's pixels `screen`.
QRect view_rect_of(const TZoomLayout& zoom, const QRect& screen);

// Paints the part `dirty` of a view of `viewSize`: black outside the picture, the
// screen pixels that `dirty` touches inside it.
void paint_zoomed(QPainter& painter, const QImage& screen, const TZoomLayout& zoom, const QSize& viewSize,
                  const QRect& dirty);
