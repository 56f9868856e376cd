#include "document/ListOrigin.h"

#include <map>
#include <string_view>

#include "listfiles/ListLoader.h"

namespace {

constexpr char kUnconvertible[] = "\u3013";
constexpr char kNotUtf8[] = "\uFFFD";

std::vector<std::string> split_at_line_feeds(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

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

int64_t count_marks(const std::string& text, const char* mark)
{
    int64_t count = 0;
    const std::string_view wanted(mark);
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size()))
        ++count;
    return count;
}

TListOrigin TListOrigin::FromRead(const TRawListLines& raw, const TLoadedList& loaded, bool convertPc98)
{
    TListOrigin origin;
    std::vector<std::string> shown = split_at_line_feeds(loaded.Text);
    if (loaded.BadBinSave || raw.Lines.empty() || shown.size() != raw.Lines.size()) return origin;

    origin.mEncoder = TListLineEncoder(encoding_of_conversion(loaded.LoadedConversion));
    for (const TRawListLine& line : raw.Lines) origin.mEncoder.LearnFrom(line.Content, convertPc98);
    origin.mLines.reserve(raw.Lines.size());
    for (std::size_t i = 0; i < raw.Lines.size(); ++i) {
        TOriginLine line{std::move(shown[i]), raw.Lines[i].Content, raw.Lines[i].End, false};
        const TLineEncoded fresh = origin.mEncoder.Encode(line.Shown);
        line.Lossy = !fresh.Encoded || fresh.Bytes != line.Content;
        origin.mLines.push_back(std::move(line));
    }
    origin.mLineEnd = most_used_line_end(origin.mLines, origin.Encoding());
    origin.mEndMark = raw.EndMark;
    origin.mConvertPc98 = convertPc98;
    return origin;
}

TListOrigin TListOrigin::Written(std::vector<TOriginLine> lines, const TListLineEncoder& encoder, std::string lineEnd,
                                 std::string endMark, bool convertPc98)
{
    TListOrigin origin;
    origin.mLines = std::move(lines);
    origin.mEncoder = encoder;
    origin.mLineEnd = std::move(lineEnd);
    origin.mEndMark = std::move(endMark);
    origin.mConvertPc98 = convertPc98;
    return origin;
}

bool TListOrigin::HasLossyLines() const
{
    for (const TOriginLine& line : mLines)
        if (line.Lossy) return true;
    return false;
}

int64_t TListOrigin::UnconvertibleShown() const
{
    int64_t count = 0;
    for (const TOriginLine& line : mLines)
        if (line.Lossy) count += count_marks(line.Shown, kUnconvertible);
    return count;
}

int64_t TListOrigin::NotUtf8Shown() const
{
    int64_t count = 0;
    for (const TOriginLine& line : mLines)
        if (line.Lossy) count += count_marks(line.Shown, kNotUtf8);
    return count;
}
