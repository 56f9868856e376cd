/*
 * Writes and reads a backup of an editor list: the text, one NUL, then a trailer of keyed lines
 * whose byte strings are hex, closed by a check over every byte before it. read_backup accepts a
 * backup only when its magic line and check match and each known field parses. read_damaged_backup
 * recovers what it can from one that fails: the text, the file path and the format.
 */
#include "document/ListBackup.h"

#include <charconv>
#include <string_view>

#include "document/ListCodes.h"
#include "listfiles/Utf8Repair.h"

namespace {

// Version 2 closes the state with the check of everything before it.
constexpr std::string_view kMagic = "KIVO-LIST-BACKUP 2\n";
constexpr std::string_view kCheck = "check ";
// The first line of the state, without its version.
constexpr std::string_view kMagicName = "KIVO-LIST-BACKUP";

std::string hex_of(std::string_view bytes)
{
    // Two upper-case digits per byte, high nibble first, so a field never holds a blank, line feed
    // or NUL.
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

bool bytes_of(std::string_view hex, std::string* bytes)
{
    // Each pair must parse whole; a digit followed by any other character stops `end` short and
    // fails.
    if (hex.size() % 2 != 0) return false;
    bytes->clear();
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
        if (error != std::errc() || end != hex.data() + at + 2) return false;
        *bytes += static_cast<char>(value);
    }
    return true;
}

template <typename Number>
bool number_of(std::string_view text, Number* value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

// FNV-1a: the same number for the same bytes in every build, so that a backup
// written by one build reads whole in the next.
std::string check_of(std::string_view bytes)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    std::string digits;
    // Sixteen digits from the top nibble down, so the check always has the same width.
    for (int shift = 60; shift >= 0; shift -= 4) digits += "0123456789ABCDEF"[(hash >> shift) & 0xF];
    return digits;
}

// The fields of one line of the state.
std::vector<std::string_view> fields_of(std::string_view line)
{
    std::vector<std::string_view> fields;
    // Splits at every blank, so two blanks in a row give an empty field; the result is never
    // empty, which makes fields[0] always valid.
    for (std::size_t start = 0;;) {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return fields;
}

// `text` as the editor holds it: each byte that is no part of a well-formed UTF-8
// character becomes the character that stands for it, as a list read in UTF-8 keeps it.
std::string editor_text_of(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = well_formed_utf8_length(text, at);
        // A byte that starts no well-formed character is replaced by list_code_text of that byte
        // alone, and the scan moves on by one byte.
        if (length == 0) {
            kept += list_code_text(static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        kept.append(text.substr(at, length));
        at += length;
    }
    return kept;
}

}  // namespace

std::string write_backup(const TBackupState& state)
{
    std::string bytes = state.Text;
    // read_backup finds this NUL with rfind. A NUL inside the text still leaves this one as the
    // last, because the trailer is hex and digits only.
    bytes += '\0';
    bytes += kMagic;
    bytes += "file " + hex_of(state.FilePath) + "\n";
    bytes += "stamp " + std::to_string(state.FileExisted ? 1 : 0) + " " + std::to_string(state.FileSize) + " " +
             std::to_string(state.FileHash) + "\n";
    bytes += "format " + std::to_string(state.Format.Encoding) + " " + std::to_string(state.Format.EndMark ? 1 : 0) +
             " " + std::to_string(state.Conversion) + "\n";
    bytes += "origin " + std::to_string(state.OriginEncoding) + " " + std::to_string(state.ConvertPc98 ? 1 : 0) + " " +
             hex_of(state.Origin.EndMark) + "\n";
    for (const TRawListLine& line : state.Origin.Lines)
        bytes += "line " + hex_of(line.Content) + " " + hex_of(line.End) + "\n";
    for (const std::string& line : state.Learnt) bytes += "learnt " + hex_of(line) + "\n";
    // Computed last, over the bytes built so far: the text, the NUL and every trailer line.
    bytes += std::string(kCheck) + check_of(bytes) + "\n";
    return bytes;
}

bool read_backup(const std::string& bytes, TBackupState* state)
{
    const std::size_t nul = bytes.rfind('\0');  // the trailer never holds one
    if (nul == std::string::npos) return false;
    std::string_view rest = std::string_view(bytes).substr(nul + 1);
    if (!rest.starts_with(kMagic)) return false;
    // Any byte changed or lost, the text's included, fails the check.
    const std::size_t checkAt = bytes.rfind(std::string("\n") + std::string(kCheck));
    // Takes the last "\n" plus "check " in the bytes; it must follow the NUL, and what follows it
    // must be exactly the check value and one line feed.
    if (checkAt == std::string::npos || checkAt < nul) return false;
    const std::string_view check = std::string_view(bytes).substr(checkAt + 1 + kCheck.size());
    if (check != check_of(std::string_view(bytes).substr(0, checkAt + 1)) + "\n") return false;
    // Keeps only the lines between the magic line and the check line, each ending in a line feed.
    rest = rest.substr(0, checkAt + 1 - (nul + 1));
    rest.remove_prefix(kMagic.size());
    TBackupState read;
    read.Text = bytes.substr(0, nul);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::vector<std::string_view> fields = fields_of(line);
        const std::string_view key = fields[0];
        bool ok = true;
        int flag = 0;
        int endMark = 0;
        // A known key with the wrong field count is skipped, not refused.
        if (key == "file" && fields.size() == 2) {
            ok = bytes_of(fields[1], &read.FilePath);
        } else if (key == "stamp" && fields.size() == 4) {
            ok = number_of(fields[1], &flag) && number_of(fields[2], &read.FileSize) &&
                 number_of(fields[3], &read.FileHash);
            read.FileExisted = flag != 0;
        } else if (key == "format" && fields.size() == 4) {
            ok = number_of(fields[1], &read.Format.Encoding) && number_of(fields[2], &endMark) &&
                 number_of(fields[3], &read.Conversion);
            read.Format.EndMark = endMark != 0;
        } else if (key == "origin" && fields.size() == 4) {
            ok = number_of(fields[1], &read.OriginEncoding) && number_of(fields[2], &flag) &&
                 bytes_of(fields[3], &read.Origin.EndMark);
            read.ConvertPc98 = flag != 0;
        } else if (key == "line" && fields.size() == 3) {
            TRawListLine raw;
            ok = bytes_of(fields[1], &raw.Content) && bytes_of(fields[2], &raw.End);
            // Lines are pushed even when a hex field failed, but then ok is false and the whole
            // read is refused, leaving `state` untouched.
            read.Origin.Lines.push_back(std::move(raw));
        } else if (key == "learnt" && fields.size() == 2) {
            std::string learnt;
            ok = bytes_of(fields[1], &learnt);
            read.Learnt.push_back(std::move(learnt));
        }
        // A field of a later version is passed over.
        if (!ok) return false;
    }
    *state = std::move(read);
    return true;
}

TBackupState read_damaged_backup(const std::string& bytes)
{
    TBackupState state;
    // Takes the first NUL here, since the trailer after it may be damaged.
    std::size_t textEnd = bytes.find('\0');
    std::size_t stateStart = textEnd == std::string::npos ? bytes.size() : textEnd + 1;
    if (textEnd == std::string::npos) {
        // A NUL turned into another byte still has the state's first line after it.
        const std::size_t magic = bytes.rfind(kMagicName);
        // A magic name at offset 0 has no byte before it to stand for the NUL, so the whole input
        // is taken as text.
        if (magic != std::string::npos && magic > 0) {
            textEnd = magic - 1;
            stateStart = magic;
        } else {
            textEnd = bytes.size();
        }
    }
    std::string_view text = std::string_view(bytes).substr(0, textEnd);
    // A text cut short may end in part of a character, which is lost with the rest.
    if (stateStart >= bytes.size()) {
        std::size_t lead = text.size();
        while (lead > 0 && text.size() - lead < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0 && static_cast<unsigned char>(text[lead - 1]) >= 0xC0 &&
            well_formed_utf8_length(text, lead - 1) == 0)
            text = text.substr(0, lead - 1);
    }
    state.Text = editor_text_of(text);
    std::string_view rest = std::string_view(bytes).substr(stateStart);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A last line cut short holds nothing that can be trusted.
        if (end == std::string_view::npos) break;
        const std::vector<std::string_view> fields = fields_of(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        std::string path;
        int32_t encoding = 0;
        int32_t conversion = 0;
        // Only the file and format fields are recovered. A format is taken only with a known
        // encoding and an end mark of 0 or 1, so a damaged value keeps the default Format.
        int endMark = 0;
        if (fields[0] == "file" && fields.size() == 2 && bytes_of(fields[1], &path)) {
            state.FilePath = std::move(path);
        } else if (fields[0] == "format" && fields.size() == 4 && number_of(fields[1], &encoding) &&
                   number_of(fields[2], &endMark) && number_of(fields[3], &conversion) &&
                   (encoding == LIST_ENCODING_UTF8 || encoding == LIST_ENCODING_SHIFT_JIS ||
                    encoding == LIST_ENCODING_JIS) &&
                   (endMark == 0 || endMark == 1)) {
            state.Format.Encoding = encoding;
            state.Format.EndMark = endMark != 0;
            state.Conversion = conversion;
        }
    }
    return state;
}
