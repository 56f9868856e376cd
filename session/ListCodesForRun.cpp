#include "session/ListCodesForRun.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListComposerPairs.h"
#include "document/ListOrigin.h"
#include "machine/text/Pc98Text.h"
#include "session/ControlZReading.h"

namespace {

// The codes of a line the user edited or typed: the bytes a save would write for it,
// read as a line of the list is read.
std::string codes_of_edited_line(std::string_view line, const TListCodec& codec, bool jis)
{
    const TCodedLine coded = codec.EncodeLine(line, false);
    if (!coded.Encoded) return pc98_text_of_list(text_for_outside(line));
    bool kanji = false;
    return text_of_pc98_list_line(coded.Bytes, jis, &kanji);
}

}  // namespace

std::string list_codes_for_run(std::string_view editorText, const TListOrigin& origin)
{
    const int32_t encoding = origin.Empty() ? LIST_ENCODING_UTF8 : origin.Encoding();
    if (encoding != LIST_ENCODING_SHIFT_JIS && encoding != LIST_ENCODING_JIS)
        return pc98_text_of_list(text_for_outside(TControlZReading(editorText).Text()));
    const bool jis = encoding == LIST_ENCODING_JIS;
    // Each line read as the run reads it, a JIS list's kanji shift carried from line to
    // line as in the file.
    const std::vector<TOriginLine>& read = origin.Lines();
    std::vector<std::string> readCodes;
    std::vector<std::string_view> readTexts;
    readCodes.reserve(read.size());
    readTexts.reserve(read.size());
    bool kanji = false;
    for (const TOriginLine& line : read) {
        // A Control-Z the file holds (an end mark, on a line of its own or inside one) is
        // read as nothing, as the reader of a UTF-8 list reads it.
        std::string content = line.Content;
        content.erase(std::remove(content.begin(), content.end(), '\x1a'), content.end());
        readCodes.push_back(text_of_pc98_list_line(content, jis, &kanji));
        readTexts.push_back(line.Shown);
    }
    const std::vector<std::string_view> lines = text_lines(editorText);
    const TLinePairs pairs = pair_lines(lines, readTexts, readTexts.size());
    const TListCodec codec = origin.Codec();
    std::string text;
    text.reserve(editorText.size() + editorText.size() / 2);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j > 0) text += '\n';
        const std::ptrdiff_t kept = pairs.Kept[j];
        if (kept != kNoLine)
            text += readCodes[static_cast<std::size_t>(kept)];
        else
            text += codes_of_edited_line(lines[j], codec, jis);
    }
    return text;
}
