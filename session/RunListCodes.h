#pragma once
// A list file as a run under the old-listings setting reads it: every code the file
// holds is read as that code, as the editor holds it (a code without a character of its
// own is its stand-in, ListCodes.h), whatever the look-alike preference "Cv98" shows in
// the editor: a Shift-JIS list's lone bytes and a JIS list's one-byte graphics run as
// the PC-98 ran them.

#include <cstdint>
#include <string>

#include "document/ListFileReader.h"

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits = {});
