#include "listfiles/ForeignListFile.h"

#include <algorithm>
#include <cstddef>

namespace {

struct TSignature {
    std::string_view Bytes;
    TForeignKind Kind;
    const char* What;
};

// The four-byte marks before the two-byte ones that begin them.
constexpr std::string_view kUtf16BigEndianMark{"\xFE\xFF", 2};
const TSignature kSignatures[] = {
    {{"\x00\x00\xFE\xFF", 4}, TForeignKind::MarkedUnicode, "a UTF-32 text (big-endian, with its byte order mark)"},
    {{"\xFF\xFE\x00\x00", 4}, TForeignKind::MarkedUnicode, "a UTF-32 text (little-endian, with its byte order mark)"},
    {kUtf16BigEndianMark, TForeignKind::MarkedUnicode, "a UTF-16 text (big-endian, with its byte order mark)"},
    {{"\xFF\xFE", 2}, TForeignKind::MarkedUnicode, "a UTF-16 text (little-endian, with its byte order mark)"},
    {{"\x7F"
      "ELF",
      4},
     TForeignKind::NotText,
     "an ELF program or library, not a text"},
    {{"\x89PNG\r\n\x1A\n", 8}, TForeignKind::NotText, "a PNG picture, not a text"},
    {{"\xFF\xD8\xFF", 3}, TForeignKind::NotText, "a JPEG picture, not a text"},
    {{"GIF8", 4}, TForeignKind::NotText, "a GIF picture, not a text"},
    {{"PK\x03\x04", 4}, TForeignKind::NotText, "a ZIP archive, not a text"},
    {{"\x1F\x8B", 2}, TForeignKind::NotText, "a gzip archive, not a text"},
};

// How much of the file the count of NUL bytes looks at.
constexpr std::size_t kLookedAt = 64 * 1024;

// The NUL bytes a text in a two-byte encoding without its mark has: the other byte of
// each ASCII character (the line numbers, blanks and line ends of a list), all on one
// side of the pairs. A list with a few stray NUL bytes is still a text: they are read
// as blanks.
TForeignFile by_nul_bytes(std::string_view bytes)
{
    constexpr std::size_t kFewestPaired = 8;
    constexpr std::size_t kFewestScattered = 64;
    const std::string_view head = bytes.substr(0, kLookedAt);
    std::size_t atEven = 0;
    std::size_t atOdd = 0;
    for (std::size_t at = 0; at < head.size(); ++at) {
        if (head[at] != '\0') continue;
        if (at % 2 == 0)
            ++atEven;
        else
            ++atOdd;
    }
    const std::size_t nuls = atEven + atOdd;
    if (nuls >= kFewestPaired && nuls * 4 >= head.size()) {
        if (atEven * 16 <= atOdd)
            return {TForeignKind::NotText, "a UTF-16 text (little-endian) without its byte order mark"};
        if (atOdd * 16 <= atEven)
            return {TForeignKind::NotText, "a UTF-16 text (big-endian) without its byte order mark"};
    }
    if (nuls < kFewestScattered || nuls * 8 < head.size()) return {};
    return {TForeignKind::NotText, "not a text: " + std::to_string(nuls) + " of its first " +
                                       std::to_string(head.size()) + " bytes are NUL bytes"};
}

}  // namespace

bool has_utf16_big_endian_mark(std::string_view bytes)
{
    return bytes.starts_with(kUtf16BigEndianMark);
}

TForeignFile foreign_file_kind(std::string_view bytes)
{
    for (const TSignature& signature : kSignatures)
        if (bytes.starts_with(signature.Bytes)) return {signature.Kind, signature.What};
    // A binary-saved list holds a NUL at the end of every line.
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFE) return {};
    return by_nul_bytes(bytes);
}
