#include "document/ListComposer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "document/ListCodes.h"
#include "document/ListComposerLine.h"
#include "document/ListComposerPairs.h"
#include "listfiles/ListLines.h"
#include "listfiles/ListLoader.h"
#include "listfiles/Utf8Repair.h"
#include "platform/TextEncoding.h"

namespace {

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

// Whether a save in another encoding than the list's (`target`) can write `code` as
// itself: a Shift-JIS or JIS list reads its bytes back as the same stand-in. A UTF-8
// file has no codes of its own to give a stand-in back.
bool target_keeps(uint32_t code, const TListCodec& target)
{
    if (target.Encoding() == LIST_ENCODING_UTF8) return false;
    const std::string standIn = list_code_text(code);
    const TCodedLine coded = target.EncodeLine(standIn, false);
    if (!coded.Encoded) return false;
    bool kanji = false;
    return target.DecodeLine(coded.Bytes, &kanji) == standIn;
}

// What a save writes for the codes of the list that it does not write as themselves.
class TCodePlacing {
public:
    // `ownCodes`: the text's codes are those of a list read in the encoding saved;
    // `keepForeign`: else a code the target reads back as itself is kept too.
    TCodePlacing(const TListCodec& source, bool ownCodes, bool keepForeign, int32_t encoding)
        : mSource(source), mPlainSource(source.Encoder(), false), mTarget(TListLineEncoder(encoding), false),
          mOwnCodes(ownCodes), mKeepForeign(keepForeign), mEncoding(encoding)
    {}

    // Nothing when the code at `at` of `text` is written as itself; else what is
    // written in its place: what the list reader shows for it, one mark for each code,
    // and 〓 where the target encoding cannot hold that (U+FFFD in Shift-JIS, a
    // character JIS lacks).
    std::optional<std::string> Placed(std::string_view text, std::size_t at, uint32_t code) const
    {
        if (Kept(code) && !JoinsNext(text, at, code)) return std::nullopt;
        return Mark(code);
    }
    // Whether the user is asked before `code` is written as its mark: every mark but the
    // character the code is in its own encoding (the second code of a character). A
    // look-alike of the preference "Cv98" is a mark like any other.
    bool Asked(uint32_t code) const
    {
        const std::string mark = Mark(code);
        return !mPlainSource.ShowsOwnCharacter(code) || mark != mPlainSource.ShownForm(code);
    }
    // `line` with each code placed.
    std::string PlacedLine(std::string_view line) const
    {
        std::string placed;
        for (std::size_t at = 0; at < line.size();) {
            std::size_t length = 0;
            const std::optional<uint32_t> code = list_code_at(line, at, &length);
            const std::optional<std::string> mark = code ? Placed(line, at, *code) : std::nullopt;
            if (!mark) length = code ? length : 1;
            placed += mark ? *mark : std::string(line.substr(at, length));
            at += length;
        }
        return placed;
    }

private:
    bool Kept(uint32_t code) const
    {
        return mOwnCodes ? holds_code(code, mEncoding) : mKeepForeign && target_keeps(code, mTarget);
    }
    std::string Mark(uint32_t code) const
    {
        std::string shown = mSource.ShownForm(code);
        if (!TargetHolds(shown)) shown = kUnconvertibleMark;
        return shown;
    }
    // Whether the byte `code`, written as itself into Shift-JIS by a code of a list read
    // in another encoding, would make one character with the byte written after it (a
    // JIS list's 0x81 before an "A"): it is written as its mark then.
    bool JoinsNext(std::string_view text, std::size_t at, uint32_t code) const
    {
        if (mOwnCodes || mEncoding != LIST_ENCODING_SHIFT_JIS || code > 0xFF ||
            !platform::is_sjis_lead(static_cast<unsigned char>(code)))
            return false;
        std::size_t length = 0;
        list_code_at(text, at, &length);
        const std::size_t next = at + length;
        if (next >= text.size() || text[next] == '\n') return false;
        // The first byte written after the code: the next code's own, or the first of
        // its mark's or the next character's bytes.
        std::string written;
        const std::optional<uint32_t> nextCode = list_code_at(text, next);
        if (nextCode && Kept(*nextCode))
            written = std::string(1, static_cast<char>(*nextCode > 0xFF ? *nextCode >> 8 : *nextCode));
        else if (nextCode)
            written = mTarget.Encoder().Encode(Mark(*nextCode)).Bytes;
        else
            written = mTarget.Encoder()
                          .Encode(text_for_outside(
                              text.substr(next, std::max<std::size_t>(1, well_formed_utf8_length(text, next)))))
                          .Bytes;
        return !written.empty() && platform::is_sjis_trail(static_cast<unsigned char>(written[0]));
    }
    bool TargetHolds(const std::string& shown) const
    {
        return !shown.empty() && mTarget.Encoder().Encode(shown).Encoded;
    }

    const TListCodec& mSource;
    // The source as read without the look-alikes of "Cv98".
    const TListCodec mPlainSource;
    const TListCodec mTarget;
    bool mOwnCodes;
    bool mKeepForeign;
    int32_t mEncoding;
};

// The text with the codes a save cannot write as themselves replaced by their marks.
// False (with `result` refused) at the first stand-in that may not be replaced; the
// refused line's text as it would be written is then in `result.LineWritten`.
bool place_codes(std::string& text, const TCodePlacing& placing, bool placeStandIns, TListComposed& result)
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
        if (!code) continue;
        const std::optional<std::string> mark = placing.Placed(text, at, *code);
        if (!mark) continue;
        if (placing.Asked(*code)) {
            ++result.StandIns;
            if (!placeStandIns) {
                if (!refused) {
                    std::size_t lineEnd = text.find('\n', at);
                    if (lineEnd == std::string::npos) lineEnd = text.size();
                    const std::string_view lineText = std::string_view(text).substr(lineStart, lineEnd - lineStart);
                    refuse(result, TComposeOutcome::StandIn, line, lineText);
                    result.LineWritten = placing.PlacedLine(lineText);
                    result.Character = *mark;
                    result.Code = *code;
                    refused = true;
                }
                continue;
            }
        }
        placed.append(text, copied, at - copied);
        placed += *mark;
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

// `text` with each character of a Shift-JIS list's own codes that `encoding` has no
// code for (a user-defined code, 0xF040 to 0xF9FC, in JIS) as that code's stand-in: the
// save asks before it becomes a mark, as it does for the codes the editor shows as
// stand-ins. Every character of a JIS list has a Shift-JIS code, and UTF-8 holds every
// character.
std::string with_codes_the_target_lacks(const std::string& text, const TListLineEncoder& source, int32_t encoding)
{
    if (source.Encoding() != LIST_ENCODING_SHIFT_JIS || encoding != LIST_ENCODING_JIS) return text;
    const TListLineEncoder target(encoding);
    std::map<std::string, std::optional<uint32_t>, std::less<>> codes;  // each character's, once
    const auto code_of = [&](std::string_view character) {
        const auto known = codes.find(character);
        if (known != codes.end()) return known->second;
        std::optional<uint32_t> code;
        const TLineEncoded own = source.Encode(character);
        if (own.Encoded && own.Bytes.size() == 2 && !target.Encode(character).Encoded)
            code = static_cast<unsigned char>(own.Bytes[0]) << 8 | static_cast<unsigned char>(own.Bytes[1]);
        return codes.emplace(std::string(character), code).first->second;
    };
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, well_formed_utf8_length(text, at));
        const std::string_view character = std::string_view(text).substr(at, length);
        at += length;
        // Two or three bytes: a character of the Basic Multilingual Plane.
        const std::optional<uint32_t> code = length == 2 || length == 3 ? code_of(character) : std::nullopt;
        if (code)
            replaced += list_code_text(*code);
        else
            replaced += character;
    }
    return replaced;
}

}  // namespace

namespace {

// `keepForeign`: the codes of a list read in another encoding that the one saved reads
// back as themselves are written so (TCodePlacing).
TListComposed compose(const std::string& editorText, const TListOrigin& origin, const TListSaveFormat& format,
                      bool placeStandIns, bool keepForeign)
{
    TListComposed result;
    const bool keep = !origin.Empty() && origin.Encoding() == format.Encoding;
    const TListCodec source = origin.Empty() ? TListCodec(TListLineEncoder(format.Encoding), false) : origin.Codec();
    std::string text = keep || origin.Empty()
                           ? editorText
                           : with_codes_the_target_lacks(editorText, origin.Encoder(), format.Encoding);
    const TCodePlacing placing(source, !origin.Empty() && keep, keepForeign, format.Encoding);
    if (!place_codes(text, placing, placeStandIns, result)) return result;

    const std::vector<std::string_view> lines = text_lines(text);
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
        const std::vector<std::string_view> shownLines = text_lines(shown);
        const std::vector<std::string_view> backLines = text_lines(back);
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

}  // namespace

TListComposed compose_list(const std::string& editorText, const TListOrigin& origin, const TListSaveFormat& format,
                           bool placeStandIns)
{
    // Codes kept one by one may read back otherwise side by side (two bytes of a JIS
    // list that Shift-JIS reads as one character): they are all placed as marks then,
    // decided before the question counts them.
    bool keepForeign = !origin.Empty() && origin.Encoding() != format.Encoding;
    if (keepForeign)
        keepForeign = compose(editorText, origin, format, true, true).Outcome != TComposeOutcome::WouldChange;
    return compose(editorText, origin, format, placeStandIns, keepForeign);
}
