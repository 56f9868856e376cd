#pragma once
// The lines of a program-list file as bytes, before any conversion: what each line
// was read from, so that a save can write an untouched line back exactly. The list
// files split a file into them (listfiles/ListLines.h); the document keeps them.

#include <string>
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
