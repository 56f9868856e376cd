// Reads arbitrary bytes as a list in each encoding, edits it with a script the input
// also gives (lines inserted, deleted and moved, line numbers changed, a word replaced
// on every line) and saves it: every character no edit touched is written back as the
// bytes it was read from, and every line whose text the edits left as it was as the
// bytes of its line read (its line end too), or the save refuses and names a line.
// Never a silent change.
//
// Input: the first byte is the script's length, the script follows, the file is the
// rest.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/ListCodec.h"
#include "document/ListComposer.h"
#include "document/ListOrigin.h"
#include "listfiles/ListLines.h"

namespace {

// A character of the edited text: with the bytes it was read from, or none when an
// edit put it there.
struct TToken {
    std::string Text;
    std::string Bytes;
    bool Read = false;
};

using TLine = std::vector<TToken>;

std::vector<TLine> read_lines(const TListOrigin& origin, const TListCodec& codec)
{
    std::vector<TLine> lines;
    bool kanji = false;
    for (const TOriginLine& line : origin.Lines()) {
        std::vector<TReadCharacter> characters;
        codec.DecodeLine(line.Content, &kanji, &characters);
        TLine tokens;
        for (TReadCharacter& character : characters)
            tokens.push_back({std::move(character.Text), std::move(character.Bytes), true});
        lines.push_back(std::move(tokens));
    }
    return lines;
}

TLine typed(const std::string& text)
{
    TLine line;
    for (const char c : text) line.push_back({std::string(1, c), std::string(), false});
    return line;
}

std::string text_of(const std::vector<TLine>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        for (const TToken& token : lines[i]) text += token.Text;
    }
    return text;
}

bool is_digit(const TToken& token)
{
    return token.Text.size() == 1 && token.Text[0] >= '0' && token.Text[0] <= '9';
}

bool is_typed_char(const TToken& token, char c)
{
    return token.Text.size() == 1 && token.Text[0] == c;
}

// Builds each line anew, so that a long line with many matches costs its length, not
// its length times its matches.
void replace_word(std::vector<TLine>& lines, const std::string& word, const std::string& by)
{
    const TLine replacement = typed(by);
    for (TLine& line : lines) {
        TLine replaced;
        replaced.reserve(line.size());
        std::size_t at = 0;
        while (at < line.size()) {
            bool match = at + word.size() <= line.size();
            for (std::size_t k = 0; k < word.size() && match; ++k) match = is_typed_char(line[at + k], word[k]);
            if (match) {
                replaced.insert(replaced.end(), replacement.begin(), replacement.end());
                at += word.size();
            } else {
                replaced.push_back(std::move(line[at]));
                ++at;
            }
        }
        line = std::move(replaced);
    }
}

// `from`: for each line, the line read it comes from, or -1 for a line typed.
void apply(std::vector<TLine>& lines, std::vector<std::ptrdiff_t>& from, const uint8_t* script, std::size_t size)
{
    static const char* const kWords[] = {"PRINT", "REM", "A", "GOTO"};
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        const uint8_t op = script[at] % 5;
        const std::size_t line = lines.empty() ? 0 : script[at + 1] % lines.size();
        switch (op) {
        case 0:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line),
                         typed(std::to_string(script[at + 1]) + " REM NEW"));
            from.insert(from.begin() + static_cast<std::ptrdiff_t>(line), -1);
            break;
        case 1:
            if (lines.size() > 1) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(line));
            }
            break;
        case 2:
            for (std::size_t k = 0; k < lines[line].size() && is_digit(lines[line][k]); ++k)
                lines[line][k] = typed(std::string(1, static_cast<char>('0' + (script[at + 1] + k) % 10)))[0];
            break;
        case 3: replace_word(lines, kWords[script[at + 1] % 4], script[at + 1] & 4 ? "?" : "PRINT"); break;
        default: {
            const TLine moved = lines[line];
            const std::ptrdiff_t movedFrom = from[line];
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(line));
            const std::size_t to = script[at + 1] % (lines.size() + 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(to), moved);
            from.insert(from.begin() + static_cast<std::ptrdiff_t>(to), movedFrom);
            break;
        }
        }
    }
}

std::string text_of(const TLine& line)
{
    std::string text;
    for (const TToken& token : line) text += token.Text;
    return text;
}

// A line whose text is the one it was read with is written with the bytes of a line
// read that shows that text: its own when those lines all hold the same bytes.
void check_untouched_lines(const TListOrigin& origin, const TListOrigin& back, const std::vector<TLine>& lines,
                           const std::vector<std::ptrdiff_t>& from)
{
    const std::vector<TOriginLine>& read = origin.Lines();
    // The lines read that show each text.
    std::unordered_map<std::string_view, std::vector<std::size_t>> showing;
    for (std::size_t i = 0; i < read.size(); ++i) showing[read[i].Shown].push_back(i);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (from[j] < 0) continue;
        const TOriginLine& own = read[static_cast<std::size_t>(from[j])];
        if (text_of(lines[j]) != own.Shown) continue;
        // The last line has no line end, and a line that was last gets the list's.
        const auto written_as = [&](const TOriginLine& line) {
            const bool endKnown = j + 1 < lines.size() && !line.End.empty();
            return back.Lines()[j].Content == line.Content && (!endKnown || back.Lines()[j].End == line.End);
        };
        bool alike = true;
        bool found = false;
        for (const std::size_t i : showing[own.Shown]) {
            alike = alike && read[i].Content == own.Content && read[i].End == own.End;
            found = found || written_as(read[i]);
        }
        if (!found || (alike && !written_as(own))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::size_t scriptSize = std::min<std::size_t>(data[0], size - 1);
    const uint8_t* script = data + 1;
    const std::string file(reinterpret_cast<const char*>(data + 1 + scriptSize), size - 1 - scriptSize);
    for (const int32_t encoding : {LIST_ENCODING_UTF8, LIST_ENCODING_SHIFT_JIS, LIST_ENCODING_JIS}) {
        const bool convertPc98 = scriptSize % 2 == 1;
        const TListOrigin origin = TListOrigin::FromLines(split_raw_list_lines(file), encoding, convertPc98);
        const TListCodec codec = origin.Codec();
        const TListSaveFormat format{encoding, !origin.EndMark().empty()};

        // Unedited, the file comes back as it is.
        const TListComposed same = compose_list(origin.Text(), origin, format, false);
        if (same.Outcome != TComposeOutcome::Composed || same.Bytes != file) std::abort();

        std::vector<TLine> lines = read_lines(origin, codec);
        std::vector<std::ptrdiff_t> from(lines.size());
        for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::ptrdiff_t>(i);
        apply(lines, from, script, scriptSize);
        const std::string text = text_of(lines);
        const TListComposed saved = compose_list(text, origin, format, false);
        if (saved.Outcome != TComposeOutcome::Composed) {
            // A refusal names a line of the text and writes nothing.
            if (saved.Line == 0 || saved.Line > lines.size() || !saved.Bytes.empty()) std::abort();
            continue;
        }
        // Read back, every character is there, and each one read keeps its bytes.
        const TListOrigin back =
            TListOrigin::FromLines(split_raw_list_lines(saved.Bytes), encoding, convertPc98, &origin.Encoder());
        const std::vector<TLine> backLines = read_lines(back, codec);
        if (backLines.size() != lines.size()) std::abort();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (backLines[i].size() != lines[i].size()) std::abort();
            for (std::size_t k = 0; k < lines[i].size(); ++k) {
                if (backLines[i][k].Text != lines[i][k].Text) std::abort();
                if (lines[i][k].Read && backLines[i][k].Bytes != lines[i][k].Bytes) std::abort();
            }
        }
        check_untouched_lines(origin, back, lines, from);
    }
    return 0;
}
