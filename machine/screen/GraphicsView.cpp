/*
 * Keeps the VIEW rectangle and the WINDOW bounds, ordering their corners on entry. Between world
 * coordinates and viewport pixels it maps by a scale and offset that ScaleOf rebuilds from both on
 * every call, so either may change between calls.
 */
#include "machine/screen/GraphicsView.h"

#include <algorithm>
#include <cmath>

#include "machine/screen/GraphicsPage.h"

void TGraphicsView::SetViewport(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    mViewport = TViewRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    mHasViewport = true;
}

TViewRect TGraphicsView::Viewport(int64_t screenRows) const
{
    if (mHasViewport) return mViewport;
    return TViewRect{0, 0, GRPH_WIDTH - 1, screenRows - 1};
}

void TGraphicsView::SetWindow(double x0, double y0, double x1, double y1)
{
    mLeft = std::min(x0, x1);
    mRight = std::max(x0, x1);
    mTop = std::max(y0, y1);
    mBottom = std::min(y0, y1);
    mHasWindow = true;
}

// The window's corners go to the viewport's corners: left to column 0, right to its
// last column, the top (larger y) to row 0 and the bottom to its last row.
TGraphicsView::TScale TGraphicsView::ScaleOf(int64_t screenRows) const
{
    if (!mHasWindow) return {};
    const TViewRect v = Viewport(screenRows);
    TScale s;
    s.x = static_cast<double>(v.right - v.left) / (mRight - mLeft);
    // mBottom is below mTop, so s.y is negative: with 400 rows and window y 0 to 100, s.y = 399 /
    // −100 = −3.99 and offsetY = 399, which maps y 100 to row 0 and y 0 to row 399.
    s.y = static_cast<double>(v.bottom - v.top) / (mBottom - mTop);
    s.offsetX = -mLeft * s.x;
    s.offsetY = -mTop * s.y;
    return s;
}

TViewPoint TGraphicsView::Physical(TViewPoint world, int64_t screenRows) const
{
    if (!mHasWindow) return world;
    const TScale s = ScaleOf(screenRows);
    return {s.offsetX + world.x * s.x, s.offsetY + world.y * s.y};
}

TViewPoint TGraphicsView::Logical(TViewPoint pixel, int64_t screenRows) const
{
    if (!mHasWindow) return pixel;
    const TScale s = ScaleOf(screenRows);
    return {(pixel.x - s.offsetX) / s.x, (pixel.y - s.offsetY) / s.y};
}

double TGraphicsView::PhysicalWidth(double worldWidth, int64_t screenRows) const
{
    if (!mHasWindow) return worldWidth;
    // The magnitude of the x scale keeps the length positive: radius 10 over window x 0 to 100 on
    // 640 columns gives 10 × 6.39 = 63.9, rounded to 64.
    return std::round(worldWidth * std::fabs(ScaleOf(screenRows).x));
}
