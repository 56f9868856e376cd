#pragma once
// The characters that stand for a list file's codes in the editor's text: every byte
// or two-byte code a list was read from that has no character of its own there (a
// PC-98 character without a Unicode form, a byte the encoding does not use, NUL, a
// Control-Z inside a line, bytes that are not UTF-8, the second code of a character
// the list holds in two codes) becomes one character of Unicode's private use plane
// 15, one for each code, and is written back as that code. Text in any encoding keeps
// such a character exactly, through copy, paste, undo, Find and Renumber.
//
// A single byte 0xBB is U+F00BB; a two-byte code is kept as its Shift-JIS value
// (U+F8140 to U+FFCFC), a JIS list's codes converted to it and back.

// A character of plane 15 that comes from elsewhere (a paste, a drop, a UTF-8 file
// that holds it) is text like any other, not a code: the editor holds it one plane up,
// in plane 16, and gives it back as itself wherever the text leaves the editor (a
// save, a copy, a run). A character of plane 16 from elsewhere is text too: the editor
// holds it in plane 13, where Unicode has placed no character and none is planned, and
// gives it back as itself in the same way. Only a character of plane 13 itself from
// elsewhere has no place then: it is kept as the stand-ins of its four bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char32_t kListCodeFirst = 0xF0000;
inline constexpr char32_t kListCodeLast = 0xFFFFD;

constexpr bool is_list_code_char(char32_t c)
{
    return c >= kListCodeFirst && c <= kListCodeLast;
}

// Where the editor holds the characters of planes 15 and 16 that came from elsewhere.
inline constexpr char32_t kPlaneFifteenHeld = 0x100000;
inline constexpr char32_t kPlaneSixteenHeld = 0xD0000;

// The character `c` of the editor's text stands for when the text leaves the editor:
// `c` itself but for a character of plane 15 or 16 from elsewhere, held in plane 16
// or 13.
constexpr char32_t outside_char_of(char32_t c)
{
    if (c >= kPlaneFifteenHeld) return c - kPlaneFifteenHeld + kListCodeFirst;
    if (c >= kPlaneSixteenHeld && c < kPlaneSixteenHeld + 0x10000) return c - kPlaneSixteenHeld + kPlaneFifteenHeld;
    return c;
}

// Text from elsewhere (UTF-8) as the editor holds it: each plane-15 character one
// plane up, each plane-16 character in plane 13, each plane-13 character as the
// stand-ins of its bytes.
std::string text_from_outside(std::string_view text);
// The editor's text as it leaves the editor: each character of planes 15 and 16 it
// holds as from elsewhere back as itself. Stand-ins stay.
std::string text_for_outside(std::string_view text);

// The UTF-8 of the character that stands for `code` (a byte, or a Shift-JIS code).
std::string list_code_text(uint32_t code);

// The code whose character starts `text` at `at`, or nothing when another character
// (or a broken one) stands there. `length` receives the character's length.
std::optional<uint32_t> list_code_at(std::string_view text, std::size_t at, std::size_t* length = nullptr);

// How many such characters `text` holds.
int64_t count_list_codes(std::string_view text);

// "86 A2", "80": the code's bytes as the status bar names them.
std::string list_code_name(uint32_t code);

// The JIS code (first byte * 256 + second, each 0x21-0x7E) of a Shift-JIS two-byte code,
// nothing when it has none; platform/TextEncoding.h gives the way back.
std::optional<uint32_t> jis_of_shift_jis(uint32_t code);
