#pragma once
// The note's entries on a list's texts that an old-listings run shows otherwise than the
// list holds them: each code that becomes the geta mark (〓) in the run's mode, named with
// its line ("FA 5C (line 10) and F0 40 (line 20) have no JIS code: DISK-BASIC mode holds 〓
// for them"), and in DOS-BASIC mode each line whose one-byte codes stand side by side as
// a Shift-JIS pair, which the screen shows as that pair's character, as the PC-98 did.

#include <string>
#include <string_view>

// `source` is the run's text of the list (machine/text/Pc98Text.h); only its texts in
// quotes are looked at. Empty when nothing shows otherwise.
std::string pc98_codes_note(std::string_view source, bool diskMode);
