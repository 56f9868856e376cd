#include "document/ListComposer.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListComposerLine.h"
#include "document/ListComposerPairs.h"
#include "listfiles/ListLines.h"

namespace {

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string text_of(const std::vector<TOriginLine>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i].Shown;
    }
    return text;
}

void refuse(TListComposed& result, TComposeOutcome outcome, std::size_t index, std::string_view lineText)
{
    result.Outcome = outcome;
    result.Bytes.clear();
    result.Line = index + 1;
    result.LineText = std::string(lineText);
}

// Whether a save in `encoding` writes `code` as itself.
bool holds_code(uint32_t code, int32_t encoding)
{
    if (code <= 0xFF) return true;
    if (encoding == LIST_ENCODING_SHIFT_JIS) return true;
    return encoding == LIST_ENCODING_JIS && jis_of_shift_jis(code).has_value();
}

// The text with the codes a save cannot write as themselves replaced by what they
// show. False (with `result` refused) at the first stand-in that may not be replaced.
bool place_codes(std::string& text, const TListCodec& source, bool ownCodes, int32_t encoding, bool placeStandIns,
                 TListComposed& result)
{
    std::string placed;
    std::size_t copied = 0;
    std::size_t line = 0;
    std::size_t lineStart = 0;
    bool refused = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            ++line;
            lineStart = at + 1;
            continue;
        }
        std::size_t length = 0;
        const std::optional<uint32_t> code = list_code_at(text, at, &length);
        if (!code || (ownCodes && holds_code(*code, encoding))) continue;
        if (!source.ShowsOwnCharacter(*code)) {
            ++result.StandIns;
            if (!placeStandIns) {
                if (!refused) {
                    std::size_t lineEnd = text.find('\n', at);
                    if (lineEnd == std::string::npos) lineEnd = text.size();
                    refuse(result, TComposeOutcome::StandIn, line,
                           std::string_view(text).substr(lineStart, lineEnd - lineStart));
                    result.Character = source.ShownForm(*code);
                    result.Code = *code;
                    refused = true;
                }
                continue;
            }
        }
        placed.append(text, copied, at - copied);
        placed += source.ShownForm(*code);
        copied = at + length;
        at += length - 1;
    }
    if (refused) return false;
    if (copied > 0) {
        placed.append(text, copied, std::string::npos);
        text = std::move(placed);
    }
    return true;
}

}  // namespace

TListComposed compose_list(const std::string& editorText, const TListOrigin& origin, const TListSaveFormat& format,
                           bool placeStandIns)
{
    TListComposed result;
    const bool keep = !origin.Empty() && origin.Encoding() == format.Encoding;
    const TListCodec source = origin.Empty() ? TListCodec(TListLineEncoder(format.Encoding), false) : origin.Codec();
    std::string text = editorText;
    if (!place_codes(text, source, !origin.Empty() && keep, format.Encoding, placeStandIns, result)) return result;

    const std::vector<std::string_view> lines = split_lines(text);
    static const std::vector<TOriginLine> kNoLines;
    // The text of a version written or read before (Undo after a save) is written as
    // that version was; any other is diffed against the version read last.
    const std::vector<TOriginLine>* base = keep ? &origin.Lines() : &kNoLines;
    if (keep && text != origin.Text()) {
        for (const std::vector<TOriginLine>& version : origin.Earlier()) {
            if (text_of(version) != text) continue;
            base = &version;
            break;
        }
    }
    const std::vector<TOriginLine>& originLines = *base;
    // The lines of that version, then the other versions' lines, found only by their text.
    std::vector<const TOriginLine*> readLines;
    for (const TOriginLine& line : originLines) readLines.push_back(&line);
    if (keep) {
        const auto pool = [&](const std::vector<TOriginLine>& version) {
            if (&version == base) return;
            for (const TOriginLine& line : version) readLines.push_back(&line);
        };
        pool(origin.Lines());
        for (const std::vector<TOriginLine>& version : origin.Earlier()) pool(version);
    }
    std::vector<std::string_view> readTexts;
    for (const TOriginLine* line : readLines) readTexts.push_back(line->Shown);
    const TLinePairs pairs = pair_lines(lines, readTexts, originLines.size());
    const TListLineEncoder encoder = keep ? origin.Encoder() : TListLineEncoder(format.Encoding);
    const bool convertPc98 = keep && origin.ConvertPc98();
    const TListCodec codec(encoder, convertPc98);
    const std::string lineEnd = keep ? origin.LineEnd() : usual_line_end(format.Encoding);
    // Where the list read stood at the start of each line, and where the bytes
    // written leave it: in a JIS list the kanji shift and its set carry over.
    std::vector<TJisState> readStarts(originLines.size());
    TJisState state;
    for (std::size_t i = 0; i < originLines.size(); ++i) {
        readStarts[i] = state;
        state = jis_state_after(originLines[i].Content, state);
    }
    state = TJisState();
    const auto line_at = [&](std::ptrdiff_t index) {
        return index == kNoLine ? nullptr : readLines[static_cast<std::size_t>(index)];
    };
    bool lastEndChosen = false;  // the line end last written is no kept line's own
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const TOriginLine* from = line_at(pairs.Kept[j]);
        const TOriginLine* madeFrom = line_at(pairs.MadeFrom[j]);
        std::string content;
        if (from) {
            content = from->Content;
            state = jis_state_after(content, state);
        } else {
            const TJisState readStart = madeFrom ? readStarts[static_cast<std::size_t>(pairs.MadeFrom[j])] : state;
            TCodedLine coded = compose_edited_line(lines[j], madeFrom, readStart, codec, state);
            if (!coded.Encoded) {
                refuse(result, coded.StandIn ? TComposeOutcome::StandIn : TComposeOutcome::CannotEncode, j, lines[j]);
                result.Character = coded.StandIn ? source.ShownForm(coded.Code) : coded.Character;
                result.CodePoint = coded.CodePoint;
                result.Code = coded.Code;
                return result;
            }
            content = std::move(coded.Bytes);
        }
        // A lone CR and an empty line's LF after it would read as one line end: the
        // line end that is not a kept line's own becomes CR LF.
        const bool afterLoneCr = !result.Bytes.empty() && result.Bytes.back() == '\r';
        result.Bytes += content;
        if (j + 1 == lines.size()) break;
        const TOriginLine* ends = from ? from : madeFrom;
        // A line that was last when it was written lost its line end there: an earlier
        // version of the same line still has it.
        if (from && from->End.empty()) {
            const auto same = std::find_if(readLines.begin(), readLines.end(), [&](const TOriginLine* line) {
                return !line->End.empty() && line->Content == from->Content && line->Shown == from->Shown;
            });
            if (same != readLines.end()) ends = *same;
        }
        const bool ownEnd = from && !ends->End.empty();
        std::string end = ends && !ends->End.empty() ? ends->End : lineEnd;
        if (content.empty() && afterLoneCr && end.front() == '\n') {
            if (!ownEnd)
                end = "\r\n";
            else if (lastEndChosen)
                result.Bytes += '\n';
        }
        result.Bytes += end;
        lastEndChosen = !ownEnd;
    }
    std::string endMark;
    if (format.EndMark) endMark = keep && !origin.EndMark().empty() ? origin.EndMark() : std::string("\x1A");
    result.Bytes += endMark;

    // What a later read makes of the bytes must be what the editor shows.
    TListOrigin written =
        TListOrigin::FromLines(split_raw_list_lines(result.Bytes), format.Encoding, convertPc98, &encoder);
    const std::string back = written.Text();
    // A JIS or Shift-JIS list writes the yen sign and the overline as JIS Roman's codes,
    // read back as the backslash and the tilde: the editor shows them so once saved.
    const bool romanSigns = writes_jis_roman_signs(format.Encoding);
    std::string shownRoman = romanSigns ? jis_roman_signs_as_read(text) : std::string();
    const std::string& shown = romanSigns ? shownRoman : text;
    if (back != shown) {
        const std::vector<std::string_view> shownLines = split_lines(shown);
        const std::vector<std::string_view> backLines = split_lines(back);
        std::size_t differs = 0;
        while (differs < shownLines.size() && differs < backLines.size() && shownLines[differs] == backLines[differs])
            ++differs;
        if (differs >= lines.size()) differs = lines.size() - 1;
        refuse(result, TComposeOutcome::WouldChange, differs, lines[differs]);
        return result;
    }
    written.RememberEarlier(origin);
    result.Origin = std::move(written);
    result.Text = romanSigns ? std::move(shownRoman) : std::move(text);
    return result;
}
