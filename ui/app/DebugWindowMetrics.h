#pragma once
// The debug window's measures for the first-start frames (FirstStartFrames.h): the
// height of a row of its source list, taken from the list's font and style, and the
// height of everything around the rows, taken from the window's layout.

#include "ui/app/FirstStartFrames.h"

class TDebugWindow;

TDebugMetrics debug_window_metrics(TDebugWindow& window);
