#include "machine/text/Pc98HalfWidthCharacters.h"

#include "machine/text/Pc98OneByteGraphics.h"

namespace {

constexpr int kFirstKana = 0xA1;
constexpr int kLastKana = 0xDF;
constexpr char32_t kFirstKanaCodePoint = 0xFF61;  // ｡

std::string utf8_of(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

}  // namespace

std::string pc98_half_width_character(int code)
{
    if (code == 0x5C) return "\u00A5";  // ¥
    if (code == 0x7E) return "\u203E";  // ‾
    if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    if (code >= kFirstKana && code <= kLastKana)
        return utf8_of(kFirstKanaCodePoint + static_cast<char32_t>(code - kFirstKana));
    return std::string(pc98_one_byte_graphic_of_code(code));
}
