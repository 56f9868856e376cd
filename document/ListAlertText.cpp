/*
 * Replaces ASCII control characters with their names so that an alert can quote a list line.
 */
#include "document/ListAlertText.h"

#include <iterator>

namespace {

// clang-format off
constexpr const char* kControlNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
    "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};
// clang-format on

constexpr char kDelete = 0x7F;

}  // namespace

std::string control_character_name(char32_t c)
{
    // The table names the codes 0 through 31 by value; DEL is the only other code with a name.
    if (c < std::size(kControlNames)) return kControlNames[c];
    return c == static_cast<char32_t>(kDelete) ? "DEL" : std::string();
}

std::string with_control_names(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 characters survive; only bytes below the
        // space (except the tab) and DEL are bracketed.
        if (c == '\t' || (byte >= 0x20 && c != kDelete))
            shown += c;
        else
            shown += "[" + control_character_name(byte) + "]";
    }
    return shown;
}
