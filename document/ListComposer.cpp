#include "document/ListComposer.h"

#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/ListCodes.h"
#include "listfiles/ListLines.h"

namespace {

constexpr std::ptrdiff_t kNone = -1;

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

// The line without its BASIC line number, or nothing for a line without one.
std::optional<std::string_view> body_of(std::string_view line)
{
    const std::size_t digits = line.find_first_not_of("0123456789", line.find_first_not_of(' '));
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos || digits == start) return std::nullopt;
    return line.substr(std::min(digits, line.size()));
}

// The line's BASIC line number, or empty.
std::string_view number_of(std::string_view line)
{
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::size_t end = std::min(line.find_first_not_of("0123456789", start), line.size());
    return line.substr(start, end - start);
}

bool same_body(std::string_view a, std::string_view b)
{
    const std::optional<std::string_view> bodyA = body_of(a);
    return bodyA && bodyA == body_of(b);
}

// How each text line stands to the origin lines.
struct TLineMatch {
    // The origin line it still is, or kNone for a new or edited line.
    std::vector<std::ptrdiff_t> line;
    // For a new or edited line, the unclaimed origin line in its place, whose line end
    // and shifts it keeps, or kNone.
    std::vector<std::ptrdiff_t> place;
};

// Which origin line each text line still is: the same lines at the start and the end
// in order; between them first the lines in the same place that only their numbers
// tell apart (a line renumbered, two numbers swapped), then each text line the first
// unclaimed origin line with its text (a line moved elsewhere is still the line it
// was). Texts name their codes exactly, so a line of the same text holds the same
// codes; what it takes from its origin line is its line end and, in JIS, its shifts.
// A line left over (edited) keeps the line end and shifts of the unclaimed origin line
// that stood between the same neighbours.
TLineMatch match_lines(const std::vector<std::string_view>& lines, const std::vector<TOriginLine>& origin)
{
    const std::size_t n = lines.size();
    const std::size_t m = origin.size();
    TLineMatch result{std::vector<std::ptrdiff_t>(n, kNone), std::vector<std::ptrdiff_t>(n, kNone)};
    std::vector<std::ptrdiff_t>& match = result.line;
    std::vector<bool> claimed(m, false);
    const auto claim = [&](std::size_t j, std::size_t i) {
        match[j] = static_cast<std::ptrdiff_t>(i);
        claimed[i] = true;
    };
    // A line whose number or text changed is written anew, with the line end and
    // shifts of the line it was made from.
    const auto renumbered = [&](std::size_t j, std::size_t i) {
        result.place[j] = static_cast<std::ptrdiff_t>(i);
        claimed[i] = true;
    };
    std::size_t head = 0;
    while (head < n && head < m && lines[head] == origin[head].Shown) {
        claim(head, head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && lines[n - 1 - tail] == origin[m - 1 - tail].Shown) {
        claim(n - 1 - tail, m - 1 - tail);
        ++tail;
    }
    std::size_t front = head;
    while (front < n - tail && front < m - tail && same_body(lines[front], origin[front].Shown)) {
        renumbered(front, front);
        ++front;
    }
    for (std::size_t back = 0; n - tail - back > front && m - tail - back > front &&
                               same_body(lines[n - tail - back - 1], origin[m - tail - back - 1].Shown);
         ++back)
        renumbered(n - tail - back - 1, m - tail - back - 1);
    std::unordered_map<std::string_view, std::deque<std::size_t>> unclaimed;
    for (std::size_t i = head; i < m - tail; ++i)
        if (!claimed[i]) unclaimed[origin[i].Shown].push_back(i);
    for (std::size_t j = head; j < n - tail; ++j) {
        if (match[j] != kNone || result.place[j] != kNone) continue;
        const auto found = unclaimed.find(lines[j]);
        if (found == unclaimed.end() || found->second.empty()) continue;
        claim(j, found->second.front());
        found->second.pop_front();
    }
    // A line edited where it stands or elsewhere still has its number.
    std::unordered_map<std::string_view, std::deque<std::size_t>> unclaimedNumbers;
    for (std::size_t i = 0; i < m; ++i)
        if (!claimed[i]) unclaimedNumbers[number_of(origin[i].Shown)].push_back(i);
    for (std::size_t j = 0; j < n; ++j) {
        if (match[j] != kNone || result.place[j] != kNone || number_of(lines[j]).empty()) continue;
        const auto found = unclaimedNumbers.find(number_of(lines[j]));
        if (found == unclaimedNumbers.end() || found->second.empty()) continue;
        renumbered(j, found->second.front());
        found->second.pop_front();
    }
    // Each run of lines left over between two claimed ones takes, in order, the
    // unclaimed origin lines between the origin lines of those two.
    const auto origin_of = [&](std::size_t j) { return match[j] != kNone ? match[j] : result.place[j]; };
    std::ptrdiff_t before = kNone;
    for (std::size_t j = 0; j < n;) {
        if (origin_of(j) != kNone) {
            before = origin_of(j);
            ++j;
            continue;
        }
        std::size_t runEnd = j;
        while (runEnd < n && origin_of(runEnd) == kNone) ++runEnd;
        const std::size_t after = runEnd < n ? static_cast<std::size_t>(origin_of(runEnd)) : m;
        std::size_t i = static_cast<std::size_t>(before + 1);
        for (std::size_t k = j; k < runEnd && i < after; ++i)
            if (!claimed[i]) result.place[k++] = static_cast<std::ptrdiff_t>(i);
        j = runEnd;
    }
    return result;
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
    const std::vector<TOriginLine>& originLines = keep ? origin.Lines() : kNoLines;
    const TLineMatch match = keep ? match_lines(lines, originLines)
                                  : TLineMatch{std::vector<std::ptrdiff_t>(lines.size(), kNone),
                                               std::vector<std::ptrdiff_t>(lines.size(), kNone)};
    const TListLineEncoder encoder = keep ? origin.Encoder() : TListLineEncoder(format.Encoding);
    const bool convertPc98 = keep && origin.ConvertPc98();
    const TListCodec codec(encoder, convertPc98);
    const std::string lineEnd = keep ? origin.LineEnd() : usual_line_end(format.Encoding);
    bool kanji = false;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const TOriginLine* from =
            match.line[j] == kNone ? nullptr : &originLines[static_cast<std::size_t>(match.line[j])];
        const TOriginLine* place =
            match.place[j] == kNone ? nullptr : &originLines[static_cast<std::size_t>(match.place[j])];
        std::string content;
        if (from) {
            content = from->Content;
        } else {
            // An edited line keeps the shifts it was read with: the sets they name are
            // part of what its bytes mean to other programs.
            std::optional<TJisShifts> shifts;
            if (place && format.Encoding == LIST_ENCODING_JIS)
                shifts = jis_shifts_of(place->Content, codec.UsualShifts());
            TCodedLine coded = codec.EncodeLine(lines[j], kanji, shifts ? &*shifts : nullptr);
            if (!coded.Encoded) {
                refuse(result, coded.StandIn ? TComposeOutcome::StandIn : TComposeOutcome::CannotEncode, j, lines[j]);
                result.Character = coded.StandIn ? source.ShownForm(coded.Code) : coded.Character;
                result.CodePoint = coded.CodePoint;
                result.Code = coded.Code;
                return result;
            }
            content = std::move(coded.Bytes);
        }
        // The shift a JIS line leaves is the next line's first.
        if (format.Encoding == LIST_ENCODING_JIS) codec.DecodeLine(content, &kanji);
        result.Bytes += content;
        const TOriginLine* ends = from ? from : place;
        if (j + 1 < lines.size()) result.Bytes += ends && !ends->End.empty() ? ends->End : lineEnd;
    }
    std::string endMark;
    if (format.EndMark) endMark = keep && !origin.EndMark().empty() ? origin.EndMark() : std::string("\x1A");
    result.Bytes += endMark;

    // What a later read makes of the bytes must be what the editor shows.
    TListOrigin written =
        TListOrigin::FromLines(split_raw_list_lines(result.Bytes), format.Encoding, convertPc98, &encoder);
    const std::string back = written.Text();
    if (back != text) {
        const std::vector<std::string_view> backLines = split_lines(back);
        std::size_t differs = 0;
        while (differs < lines.size() && differs < backLines.size() && lines[differs] == backLines[differs]) ++differs;
        if (differs >= lines.size()) differs = lines.size() - 1;
        refuse(result, TComposeOutcome::WouldChange, differs, lines[differs]);
        return result;
    }
    result.Origin = std::move(written);
    result.Text = std::move(text);
    return result;
}
