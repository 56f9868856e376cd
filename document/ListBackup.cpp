#include "document/ListBackup.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kMagic = "KIVO-LIST-BACKUP 1\n";

std::string hex_of(std::string_view bytes)
{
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

}  // namespace

std::string write_backup(const TBackupState& state)
{
    std::string bytes = state.Text;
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
    return bytes;
}

bool read_backup(const std::string& bytes, TBackupState* state)
{
    const std::size_t nul = bytes.rfind('\0');  // the trailer never holds one
    if (nul == std::string::npos) return false;
    std::string_view rest = std::string_view(bytes).substr(nul + 1);
    if (!rest.starts_with(kMagic)) return false;
    rest.remove_prefix(kMagic.size());
    TBackupState read;
    read.Text = bytes.substr(0, nul);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        std::vector<std::string_view> fields;
        for (std::size_t start = 0;;) {
            const std::size_t blank = line.find(' ', start);
            fields.push_back(
                line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
            if (blank == std::string_view::npos) break;
            start = blank + 1;
        }
        const std::string_view key = fields[0];
        bool ok = true;
        int flag = 0;
        int endMark = 0;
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
