/*
 * Remembers keys pressed with a command modifier, with each one's last release time, and holds
 * back their modifier-less repeats.
 */
#include "platform/HeldChords.h"

namespace platform {

bool HeldChords::Pressed(int key, bool command, bool repeat, uint64_t time)
{
    const auto held = mCommandKeys.find(key);
    const bool commandKey = held != mCommandKeys.end();
    // A repeat, or a press at the exact last release time, passes only if a modifier is held or
    // the key is not tracked.
    if (repeat || (commandKey && time != 0 && held->second == time)) return command || !commandKey;
    if (command)
        mCommandKeys[key] = 0;
    else if (commandKey)
        mCommandKeys.erase(held);
    return true;
}

void HeldChords::Released(int key, bool repeat, uint64_t time)
{
    if (repeat) return;
    if (const auto held = mCommandKeys.find(key); held != mCommandKeys.end()) held->second = time;
}

}  // namespace platform
