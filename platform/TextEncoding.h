#pragma once
// Conversion between UTF-8 and the Japanese encodings that program lists and the
// machine's JIS functions use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding {
    ShiftJIS,  // Microsoft's code page 932, where 0x5C stays a backslash
    JIS,       // ISO-2022-JP style escapes, with NEC's row-13 characters and 8-bit kana
};

// Converts `source` to UTF-8. Every character that cannot be converted becomes
// `substitute` (one byte); conversion never stops early. NUL bytes pass through.
// When `substitutions` is given it receives how many substitutes were written.
//
// JIS: ESC $ B and ESC $ @ switch to two-byte JIS X 0208 pairs (NEC row 13 and the
// NEC-selected rows 89 to 92 included, read through their Shift-JIS codes), ESC ( B and ESC ( J to ASCII (0x5C stays a
// backslash and 0x7E a tilde), ESC ( I to 7-bit half-width kana; bytes 0xA1 to 0xDF are half-width kana in every mode.
// Control bytes and spaces pass through in every mode, and an ESC that starts none of these sequences passes through as
// itself.
std::string convert_to_utf8(TextEncoding from, std::string_view source, char substitute,
                            std::size_t* substitutions = nullptr);

// Converts UTF-8 text to `to`. Every character that cannot be represented, and every
// byte that is not valid UTF-8, becomes `substitute`. JIS output switches to
// ESC $ B for two-byte characters and back with ESC ( B; half-width kana are written
// as 8-bit bytes (0xA1 to 0xDF) in ASCII mode.
std::string convert_from_utf8(TextEncoding to, std::string_view source, char substitute,
                              std::size_t* substitutions = nullptr);

// Appends the UTF-8 bytes of the code point `code` (up to U+10FFFF).
void append_utf8(std::string& out, char32_t code);

// Whether a byte can begin, or end, a two-byte Shift-JIS character.
bool is_sjis_lead(unsigned char byte);
bool is_sjis_trail(unsigned char byte);

// The one table of the PC-98's two-byte codes that every path shares (the list readers
// and writers, the run, KNJ$ and JIS$): a JIS code (row and cell 0x21 to 0x7E each) is
// the Shift-JIS code of the same row and cell, and a Shift-JIS code is the character
// code page 932 gives it. Where code page 932 writes a character as one of IBM's
// extensions (0xFA40 to 0xFC4B), which have no JIS code, it is written as the NEC-selected
// code of the same character instead (纊 is 0xED40, JIS 0x7921, as the PC-98 has it).
// The JIS code of a Shift-JIS code (first byte * 256 + second), 0 where it has none.
uint32_t jis_of_shift_jis(uint32_t code);
// The Shift-JIS code of a JIS code, both bytes 0x21 to 0x7E.
uint32_t shift_jis_of_jis(uint32_t code);

}  // namespace platform
