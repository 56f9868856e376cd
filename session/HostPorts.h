#pragma once
// The host interfaces a window implements for a run: redraw requests, run requests,
// the ON TIME$ alarm, the drive lamps, the glyphs of PUT@ KANJI, the held keys and
// MIDI output. The machine owns them, since its devices call them; the windows take
// them from here, so that they reach a run only through the session's headers.

#include <functional>

#include "hostlink/HostInterfaces.h"

// What a window gives its run session for the devices to call (any may be null): the
// session adds its own ON TIME$ timer, and hands the drive lamps' changes on as calls.
struct TRunWindowHost {
    TScreenUpdateSink* Screen = nullptr;
    TGlyphSource* Glyphs = nullptr;
    TKeyboardState* Keyboard = nullptr;
    // An access lamp's change, from the machine thread or the lamps' timer: drive 0 or
    // 1, +1 when an access begins and −1 when it ends.
    std::function<void(int drive, int delta)> Lamps;
};
