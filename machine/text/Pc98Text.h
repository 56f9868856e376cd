#pragma once
// Texts under the old-listings setting as the PC-98 held them: bytes of its own
// character set. The machine keeps a text as UTF-8 so that the screen, the editor and
// the debugger can show it, and every character of it stands for one PC-98 code:
//   - a byte below 0x80 for itself;
//   - a half-width katakana (U+FF61 to U+FF9F) for its byte 0xA1 to 0xDF;
//   - a one-byte graphic (Pc98OneByteGraphics.h) for its code;
//   - a character of plane 15 for a code without a character of its own, as the
//     editor holds a list's codes: U+F0000 + b for the byte b, U+F0000 + the
//     Shift-JIS value for a two-byte code;
//   - any other character for its two-byte code: its Shift-JIS pair in DOS-BASIC
//     mode, its JIS pair in DISK-BASIC mode, where a run of such pairs stands
//     between the shift codes ESC K and ESC H (the form of the DISK-BASIC's own
//     program texts, which the string functions count).
// Bytes read as a text give back exactly those bytes when written again: a byte that
// begins no pair the mode knows is a one-byte code, and a pair without a character of
// its own is its plane-15 stand-in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TPc98Form {
    ShiftJis,  // DOS-BASIC mode
    DiskJis,   // DISK-BASIC mode
};

// The PC-98 bytes of `text`. A character the PC-98 has no code for is its geta mark
// (〓); a byte that begins no valid UTF-8 sequence stands for itself.
std::string pc98_bytes_of_text(std::string_view text, TPc98Form form);

// The text of the PC-98 bytes `bytes`.
std::string text_of_pc98_bytes(std::string_view bytes, TPc98Form form);

// The character that stands for the one-byte code `code` (0 to 255): CHR$.
std::string text_of_pc98_code(unsigned char code);

// The first PC-98 byte of `text`, or -1 for the empty text: ASC.
int pc98_first_byte(std::string_view text, TPc98Form form);

// Whether text[i] begins the stand-in of a one-byte code (U+F0000 to U+F00FF), which
// counts as one byte and one column.
bool is_pc98_byte_stand_in_at(std::string_view text, std::size_t i);

// `text` with every stand-in of a code of 0x80 or more that has a character of its own
// (a half-width katakana, a one-byte graphic, a kanji) made that character, so that a
// list's code and the same code made by CHR$ or read from a file are one text. A
// stand-in of a byte below 0x80 stays: it is a list's NUL or Control-Z, which the
// compiler's copy of the list would otherwise read as a line's end.
std::string pc98_text_of_list(std::string_view text);

// What the screen shows for `character` when it is the stand-in of a one-byte code: the
// character that looks like the PC-98's glyph of the code (its light box lines, circles
// and date signs, which fonts have only full-width), or a blank where the glyph is not
// known. An empty view for any other character.
std::string_view pc98_glyph_of_byte_stand_in(std::string_view character);

// A line of a Shift-JIS or JIS list file (its bytes without the line end) as a run
// under the old-listings setting reads it: every code as that code, a pair without a
// character of its own, or held in two codes, as its stand-in. A NUL or Control-Z stays a
// stand-in, which the compiler's copy of the list keeps in the line. `kanji` holds a JIS
// list's shift state from line to line; its half-width kana are 8-bit bytes, or 7-bit
// ones after ESC ( I.
std::string text_of_pc98_list_line(std::string_view bytes, bool jis, bool* kanji);

// A character of a text that the PC-98's bytes of the text hold as the geta mark (〓):
// a character the PC-98 has no code for (Code 0), and in DISK-BASIC mode a two-byte
// code without a JIS pair (Code its Shift-JIS value).
struct TPc98GetaCode {
    uint32_t Code = 0;
    std::string Character;
};
std::vector<TPc98GetaCode> pc98_codes_made_geta(std::string_view text, TPc98Form form);

// Whether two one-byte codes of `text` stand side by side as the first and second byte
// of a Shift-JIS pair: the DOS-BASIC screen shows them as that pair's character.
bool pc98_one_byte_codes_pair_up(std::string_view text);
