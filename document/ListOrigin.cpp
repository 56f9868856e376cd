#include "document/ListOrigin.h"

#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "listfiles/ListLoader.h"

namespace {

// Earlier lines kept at most: a long session of saves forgets its oldest lines first.
constexpr std::size_t kEarlierLinesKept = 20000;

// The line end most lines end with; the encoding's usual one when none has one.
std::string most_used_line_end(const std::vector<TOriginLine>& lines, int32_t encoding)
{
    std::map<std::string, std::size_t> counts;
    std::string most;
    std::size_t mostCount = 0;
    for (const TOriginLine& line : lines) {
        if (line.End.empty()) continue;
        const std::size_t count = ++counts[line.End];
        if (count > mostCount) {
            most = line.End;
            mostCount = count;
        }
    }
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
    default: return LIST_ENCODING_UTF8;
    }
}

TListOrigin TListOrigin::FromRead(const TRawListLines& raw, const TLoadedList& loaded, bool convertPc98)
{
    if (loaded.BadBinSave || raw.Lines.empty()) return TListOrigin();
    return FromLines(raw, encoding_of_conversion(loaded.LoadedConversion), convertPc98);
}

TListOrigin TListOrigin::FromLines(const TRawListLines& raw, int32_t encoding, bool convertPc98,
                                   const TListLineEncoder* encoder)
{
    TListOrigin origin;
    if (raw.Lines.empty()) return origin;
    if (encoder) {
        origin.mEncoder = *encoder;
    } else {
        origin.mEncoder = TListLineEncoder(encoding);
        for (const TRawListLine& line : raw.Lines) origin.mEncoder.LearnFrom(line.Content, convertPc98);
    }
    origin.mConvertPc98 = convertPc98;
    const TListCodec codec = origin.Codec();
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
    if (before.Empty() || before.Encoding() != Encoding() || before.ConvertPc98() != ConvertPc98()) return;
    const auto key = [](const TOriginLine& line) { return std::tie(line.Shown, line.Content, line.End); };
    using TKey = decltype(key(std::declval<const TOriginLine&>()));
    std::set<TKey> held;
    for (const TOriginLine& line : mLines) held.insert(key(line));
    std::vector<TOriginLine> earlier;
    // The most recent first, so that a text met in several versions is found as last written.
    for (const std::vector<TOriginLine>* lines : {&before.mLines, &before.mEarlier})
        for (const TOriginLine& line : *lines)
            if (earlier.size() < kEarlierLinesKept && held.insert(key(line)).second) earlier.push_back(line);
    mEarlier = std::move(earlier);
}
