#pragma once
// Splitting the bytes of a program-list file into its lines (TRawListLines), before
// any conversion.
//
// A line ends at LF, at CR LF or at a lone CR; the last line needs no line end. A run
// of Control-Z bytes that closes the file is the list's end mark, kept apart from
// its last line.

#include <string_view>

#include "listformat/RawListLines.h"

TRawListLines split_raw_list_lines(std::string_view bytes);

// "LF", "CR LF" or "CR" for a line end; empty for anything else.
const char* line_end_name(std::string_view end);
