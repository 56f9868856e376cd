#pragma once
// The editor's measures for the first-start frames (FirstStartFrames.h), taken from
// the main window's font and the parts around the text: the menu bar, the status bar,
// the text view's frame and margins and a vertical scroll bar.

#include "ui/app/FirstStartFrames.h"

class TKivoBasicWindow;

TEditorMetrics editor_metrics(const TKivoBasicWindow& window);
