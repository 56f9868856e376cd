#include "machine/files/DataFileCodec.h"

#include "platform/TextEncoding.h"

namespace data_file_codec {

namespace {

constexpr char GETA_UTF8[] = "\xE3\x80\x93";
constexpr char GETA_SHIFT_JIS[] = "\x81\xAC";

// A byte the text does not hold, to stand for the characters the conversion cannot
// make; the conversion's own results never contain it, since it is a control byte that
// passes through unchanged.
char free_control_byte(std::string_view text)
{
    for (const char candidate : {'\x1F', '\x1E', '\x1D', '\x1C', '\x1B', '\x19', '\x18', '\x17'}) {
        if (text.find(candidate) == std::string_view::npos) return candidate;
    }
    return '\0';
}

std::string replace_byte(const std::string& text, char substitute, const char* mark)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == substitute)
            out += mark;
        else
            out += c;
    }
    return out;
}

std::string convert(bool toUtf8, std::string_view text)
{
    const char substitute = free_control_byte(text);
    std::size_t substitutions = 0;
    const std::string converted =
        toUtf8 ? platform::convert_to_utf8(platform::TextEncoding::ShiftJIS, text, substitute, &substitutions)
               : platform::convert_from_utf8(platform::TextEncoding::ShiftJIS, text, substitute, &substitutions);
    // A text that holds every candidate byte keeps its substitutes as NUL bytes.
    if (substitutions == 0 || substitute == '\0') return converted;
    return replace_byte(converted, substitute, toUtf8 ? GETA_UTF8 : GETA_SHIFT_JIS);
}

// The length of the valid UTF-8 sequence at `at`, or 0 when none starts there.
std::size_t utf8_sequence(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    if (lead < 0x80)
        return 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong
    if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
    return length;
}

bool all_ascii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string text_in(std::string_view bytes)
{
    if (all_ascii(bytes)) return std::string(bytes);
    return convert(true, bytes);
}

std::string text_out(std::string_view text)
{
    if (all_ascii(text)) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // A run of valid UTF-8, converted as a whole ...
        std::size_t end = at;
        while (end < text.size()) {
            const std::size_t length = utf8_sequence(text, end);
            if (length == 0) break;
            end += length;
        }
        if (end > at) out += convert(false, text.substr(at, end - at));
        // ... then the bytes that are not, as they are.
        while (end < text.size() && utf8_sequence(text, end) == 0) out += text[end++];
        at = end;
    }
    return out;
}

}  // namespace data_file_codec
