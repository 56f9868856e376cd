#pragma once
// VIEW's viewport and WINDOW's world coordinates, as the graphics statements of old
// listings use them. A point is given in world coordinates when a window is set, else
// in pixels; it becomes a pixel of the viewport (0, 0 its top left), and that pixel
// one of the page by the viewport's place. The world's y grows upward: the window's
// smaller y is the viewport's bottom row, whichever order the corners are given in.
// Without VIEW the viewport is the whole screen, 640 by 200 or 400 pixels.

#include <cstdint>

// A world value as the float a point keeps: beyond a float's range it holds at the
// largest float, since converting it would be undefined.
inline float float_of_world(double v)
{
    constexpr double LARGEST = 3.4028234663852886e38;
    if (v > LARGEST) return static_cast<float>(LARGEST);
    if (v < -LARGEST) return static_cast<float>(-LARGEST);
    return static_cast<float>(v);
}

struct TViewRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

struct TViewPoint {
    double x = 0;
    double y = 0;
};

class TGraphicsView {
public:
    // The corners in any order.
    void SetViewport(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void ResetViewport() { mHasViewport = false; }
    bool HasViewport() const { return mHasViewport; }
    // The viewport on the page; the whole screen of `screenRows` rows without VIEW.
    TViewRect Viewport(int64_t screenRows) const;

    // The corners in any order; they must differ in x and in y.
    void SetWindow(double x0, double y0, double x1, double y1);
    void ResetWindow() { mHasWindow = false; }
    bool HasWindow() const { return mHasWindow; }

    // The viewport pixel of a world point, and the world point of a viewport pixel
    // (both the point itself without a window).
    TViewPoint Physical(TViewPoint world, int64_t screenRows) const;
    TViewPoint Logical(TViewPoint pixel, int64_t screenRows) const;
    // A length along x (CIRCLE's radius) in whole viewport pixels, as the family rounds it.
    double PhysicalWidth(double worldWidth, int64_t screenRows) const;

private:
    struct TScale {
        double x = 1, y = 1, offsetX = 0, offsetY = 0;
    };
    TScale ScaleOf(int64_t screenRows) const;

    bool mHasViewport = false;
    TViewRect mViewport;
    bool mHasWindow = false;
    double mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;  // mTop the larger y
};
