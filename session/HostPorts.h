#pragma once
// The host interfaces a window implements for a run: redraw requests, run requests,
// the ON TIME$ alarm, the drive lamps, the glyphs of PUT@ KANJI, the held keys and
// MIDI output. The machine owns them, since its devices call them; the windows take
// them from here, so that they reach a run only through the session's headers.

#include "machine/host/HostInterfaces.h"
