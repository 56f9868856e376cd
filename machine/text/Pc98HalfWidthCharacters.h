#pragma once
// The half-width characters of the PC-98's character generator by their one-byte
// code, as PUT@ KANJI draws them from the codes 0x100 to 0x1FF (0x100 + the code): ASCII
// with the yen sign at 0x5C and the overline at 0x7E, the half-width kana 0xA1-0xDF,
// and the one-byte graphics. The control codes, 0x7F, 0x80, 0xA0 and the graphics this
// system does not know draw as a blank.

#include <string>

// The UTF-8 of the character with the one-byte code `code` (0 to 255); empty for a
// blank.
std::string pc98_half_width_character(int code);
