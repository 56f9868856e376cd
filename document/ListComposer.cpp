#include "document/ListComposer.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "listfiles/ListLoader.h"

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

bool holds_placeholder(std::string_view line)
{
    return line.find("\u3013") != std::string_view::npos || line.find("\uFFFD") != std::string_view::npos;
}

// Which origin line each text line still is: the same lines at the start and the end
// in order, and between them each text line the first unclaimed origin line with its
// text (a line moved elsewhere is still the line it was).
std::vector<std::ptrdiff_t> match_lines(const std::vector<std::string_view>& lines,
                                        const std::vector<TOriginLine>& origin)
{
    const std::size_t n = lines.size();
    const std::size_t m = origin.size();
    std::vector<std::ptrdiff_t> match(n, kNone);
    std::size_t head = 0;
    while (head < n && head < m && lines[head] == origin[head].Shown) {
        match[head] = static_cast<std::ptrdiff_t>(head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && lines[n - 1 - tail] == origin[m - 1 - tail].Shown) {
        match[n - 1 - tail] = static_cast<std::ptrdiff_t>(m - 1 - tail);
        ++tail;
    }
    std::unordered_map<std::string_view, std::deque<std::size_t>> unclaimed;
    for (std::size_t i = head; i < m - tail; ++i) unclaimed[origin[i].Shown].push_back(i);
    for (std::size_t j = head; j < n - tail; ++j) {
        const auto found = unclaimed.find(lines[j]);
        if (found == unclaimed.end() || found->second.empty()) continue;
        match[j] = static_cast<std::ptrdiff_t>(found->second.front());
        found->second.pop_front();
    }
    return match;
}

// The first edited line that stands for a lossy line of the origin: the text line
// that took the place of a lossy line that is gone, or a new line showing one of the
// placeholders while they stand for lost characters. kNone when there is none; a
// lossy line simply deleted loses nothing the user did not mean to.
// `reencoded`: the lines are written in another encoding, so an untouched lossy line
// loses what it held too.
std::ptrdiff_t first_loss(const std::vector<std::string_view>& lines, const std::vector<std::ptrdiff_t>& match,
                          const std::vector<TOriginLine>& origin, bool placeholdersLost, bool reencoded,
                          std::string* lostShown)
{
    std::ptrdiff_t first = kNone;
    std::vector<std::ptrdiff_t> textOf(origin.size(), kNone);
    for (std::size_t j = 0; j < match.size(); ++j)
        if (match[j] != kNone) textOf[static_cast<std::size_t>(match[j])] = static_cast<std::ptrdiff_t>(j);
    std::ptrdiff_t lastText = kNone;
    for (std::size_t i = 0; i < origin.size(); ++i) {
        if (textOf[i] != kNone) {
            lastText = textOf[i];
            if (reencoded && origin[i].Lossy && (first == kNone || lastText < first)) {
                first = lastText;
                *lostShown = origin[i].Shown;
            }
            continue;
        }
        if (!origin[i].Lossy) continue;
        const std::ptrdiff_t in = lastText + 1;
        if (in < static_cast<std::ptrdiff_t>(lines.size()) && match[static_cast<std::size_t>(in)] == kNone &&
            (first == kNone || in < first)) {
            first = in;
            *lostShown = origin[i].Shown;
        }
    }
    if (!placeholdersLost) return first;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const auto at = static_cast<std::ptrdiff_t>(j);
        if (first != kNone && at >= first) break;
        if (match[j] == kNone && holds_placeholder(lines[j])) {
            *lostShown = std::string(lines[j]);
            return at;
        }
    }
    return first;
}

void refuse(TListComposed& result, TComposeOutcome outcome, std::size_t index, std::string_view lineText)
{
    result.Outcome = outcome;
    result.Bytes.clear();
    result.Line = index + 1;
    result.LineText = std::string(lineText);
}

}  // namespace

TListComposed compose_list(const std::string& text, const TListOrigin& origin, const TListSaveFormat& format,
                           bool placeholdersLost, bool allowLoss)
{
    TListComposed result;
    const bool keep = !origin.Empty() && origin.Encoding() == format.Encoding;
    const std::vector<std::string_view> lines = split_lines(text);
    const std::vector<std::ptrdiff_t> sameLines = match_lines(lines, origin.Lines());

    if (!allowLoss) {
        const std::ptrdiff_t lost = first_loss(
            lines, sameLines, origin.Lines(), placeholdersLost || origin.HasLossyLines(), !keep, &result.LostLineShown);
        if (lost != kNone) {
            refuse(result, TComposeOutcome::WouldLose, static_cast<std::size_t>(lost),
                   lines[static_cast<std::size_t>(lost)]);
            return result;
        }
    }

    // In another encoding every line is new.
    static const std::vector<TOriginLine> kNoLines;
    const std::vector<TOriginLine>& originLines = keep ? origin.Lines() : kNoLines;
    const std::vector<std::ptrdiff_t> match = keep ? sameLines : std::vector<std::ptrdiff_t>(lines.size(), kNone);
    const TListLineEncoder encoder = keep ? origin.Encoder() : TListLineEncoder(format.Encoding);
    const std::string lineEnd = keep ? origin.LineEnd() : usual_line_end(format.Encoding);
    std::vector<TOriginLine> written;
    written.reserve(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j) {
        TOriginLine line{std::string(lines[j]), std::string(), std::string(), false};
        const TOriginLine* from = match[j] == kNone ? nullptr : &originLines[static_cast<std::size_t>(match[j])];
        if (from) {
            line.Content = from->Content;
            line.Lossy = from->Lossy;
        } else {
            TLineEncoded encoded = encoder.Encode(lines[j]);
            if (!encoded.Encoded) {
                refuse(result, TComposeOutcome::CannotEncode, j, lines[j]);
                result.Character = encoded.Character;
                result.CodePoint = encoded.CodePoint;
                return result;
            }
            line.Content = std::move(encoded.Bytes);
        }
        if (j + 1 < lines.size()) line.End = from && !from->End.empty() ? from->End : lineEnd;
        result.Bytes += line.Content;
        result.Bytes += line.End;
        written.push_back(std::move(line));
    }
    std::string endMark;
    if (format.EndMark) endMark = keep && !origin.EndMark().empty() ? origin.EndMark() : std::string("\x1A");
    result.Bytes += endMark;

    // What a later read makes of the bytes must be what the editor shows.
    const bool convertPc98 = keep && origin.ConvertPc98();
    const TLoadedList back = LoadListText(result.Bytes, format.Encoding, convertPc98);
    if (back.BadBinSave || back.Text != text) {
        const std::vector<std::string_view> backLines = split_lines(back.Text);
        std::size_t differs = 0;
        while (differs < lines.size() && differs < backLines.size() && lines[differs] == backLines[differs]) ++differs;
        if (differs >= lines.size()) differs = lines.size() - 1;
        refuse(result, TComposeOutcome::WouldChange, differs, lines[differs]);
        return result;
    }
    result.Origin = TListOrigin::Written(std::move(written), encoder, lineEnd, endMark, convertPc98);
    return result;
}
