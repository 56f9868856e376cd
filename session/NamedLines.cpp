#include "session/NamedLines.h"

#include <algorithm>

#include "foundation/ByteOrderMark.h"
#include "foundation/StringUtils.h"

namespace {

// Lines named one by one; more are counted.
constexpr size_t NAMED_AT_MOST = 10;
// The bytes of a line that its name shows.
constexpr size_t SHOWN_BYTES = 32;

}  // namespace

std::string shown_line(std::string_view line)
{
    line = after_byte_order_mark(line);
    line = line.substr(std::min(line.find_first_not_of(" \t\v\f"), line.size()));
    if (line.size() <= SHOWN_BYTES) return std::string(line);
    size_t cut = SHOWN_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    return std::string(line.substr(0, cut)) + "...";
}

std::string named_lines(const std::vector<std::string_view>& lines, const std::vector<int32_t>& which)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < which.size() && i < NAMED_AT_MOST; ++i)
        items.push_back(shown_line(lines[static_cast<size_t>(which[i])]));
    if (which.size() > NAMED_AT_MOST) items.push_back(std::to_string(which.size() - NAMED_AT_MOST) + " more lines");
    return joined_with_and(items);
}
