#pragma once
// Keeps the repeats of a held command key out of the text fields: once Ctrl (or Alt,
// or Meta) is let go before the key, the key's repeats are dropped, application-wide,
// until the key comes up (platform::HeldChords says which).

namespace platform {

// Starts dropping them (once). Call on the GUI thread before the first window shows.
void drop_released_chord_repeats();

}  // namespace platform
