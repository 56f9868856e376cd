#include "ui/runwindow/ScreenZoom.h"

#include <algorithm>
#include <cmath>

TZoomChoice zoom_choice_of(int32_t stored)
{
    return stored >= 1 && stored <= kLargestZoomFactor ? static_cast<TZoomChoice>(stored) : TZoomChoice::Fit;
}

int fit_zoom_factor(int width, int height)
{
    return std::max(1, std::min(width / kZoomScreenWidth, height / kZoomScreenHeight));
}

TZoomLayout zoom_layout(int width, int height, TZoomChoice choice)
{
    TZoomLayout layout;
    const int fit = fit_zoom_factor(width, height);
    layout.factor = choice == TZoomChoice::Fit ? fit : std::min(static_cast<int>(choice), fit);
    // A view smaller than the screen shows it from its top-left corner.
    layout.left = std::max(0, (width - layout.Width()) / 2);
    layout.top = std::max(0, (height - layout.Height()) / 2);
    return layout;
}

TZoomLayout filled_layout(int width, int height)
{
    TZoomLayout layout = zoom_layout(width, height, TZoomChoice::Fit);
    // The side that runs out of room first sets the scale; the other follows the aspect.
    int fittedWidth = width;
    int fittedHeight = static_cast<int>(std::lround(width * double(kZoomScreenHeight) / kZoomScreenWidth));
    if (fittedHeight > height) {
        fittedHeight = height;
        fittedWidth = static_cast<int>(std::lround(height * double(kZoomScreenWidth) / kZoomScreenHeight));
    }
    // A view smaller than the screen keeps the screen at 1x.
    if (fittedWidth <= layout.Width()) return layout;
    layout.fittedWidth = fittedWidth;
    layout.fittedHeight = fittedHeight;
    layout.left = (width - fittedWidth) / 2;
    layout.top = (height - fittedHeight) / 2;
    return layout;
}

TZoomPoint screen_point_of(const TZoomLayout& layout, double x, double y)
{
    const auto pixel = [&](double at, int origin, int shown, int size) {
        const int p = static_cast<int>(std::floor((at - origin) * size / shown));
        return std::clamp(p, 0, size - 1);
    };
    return TZoomPoint{pixel(x, layout.left, layout.Width(), kZoomScreenWidth),
                      pixel(y, layout.top, layout.Height(), kZoomScreenHeight)};
}
