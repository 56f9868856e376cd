#pragma once
// What the screen draws for a cell that holds a PC-98 one-byte code without a character
// of its own (the stand-in U+F0000 + the code that texts under the old-listings setting
// hold): the PC-98's glyph of the code, as the one character that looks like it, to be
// drawn in the one column the code takes; a blank where the glyph is not known.

#include <string_view>

// The character to draw for `cell` (the UTF-8 of one cell), or an empty view when the
// cell holds no such stand-in.
std::string_view pc98_cell_glyph(std::string_view cell);
