/*
 * Maps list codes to private four-byte UTF-8 characters starting at kListCodeFirst, and back again
 * with list_code_at. text_from_outside moves characters a file itself holds in the reserved ranges
 * to held places, so they never read as codes. text_for_outside maps them back through
 * outside_char_of. count_list_codes, list_code_name and jis_of_shift_jis are small helpers around
 * these codes.
 */
#include "document/ListCodes.h"

#include <cstdio>

#include "listfiles/Utf8Repair.h"
#include "platform/TextEncoding.h"

namespace {

// Writes the four-byte form with no range check, so it is right only for code points from 0x10000
// to 0x10FFFF.
std::string utf8_of(char32_t c)
{
    std::string text(4, '\0');
    text[0] = static_cast<char>(0xF0 | (c >> 18));
    text[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text[3] = static_cast<char>(0x80 | (c & 0x3F));
    return text;
}

// The four-byte character at `at` (planes 1 to 16), or 0.
char32_t four_byte_char_at(std::string_view text, std::size_t at)
{
    // Returns 0 unless a well-formed four-byte sequence starts here. Callers treat 0 as no
    // character.
    if (static_cast<unsigned char>(text[at]) < 0xF0 || well_formed_utf8_length(text, at) != 4) return 0;
    return utf8_code_point(text.substr(at, 4));
}

}  // namespace

std::string list_code_text(uint32_t code)
{
    return utf8_of(kListCodeFirst + code);
}

std::string text_from_outside(std::string_view text)
{
    std::string held;
    std::size_t copied = 0;
    for (std::size_t at = text.find_first_of("\xF3\xF4"); at != std::string_view::npos;
         at = text.find_first_of("\xF3\xF4", at + 1)) {
        const char32_t c = four_byte_char_at(text, at);
        const bool planeThirteen = c >= kPlaneSixteenHeld && c < kPlaneSixteenHeld + 0x10000;
        if (c < kListCodeFirst && !planeThirteen) continue;
        if (copied == 0) held.reserve(text.size());
        held.append(text.substr(copied, at - copied));
        if (planeThirteen) {
            for (std::size_t i = 0; i < 4; ++i) held += list_code_text(static_cast<unsigned char>(text[at + i]));
        } else if (c < kPlaneFifteenHeld) {
            // A character from kListCodeFirst up to kPlaneFifteenHeld keeps its offset. For
            // example, kListCodeFirst + 5 becomes kPlaneFifteenHeld + 5.
            held += utf8_of(c - kListCodeFirst + kPlaneFifteenHeld);
        } else {
            held += utf8_of(c - kPlaneFifteenHeld + kPlaneSixteenHeld);
        }
        copied = at + 4;
        at += 3;
    }
    // Returns the text as it is when nothing was moved.
    if (copied == 0) return std::string(text);
    held.append(text.substr(copied));
    return held;
}

std::string text_for_outside(std::string_view text)
{
    std::string shown;
    std::size_t copied = 0;
    for (std::size_t at = text.find_first_of("\xF3\xF4"); at != std::string_view::npos;
         at = text.find_first_of("\xF3\xF4", at + 1)) {
        const char32_t c = four_byte_char_at(text, at);
        // Characters that outside_char_of leaves unchanged are skipped.
        if (c == 0 || outside_char_of(c) == c) continue;
        shown.append(text.substr(copied, at - copied));
        shown += utf8_of(outside_char_of(c));
        copied = at + 4;
        at += 3;
    }
    if (copied == 0) return std::string(text);
    shown.append(text.substr(copied));
    return shown;
}

std::optional<uint32_t> list_code_at(std::string_view text, std::size_t at, std::size_t* length)
{
    // Plane 15 is F3 B0..BF xx xx in UTF-8.
    if (at + 4 > text.size() || static_cast<unsigned char>(text[at]) != 0xF3) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (byte(1) < 0xB0 || byte(1) > 0xBF) return std::nullopt;
    if ((byte(2) & 0xC0) != 0x80 || (byte(3) & 0xC0) != 0x80) return std::nullopt;
    // Plane 3 in the top bits, together with the 0xF3 lead, gives a plane-15 code point. The code
    // returned is its offset from kListCodeFirst.
    const char32_t c = (char32_t{3} << 18) | (char32_t{byte(1) & 0x3Fu} << 12) | (char32_t{byte(2) & 0x3Fu} << 6) |
                       char32_t{byte(3) & 0x3Fu};
    if (!is_list_code_char(c)) return std::nullopt;
    if (length) *length = 4;
    return static_cast<uint32_t>(c - kListCodeFirst);
}

int64_t count_list_codes(std::string_view text)
{
    int64_t count = 0;
    for (std::size_t at = text.find('\xF3'); at != std::string_view::npos; at = text.find('\xF3', at + 1))
        if (list_code_at(text, at)) ++count;
    return count;
}

// One byte gives two hex digits. Two bytes give two hex pairs with a space, so 0x889F gives "88
// 9F".
std::string list_code_name(uint32_t code)
{
    char name[24];
    if (code <= 0xFF)
        std::snprintf(name, sizeof name, "%02X", static_cast<unsigned>(code));
    else
        std::snprintf(name, sizeof name, "%02X %02X", static_cast<unsigned>(code >> 8),
                      static_cast<unsigned>(code & 0xFF));
    return name;
}

std::optional<uint32_t> jis_of_shift_jis(uint32_t code)
{
    const uint32_t jis = platform::jis_of_shift_jis(code);
    // The platform returns 0 when a code has no JIS pair; that becomes nullopt here.
    if (jis == 0) return std::nullopt;
    return jis;
}
