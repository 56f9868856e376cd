#pragma once
// A list as a run under the old-listings setting reads it, from the file (kivo-headless,
// RUN "file", CHAIN) and from the editor (the run window) alike: every code the list
// file holds is read as that code (a code without a character of its own, or of a
// character held in two codes, is its stand-in, machine/text/Pc98Text.h), whatever the
// look-alike preference "Cv98" shows in the editor: a Shift-JIS list's lone bytes and a
// JIS list's one-byte graphics run as the PC-98 ran them. A UTF-8 list's codes are read
// as the editor holds them (ListCodes.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "document/ListFileReader.h"

class TListOrigin;

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits = {});

// The text a run reads from the editor's list `editorText` (as the editor holds it),
// which was read from (or last written as) `origin`: a line the user did not touch,
// found by its text wherever it now stands, as the codes of the bytes it was read from;
// a line the user edited or typed as the codes a save would write for it in the list's
// encoding, or as its characters where that encoding lacks one of them.
std::string list_codes_for_run(std::string_view editorText, const TListOrigin& origin);
