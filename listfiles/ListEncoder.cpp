/*
 * Turns the editor's text into the bytes of a saved list. UTF-8 is copied as it stands. A PC-98
 * encoding is converted, gets a CR before each line feed, and is read back through LoadListText,
 * so bytes are kept only when that reading equals the text. On failure, name_first_failure runs
 * the same encode and read-back on each line, then on each character of the failing line, to fill
 * Line, LineText, Character and CodePoint.
 */
#include "listfiles/ListEncoder.h"

#include "listfiles/ListLoader.h"
#include "listfiles/Utf8Repair.h"
#include "platform/TextEncoding.h"

namespace {

constexpr char kSubstitute = '?';
constexpr char kEndMark = '\x1A';

platform::TextEncoding text_encoding_of(int32_t encoding)
{
    // Every encoding other than JIS is written as Shift-JIS.
    return encoding == LIST_ENCODING_JIS ? platform::TextEncoding::JIS : platform::TextEncoding::ShiftJIS;
}

// The bytes of `text` in the PC-98 encoding, line feeds as CR LF; false when some
// character had no code at all.
bool encode_pc98(std::string_view text, int32_t encoding, std::string& bytes)
{
    std::size_t substitutions = 0;
    const std::string encoded =
        platform::convert_from_utf8(text_encoding_of(encoding), text, kSubstitute, &substitutions);
    bytes.clear();
    // One extra byte per sixteen is room for the CRs; more line feeds than that only cost a
    // regrowth.
    bytes.reserve(encoded.size() + encoded.size() / 16);
    for (char byte : encoded) {
        if (byte == '\n') bytes += '\r';
        bytes += byte;
    }
    // Any substitution fails the encoding, even when the bytes would read back.
    return substitutions == 0;
}

// Whether the list reader, asked for `encoding`, reads `bytes` as `text` again.
bool reads_back(std::string_view text, int32_t encoding, const std::string& bytes)
{
    const TLoadedList read = LoadListText(bytes, encoding, false);
    // Bytes that the reader takes for a damaged binary-saved list also count as not coming back.
    return !read.BadBinSave && read.Text == text;
}

bool round_trips(std::string_view text, int32_t encoding)
{
    std::string bytes;
    return encode_pc98(text, encoding, bytes) && reads_back(text, encoding, bytes);
}

// A continuation byte or a stray byte counts as one, so the scan below always moves forward.
std::size_t utf8_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// Finds the first line, and in it the first character, that does not come back.
void name_first_failure(std::string_view text, int32_t encoding, TListEncoded& result)
{
    std::size_t start = 0;
    // With start <= size, a text ending in a line feed also tests the empty line after it; past
    // the last line start becomes size + 1 and the loop ends.
    for (std::size_t line = 1; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view lineText = text.substr(start, end - start);
        if (!round_trips(lineText, encoding)) {
            result.Line = line;
            result.LineText = std::string(lineText);
            for (std::size_t at = 0; at < lineText.size();) {
                // The min keeps a sequence cut short at the line's end inside the line.
                const std::size_t length =
                    std::min(utf8_length(static_cast<unsigned char>(lineText[at])), lineText.size() - at);
                const std::string_view character = lineText.substr(at, length);
                if (!round_trips(character, encoding)) {
                    result.Character = std::string(character);
                    result.CodePoint = utf8_code_point(character);
                    return;
                }
                at += length;
            }
            // Every character alone comes back but the line does not: name its first.
            if (!lineText.empty()) {
                const std::size_t length =
                    std::min(utf8_length(static_cast<unsigned char>(lineText[0])), lineText.size());
                result.Character = std::string(lineText.substr(0, length));
                result.CodePoint = utf8_code_point(result.Character);
            }
            return;
        }
        start = end + 1;
    }
}

}  // namespace

TListEncoded encode_list_text(std::string_view text, const TListSaveFormat& format)
{
    TListEncoded result;
    if (!format.Pc98()) {
        result.Encoded = true;
        result.Bytes = std::string(text);
        return result;
    }
    if (encode_pc98(text, format.Encoding, result.Bytes) && reads_back(text, format.Encoding, result.Bytes)) {
        // The Control-Z is added after the read-back check, so it is never part of the compared
        // bytes.
        if (format.EndMark) result.Bytes += kEndMark;
        result.Encoded = true;
        return result;
    }
    // No partial bytes are left when the encoding fails.
    result.Bytes.clear();
    name_first_failure(text, format.Encoding, result);
    return result;
}

const char* list_save_encoding_name(int32_t encoding)
{
    switch (encoding) {
    case LIST_ENCODING_SHIFT_JIS: return "Shift-JIS";
    case LIST_ENCODING_JIS: return "JIS";
    default: return "UTF-8";
    }
}
