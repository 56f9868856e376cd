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

TZoomPoint screen_point_of(const TZoomLayout& layout, double x, double y)
{
    const auto pixel = [&](double at, int origin, int size) {
        const int p = static_cast<int>(std::floor((at - origin) / layout.factor));
        return std::clamp(p, 0, size - 1);
    };
    return TZoomPoint{pixel(x, layout.left, kZoomScreenWidth), pixel(y, layout.top, kZoomScreenHeight)};
}
