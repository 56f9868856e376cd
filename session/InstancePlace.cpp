/*
 * Shifts a stored window frame and titles a window for the n-th running instance; instance 1, or
 * any lower number, keeps both unchanged.
 */
#include "session/InstancePlace.h"

namespace {

float step_of(int instance)
{
    // Instance 3 moves 64 pixels right and down: two steps of 32.
    return instance > 1 ? kInstanceStep * static_cast<float>(instance - 1) : 0.0f;
}

platform::Rect moved(const platform::Rect& frame, float by)
{
    return platform::Rect{frame.left + by, frame.top + by, frame.right + by, frame.bottom + by};
}

}  // namespace

platform::Rect instance_frame(const platform::Rect& stored, int instance)
{
    return moved(stored, step_of(instance));
}

std::string instance_title(const std::string& title, int instance)
{
    return instance > 1 ? title + " (" + std::to_string(instance) + ")" : title;
}
