/*
 * Builds the origin of a read list: every raw line's bytes first teach the line encoder the list's
 * own codes, unless an encoder is passed in, and then the codec made from that encoder decodes
 * each line into the text the editor shows. Each line keeps its bytes and line end next to its
 * shown text, and the line end most lines use becomes the one for new lines. RememberEarlier
 * carries a previous origin's lines and earlier versions forward, most recent first, within a cap
 * on versions and on lines.
 */
#include "document/ListOrigin.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "listfiles/ListLoader.h"

namespace {

// Earlier versions kept at most, and their lines: a long session of saves forgets its
// oldest versions first.
constexpr std::size_t kEarlierVersionsKept = 16;
constexpr std::size_t kEarlierLinesKept = 50000;

// The line end most lines end with; the encoding's usual one when none has one.
std::string most_used_line_end(const std::vector<TOriginLine>& lines, int32_t encoding)
{
    std::map<std::string, std::size_t> counts;
    std::string most;
    std::size_t mostCount = 0;
    for (const TOriginLine& line : lines) {
        if (line.End.empty()) continue;
        // Only a count that goes strictly past the best so far takes over, so on a tie the end
        // that reached the count first wins: with "\r\n", "\r\n", "\n", "\n" the result is "\r\n".
        const std::size_t count = ++counts[line.End];
        if (count > mostCount) {
            most = line.End;
            mostCount = count;
        }
    }
    // Only the last line has an empty end, so a list of a single line falls back to the encoding's
    // usual end.
    return most.empty() ? usual_line_end(encoding) : most;
}

}  // namespace

std::string usual_line_end(int32_t encoding)
{
    return encoding == LIST_ENCODING_SHIFT_JIS || encoding == LIST_ENCODING_JIS ? "\r\n" : "\n";
}

int32_t encoding_of_conversion(int32_t conversion)
{
    switch (conversion) {
    case LIST_CONVERSION_SHIFT_JIS: return LIST_ENCODING_SHIFT_JIS;
    case LIST_CONVERSION_JIS: return LIST_ENCODING_JIS;
    // UTF-8 and any other conversion value both map to UTF-8.
    default: return LIST_ENCODING_UTF8;
    }
}

TListOrigin TListOrigin::FromRead(const TRawListLines& raw, const TLoadedList& loaded, bool convertPc98)
{
    // An empty origin makes every line new at save time.
    if (loaded.BadBinSave || raw.Lines.empty()) return TListOrigin();
    return FromLines(raw, encoding_of_conversion(loaded.LoadedConversion), convertPc98);
}

TListOrigin TListOrigin::FromLines(const TRawListLines& raw, int32_t encoding, bool convertPc98,
                                   const TListLineEncoder* encoder)
{
    TListOrigin origin;
    if (raw.Lines.empty()) return origin;
    // A given encoder is copied with what it has learnt, and raw's lines are not learnt from
    // again.
    if (encoder) {
        origin.mEncoder = *encoder;
    } else {
        origin.mEncoder = TListLineEncoder(encoding);
        // Every line is learnt before any is decoded, so a code learnt from a later line already
        // counts when an earlier line is decoded.
        for (const TRawListLine& line : raw.Lines) origin.mEncoder.LearnFrom(line.Content, convertPc98);
    }
    origin.mConvertPc98 = convertPc98;
    // The codec must be made only after the encoder and the Cv98 flag are set, because Codec()
    // builds it from both.
    const TListCodec codec = origin.Codec();
    // This one flag is passed to every line's decode, so whatever one line's decode leaves in it
    // is what the next line starts with.
    bool kanji = false;
    origin.mLines.reserve(raw.Lines.size());
    for (const TRawListLine& line : raw.Lines)
        origin.mLines.push_back({codec.DecodeLine(line.Content, &kanji), line.Content, line.End});
    origin.mLineEnd = most_used_line_end(origin.mLines, origin.Encoding());
    origin.mEndMark = raw.EndMark;
    return origin;
}

std::string TListOrigin::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        if (i > 0) text += '\n';
        text += mLines[i].Shown;
    }
    return text;
}

void TListOrigin::RememberEarlier(const TListOrigin& before)
{
    // An origin in another encoding or Cv98 setting is not remembered, and this origin's earlier
    // versions are left as they were.
    if (before.Empty() || before.Encoding() != Encoding() || before.ConvertPc98() != ConvertPc98()) return;
    const auto same = [](const std::vector<TOriginLine>& a, const std::vector<TOriginLine>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TOriginLine& x, const TOriginLine& y) {
            return x.Shown == y.Shown && x.Content == y.Content && x.End == y.End;
        });
    };
    std::vector<std::vector<TOriginLine>> earlier;
    std::size_t kept = 0;
    const auto remember = [&](const std::vector<TOriginLine>& version) {
        // A version is skipped if it equals the current lines, if 16 are already kept, or if its
        // lines would push the total past 50000. A version skipped on size does not stop a smaller
        // one that comes later: with 49000 lines kept, a version of 2000 lines is dropped, but one
        // of 500 is still kept.
        if (same(version, mLines) || earlier.size() >= kEarlierVersionsKept ||
            kept + version.size() > kEarlierLinesKept)
            return;
        for (const std::vector<TOriginLine>& known : earlier)
            if (same(version, known)) return;
        kept += version.size();
        earlier.push_back(version);
    };
    remember(before.mLines);
    for (const std::vector<TOriginLine>& version : before.mEarlier) remember(version);
    // This replaces what the origin held before, so only before's history survives.
    mEarlier = std::move(earlier);
}
