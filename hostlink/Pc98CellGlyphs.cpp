#include "hostlink/Pc98CellGlyphs.h"

#include <algorithm>
#include <iterator>

namespace {

struct TCellGlyph {
    int code;
    std::string_view glyph;
};

// The one-byte codes whose glyph the kanji set also has as a full-width character,
// in the order of their codes; every other code without a character is a blank.
// clang-format off
constexpr TCellGlyph kCellGlyphs[] = {
    {0x8F, "┼"},
    {0x90, "┴"},
    {0x91, "┬"},
    {0x92, "┤"},
    {0x93, "├"},
    {0x95, "─"},
    {0x96, "│"},
    {0x98, "┌"},
    {0x99, "┐"},
    {0x9A, "└"},
    {0x9B, "┘"},
    {0xEC, "●"},
    {0xED, "○"},
    {0xF1, "円"},
    {0xF2, "年"},
    {0xF3, "月"},
    {0xF4, "日"},
    {0xF5, "時"},
    {0xF6, "分"},
    {0xF7, "秒"},
};
// clang-format on

}  // namespace

std::string_view pc98_cell_glyph(std::string_view cell)
{
    // U+F0000 to U+F00FF: F3 B0 80 80 to F3 B0 83 BF.
    if (cell.size() != 4) return {};
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(cell[k]); };
    if (b(0) != 0xF3 || b(1) != 0xB0 || b(2) < 0x80 || b(2) > 0x83 || (b(3) & 0xC0) != 0x80) return {};
    const int code = ((b(2) & 0x03) << 6) | (b(3) & 0x3F);
    const auto* row = std::lower_bound(std::begin(kCellGlyphs), std::end(kCellGlyphs), code,
                                       [](const TCellGlyph& r, int key) { return r.code < key; });
    return row != std::end(kCellGlyphs) && row->code == code ? row->glyph : std::string_view(" ");
}
