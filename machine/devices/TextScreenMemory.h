#pragma once
// The text screen as the PC-98's memory holds it, for PEEK: from 0xA0000 a word of
// each cell's code, 80 cells a row (a one-byte character's code in the low byte and 0
// in the high; a two-byte character's JIS code, its first byte less 0x20 in the low
// byte and its second in the high, in both its cells, the right half's low byte with
// 0x80 set; a blank for an empty cell), and from 0xA2000 a word of each cell's
// attribute in the low byte (the colour in bits 5 to 7, green, red, blue, and bit 0
// set: shown).

#include <cstdint>
#include <optional>

class TBasicRsrc;

inline constexpr uint32_t kTextCodesAddress = 0xA0000;
inline constexpr uint32_t kTextAttributesAddress = 0xA2000;

// The byte at `address`, or nothing when it is no byte of the text screen.
std::optional<uint8_t> text_screen_byte(const TBasicRsrc& rsrc, uint32_t address);
