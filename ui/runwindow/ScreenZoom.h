#pragma once
// How large the run window shows the emulated 640 × 400 screen: a whole number of
// window pixels for each screen pixel, so that the pixels stay sharp and square, with
// the picture centred on black in whatever room the view has. The user picks 1x to 4x
// or "Fit", the largest whole factor that the room allows; a factor the room cannot
// hold gives way to the largest that it can, never less than 1x. The program sees its
// 640 × 400 screen at every factor: the mouse is taken back to the screen's pixels.
// Full screen is the exception: the picture fills the screen at its aspect, though
// that is no whole factor. No widget is needed to decide any of it.

#include <cstdint>

// The zoom choices as the exit states keep them: 0 is "Fit", 1 to 4 the factor.
enum class TZoomChoice : int32_t { Fit = 0, X1 = 1, X2 = 2, X3 = 3, X4 = 4 };
inline constexpr int32_t kLargestZoomFactor = 4;

inline constexpr int kZoomScreenWidth = 640;
inline constexpr int kZoomScreenHeight = 400;

// A stored choice that is not one of the five reads as "Fit".
TZoomChoice zoom_choice_of(int32_t stored);

// The largest whole factor at which the screen fits `width` × `height`; at least 1.
int fit_zoom_factor(int width, int height);

// Where the picture lies in a view of `width` × `height` for `choice`.
struct TZoomLayout {
    int factor = 1;  // the whole factor; of a fitted picture, the whole part of its scale
    int left = 0;    // the picture's top-left corner in the view
    int top = 0;
    // A picture fitted to its view (full screen): its size, which need not be a whole
    // multiple of the screen's; 0 while `factor` sets the size.
    int fittedWidth = 0;
    int fittedHeight = 0;
    int Width() const { return fittedWidth > 0 ? fittedWidth : kZoomScreenWidth * factor; }
    int Height() const { return fittedHeight > 0 ? fittedHeight : kZoomScreenHeight * factor; }
    // Whether every screen pixel is a whole square of view pixels.
    bool IsWhole() const { return Width() == kZoomScreenWidth * factor && Height() == kZoomScreenHeight * factor; }
};
TZoomLayout zoom_layout(int width, int height, TZoomChoice choice);

// Full screen: the picture as large as the view allows at the screen's 16:10 aspect,
// whatever the zoom chosen for the window, centred on black. At a whole factor it is
// the "Fit" layout.
TZoomLayout filled_layout(int width, int height);

// The screen pixel under the view's point (x, y); points on the black around the
// picture go to the nearest edge pixel.
struct TZoomPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TZoomPoint&, const TZoomPoint&) = default;
};
TZoomPoint screen_point_of(const TZoomLayout& layout, double x, double y);
