#pragma once
// A list file as a run under the old-listings setting reads it (kivo-headless, RUN
// "file", CHAIN), as the run window reads the same list opened and untouched
// (ListCodesForRun.h): every code the list file holds is read as that code (a code without a character of its own, or
// of a character held in two codes, is its stand-in, machine/text/Pc98Text.h), whatever the look-alike preference
// "Cv98" shows in the editor: a Shift-JIS list's lone bytes and a JIS list's one-byte graphics run as the PC-98 ran
// them. A UTF-8 list's codes are read as the editor holds them (ListCodes.h).

#include <cstdint>
#include <string>

#include "document/ListFileReader.h"

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits = {});
