#pragma once
// Which held keys went down as a command (with Ctrl, Alt or Meta), so that their
// repeats are never typed as text.
//
// A user who holds Ctrl+S a little long and lets go of Ctrl first keeps S down: the
// X server repeats it as a plain "s", which a text field would type. A repeat of a key
// that went down as a command, arriving without the command's modifier, is dropped; a
// repeat that still carries it (Ctrl+Z held to undo step by step) goes on as before.
//
// The server repeats a key as a release and a press at one and the same time, and the
// toolkit does not always mark them as a repeat: a press at the very time of the key's
// last release counts as one too. Time 0 stands for a time not known.

#include <cstdint>
#include <map>

namespace platform {

class HeldChords {
public:
    // A key goes down or repeats at `time` (milliseconds); `command` says whether Ctrl,
    // Alt or Meta is held with it. Returns whether the press is to be delivered.
    bool Pressed(int key, bool command, bool repeat, uint64_t time);
    // A key comes up. A release lost to another application does no harm: the key's
    // next press comes at another time, a fresh one.
    void Released(int key, bool repeat, uint64_t time);

private:
    std::map<int, uint64_t> mCommandKeys;  // down since a press with a command modifier, last released at
};

}  // namespace platform
