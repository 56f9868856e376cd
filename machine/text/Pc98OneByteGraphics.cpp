#include "machine/text/Pc98OneByteGraphics.h"

#include <algorithm>
#include <iterator>

namespace {

struct GraphicsRange {
    char32_t first;
    char32_t last;
};

// Sorted; the PC-98 codes each range stands for in the comments.
// clang-format off
constexpr GraphicsRange kPc98OneByteGraphics[] = {
    {0x2550, 0x2550},  // ═ E0
    {0x255E, 0x255E},  // ╞ E1
    {0x2561, 0x2561},  // ╡ E3
    {0x256A, 0x256A},  // ╪ E2
    {0x256D, 0x2573},  // ╭ ╮ ╯ ╰ 9C-9F, ╱ ╲ ╳ EE-F0
    {0x2581, 0x2588},  // ▁ ▂ ▃ ▄ ▅ ▆ ▇ █ 80-87
    {0x2589, 0x258F},  // ▉ ▊ ▋ ▌ ▍ ▎ ▏ 8E-88
    {0x2594, 0x2595},  // ▔ ▕ 94, 97
    {0x25E2, 0x25E5},  // ◢ ◣ ◤ ◥ E4-E7
    {0x2660, 0x2660},  // ♠ E8
    {0x2663, 0x2663},  // ♣ EB
    {0x2665, 0x2666},  // ♥ ♦ E9, EA
};
// clang-format on

}  // namespace

bool is_pc98_one_byte_graphic(std::string_view character)
{
    // All of them are U+2000 to U+2FFF: E2 and two continuation bytes.
    if (character.size() != 3 || static_cast<unsigned char>(character[0]) != 0xE2) return false;
    const char32_t c = (char32_t{0x2} << 12) | (char32_t{static_cast<unsigned char>(character[1]) & 0x3Fu} << 6) |
                       char32_t{static_cast<unsigned char>(character[2]) & 0x3Fu};
    const auto* range = std::lower_bound(std::begin(kPc98OneByteGraphics), std::end(kPc98OneByteGraphics), c,
                                         [](const GraphicsRange& r, char32_t key) { return r.last < key; });
    return range != std::end(kPc98OneByteGraphics) && range->first <= c;
}
