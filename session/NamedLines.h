#pragma once
// Lines of a list as a question or a note names them: each by its text from its
// number, cut short when long; the first few, and a count of the rest.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "20 PRINT "OLD"": the line from its number (after a byte-order mark and blanks),
// cut after 32 bytes with "...".
std::string shown_line(std::string_view line);

// "20 PRINT "OLD" and 40 X=1": the lines `which` (indexes into `lines`), ten at the
// most, and "N more lines" for the rest.
std::string named_lines(const std::vector<std::string_view>& lines, const std::vector<int32_t>& which);
