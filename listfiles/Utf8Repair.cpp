/*
 * Checks UTF-8 sequences one at a time by their lead byte and the range of their second byte.
 * repair_utf8 walks the text with that check and copies it only from the first bad byte on.
 * utf8_code_point then reads a sequence the check has accepted.
 */
#include "listfiles/Utf8Repair.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

size_t well_formed_utf8_length(std::string_view text, size_t at)
{
    // The caller must pass at < text.size(), since byte(0) reads text[at] without a check.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Counting from `at` cannot overflow; a sequence cut off by the end of the text is rejected.
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!is_continuation(byte(i))) return 0;
    return length;
}

uint32_t utf8_code_point(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    const size_t length = character.size();
    if (length == 1) return lead;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For E3 80 93 the value goes 3, then 0xC0, then 0x3013.
    uint32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return value;
}

int64_t repair_utf8(std::string& text, const std::function<void()>& beforeCopy)
{
    int64_t replaced = 0;
    std::string repaired;
    size_t copiedUpTo = 0;  // bytes before this are already in `repaired`
    for (size_t at = 0; at < text.size();) {
        const size_t length = well_formed_utf8_length(text, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // Runs only before the first replacement; if it throws, the local `repaired` is dropped
        // and `text` stays untouched.
        if (replaced == 0 && beforeCopy) beforeCopy();
        repaired.append(text, copiedUpTo, at - copiedUpTo);
        repaired += kReplacement;
        ++replaced;
        // Only the bad byte is skipped, so the next byte is checked again as a possible lead: "A",
        // C3, "(" becomes "A", U+FFFD, "(".
        copiedUpTo = ++at;
    }
    // When nothing was replaced, `text` is never copied or assigned.
    if (replaced > 0) {
        repaired.append(text, copiedUpTo, std::string::npos);
        text = std::move(repaired);
    }
    return replaced;
}
