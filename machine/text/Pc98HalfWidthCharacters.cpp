/*
 * Maps a one-byte code to the UTF-8 of its half-width character: 0x5C and 0x7E become yen and
 * overline, other printable ASCII is itself, 0xA1-0xDF step up from U+FF61, and the rest come from
 * the graphics table, empty when it has none.
 */
#include "machine/text/Pc98HalfWidthCharacters.h"

#include "machine/text/Pc98OneByteGraphics.h"
#include "platform/TextEncoding.h"

namespace {

constexpr int kFirstKana = 0xA1;
constexpr int kLastKana = 0xDF;
constexpr char32_t kFirstKanaCodePoint = 0xFF61;  // ｡

}  // namespace

std::string pc98_half_width_character(int code)
{
    if (code == 0x5C) return "\u00A5";  // ¥
    if (code == 0x7E) return "\u203E";  // ‾
    if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    if (code >= kFirstKana && code <= kLastKana) {
        std::string text;
        platform::append_utf8(text, kFirstKanaCodePoint + static_cast<char32_t>(code - kFirstKana));
        return text;
    }
    return std::string(pc98_one_byte_graphic_of_code(code));
}
