#include "listfiles/ListLoader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/MiscUtils.h"
#include "listfiles/BinSaveList.h"
#include "listfiles/ListLines.h"
#include "listfiles/NecJisConversion.h"
#include "listfiles/Utf8Repair.h"
#include "platform/Locale.h"
#include "platform/TextEncoding.h"

namespace {

constexpr unsigned char BIN_SAVE_HEADER = 0xFE;
constexpr char SUBSTITUTE = '\x1A';  // what the conversion writes for a character without a UTF-8 form

int32_t conversion_for(int32_t encoding, const std::string& text)
{
    switch (encoding) {
    case LIST_ENCODING_AUTO_DETECT: return detect_char_set(text.c_str());
    case LIST_ENCODING_SHIFT_JIS: return LIST_CONVERSION_SHIFT_JIS;
    case LIST_ENCODING_JIS: return LIST_CONVERSION_JIS;
    default: return LIST_CONVERSION_NONE;
    }
}

std::string count_note(std::string_view key, int64_t count)
{
    return platform::replace_placeholder(platform::get_string(key), "%Num%", std::to_string(count));
}

// Adds a sentence to the load notes, a blank after the one before.
void add_note(std::string& note, const std::string& sentence)
{
    if (!note.empty()) note += ' ';
    note += sentence;
}

// A NUL byte would end the editor's text there, and a save would then cut the file:
// it becomes a space, counted in the note. Returns how many were replaced.
int64_t replace_nuls(std::string& text, std::string& note, const TListPrepLimits& limits)
{
    int64_t nuls = 0;
    limits.InPieces(text.size(), [&](size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) {
            if (text[at] == '\0') {
                text[at] = ' ';
                ++nuls;
            }
        }
    });
    if (nuls > 0) add_note(note, count_note("Converted invalid %Num% characters to spaces.", nuls));
    return nuls;
}

// The substitutes of the conversion become a visible mark; a Control-Z would turn
// into a line break in the compiler's copy and vanish at the next save and reopen.
void mark_unconvertible(std::string& text, std::size_t substitutions, std::string& note, const TListPrepLimits& limits)
{
    if (substitutions == 0) return;
    limits.Charge(2 * text.size() + 2 * substitutions);
    std::string marked;
    marked.reserve(text.size() + 2 * substitutions);
    for (const char c : text) {
        if (c == SUBSTITUTE)
            marked += kUnconvertibleMark;
        else
            marked += c;
    }
    text = std::move(marked);
    limits.Poll();
    add_note(note, count_note("Replaced %Num% characters that have no Unicode form with \u3013.",
                              static_cast<int64_t>(substitutions)));
}

// Makes every line end a line feed and removes every Control-Z byte, a piece at a
// time: CR LF and a lone CR become LF, and a Control-Z end-of-file mark disappears.
// Whether a CR is followed by its LF is told from the bytes as read, as the lines of
// split_raw_list_lines are, so the two always count the same lines.
void unify_line_ends(std::string& bytes, const TListPrepLimits& limits)
{
    size_t kept = 0;
    bool afterReturn = false;
    limits.InPieces(bytes.size(), [&](size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) {
            const char c = bytes[at];
            const bool lineFeedOfReturn = afterReturn && c == '\n';
            afterReturn = c == '\r';
            if (c == '\x1A' || lineFeedOfReturn) continue;
            bytes[kept++] = afterReturn ? '\n' : c;
        }
    });
    bytes.resize(kept);
}

// How many lines split_raw_list_lines makes of `bytes`: a lone CR ends one as an LF
// does, and the last line ends with the text.
std::size_t raw_line_count(std::string_view bytes)
{
    std::size_t lines = 1;
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) ++lines;
    return lines;
}

}  // namespace

TLoadedList LoadListText(std::string bytes, int32_t encoding, bool convertPc98, const TListPrepLimits& limits,
                         TRawListLines* rawLines)
{
    TLoadedList result;
    if (rawLines) *rawLines = TRawListLines();
    limits.Charge(bytes.size());
    const bool binarySaved = !bytes.empty() && static_cast<unsigned char>(bytes[0]) == BIN_SAVE_HEADER;
    if (binarySaved) {
        if (BinSaveToAsciiSave(bytes, limits) != 0) {
            result.BadBinSave = true;
            return result;
        }
        limits.Charge(bytes.size());
    } else {
        result.EndMark = !bytes.empty() && bytes.back() == '\x1A';
        if (rawLines) {
            // The lines kept apart hold a copy of the text beside it, and a record each.
            const std::size_t lines = raw_line_count(bytes);
            limits.Charge(2 * bytes.size() + lines * sizeof(TRawListLine));
            *rawLines = split_raw_list_lines(bytes);
        }
        unify_line_ends(bytes, limits);
    }

    limits.Poll();
    int32_t conversion = conversion_for(encoding, bytes);
    limits.Poll();
    if (conversion == LIST_CONVERSION_NONE) {
        result.Text = std::move(bytes);
        const int64_t blanked = replace_nuls(result.Text, result.Note, limits);
        // A repair makes a new copy of the text, the old one held until it is done.
        const int64_t repaired = repair_utf8(result.Text, [&] { limits.Charge(2 * result.Text.size()); });
        if (repaired > 0)
            add_note(result.Note, count_note("Replaced %Num% bytes that are not UTF-8 with \uFFFD.", repaired));
        // The repaired text is not the file's: Save must not write it over the file.
        if ((blanked > 0 || repaired > 0) && !binarySaved) conversion = LIST_CONVERSION_REPAIRED_UTF8;
    } else {
        if (conversion == LIST_CONVERSION_JIS) {
            // The rewrite makes a new copy, a quarter longer.
            limits.Charge(bytes.size() + bytes.size() / 4 * 5);
            const int64_t replaced = ConvertJisToJis(bytes, convertPc98);
            if (replaced > 0)
                add_note(result.Note,
                         count_note("Converted %Num% characters only the PC-98 has to stand-ins.", replaced));
        }
        const platform::TextEncoding from =
            conversion == LIST_CONVERSION_JIS ? platform::TextEncoding::JIS : platform::TextEncoding::ShiftJIS;
        // Our conversion never stops early, so the whole list always converts; there
        // is no output limit past which it would be left unconverted.
        // The conversion makes room for half as much again as its source.
        limits.Charge(bytes.size() + bytes.size() / 2 * 3);
        std::size_t substitutions = 0;
        result.Text = platform::convert_to_utf8(from, bytes, SUBSTITUTE, &substitutions);
        bytes = std::string();
        replace_nuls(result.Text, result.Note, limits);
        mark_unconvertible(result.Text, substitutions, result.Note, limits);
        // The conversion's output is UTF-8 already; this only guards the editor.
        limits.Poll();
        repair_utf8(result.Text);
    }
    result.BinarySaved = binarySaved;
    result.LoadedConversion = binarySaved && conversion == LIST_CONVERSION_NONE ? LIST_CONVERSION_JIS : conversion;
    return result;
}
