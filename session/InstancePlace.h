#pragma once
// Where and under which titles the windows of an instance of the application open
// when others run beside it. Each running instance has its own number, that of its
// backup slot: the first has 1 and opens its windows at the stored frames under the
// plain titles; the n-th opens them (n - 1) steps right and down of those, and its
// titles end in " (n)". The frames it stores when it quits are taken back to the
// first's, so that the next start of a lone instance opens where it did.

#include <string>

#include "platform/Geometry.h"

// Pixels right and down from one instance's windows to the next one's.
inline constexpr float kInstanceStep = 32;

platform::Rect instance_frame(const platform::Rect& stored, int instance);
std::string instance_title(const std::string& title, int instance);
