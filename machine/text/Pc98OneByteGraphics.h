#pragma once
// The characters the PC-98 has only as one-byte graphic codes (0x80-0x9F and
// 0xE0-0xF7 of its character set): block elements, the box-drawing signs its kanji
// set lacks, triangles and card suits. A listing written on the machine shows each
// in one column and counts it one byte; a UTF-8 list that holds them means them so.
// The signs the kanji set also holds (the light box lines, ○, 円 年 月 日 時 分 秒)
// are full-width characters as before, and have no code here.

#include <string_view>

// Whether `character` (the UTF-8 of one character) is one of them.
bool is_pc98_one_byte_graphic(std::string_view character);

// The PC-98 code of `character` (the UTF-8 of one character), or -1 when it is none
// of them.
int pc98_one_byte_graphic_code(std::string_view character);

// The UTF-8 of the character with the PC-98 code `code`, or an empty view when the
// code is none of them.
std::string_view pc98_one_byte_graphic_of_code(int code);
