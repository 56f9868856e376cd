#pragma once
// The lines of a program-list file as bytes, before any conversion: what each line
// was read from, so that a save can write an untouched line back exactly.
//
// A line ends at LF, at CR LF or at a lone CR; the last line needs no line end. A run
// of Control-Z bytes that closes the file is the list's end mark, kept apart from
// its last line.

#include <string>
#include <string_view>
#include <vector>

struct TRawListLine {
    std::string Content;  // the line's bytes without its line end
    std::string End;      // "\n", "\r\n", "\r", or empty for the last line
};

struct TRawListLines {
    // Never empty: a file that ends with a line end has an empty last line after it,
    // as the editor shows an empty line after the last line feed.
    std::vector<TRawListLine> Lines;
    std::string EndMark;  // the Control-Z bytes that close the file, or empty
};

TRawListLines split_raw_list_lines(std::string_view bytes);

// "LF", "CR LF" or "CR" for a line end; empty for anything else.
const char* line_end_name(std::string_view end);
