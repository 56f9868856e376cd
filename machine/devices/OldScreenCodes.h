#pragma once
// Printed text under the old-listings setting: the PC-98's screen control codes that the
// default dialect's Print does not know act as the PC-98 acts on them.
//   0x07 BEL        no mark and no move
//   0x08 BS         back one column, whose cell is emptied
//   0x09 HT         blanks to the next tab stop (every 8 columns)
//   0x0A LF         to the start of the next row, as a line end
//   0x0B VT (HOME)  to the top left of the console window
//   0x0C FF (CLS)   clears the console window and homes the cursor
// The other codes (CR, the cursor moves 0x1C to 0x1F, and the rest) are Print's.

#include <string>

class TBasicRsrc;

void print_with_old_screen_codes(TBasicRsrc& rsrc, const std::string& text);
