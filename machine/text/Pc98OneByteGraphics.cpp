/*
 * Holds the one-byte graphics twice: a table sorted by code and a compile-time copy sorted by
 * UTF-8 bytes. Each lookup direction is then a binary search. The membership test is the reverse
 * lookup succeeding, and a miss gives -1 or an empty view.
 */
#include "machine/text/Pc98OneByteGraphics.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct OneByteGraphic {
    int code;
    std::string_view character;
};

// In the order of their codes.
// clang-format off
constexpr OneByteGraphic kPc98OneByteGraphics[] = {
    {0x80, "▁"},
    {0x81, "▂"},
    {0x82, "▃"},
    {0x83, "▄"},
    {0x84, "▅"},
    {0x85, "▆"},
    {0x86, "▇"},
    {0x87, "█"},
    {0x88, "▏"},
    {0x89, "▎"},
    {0x8A, "▍"},
    {0x8B, "▌"},
    {0x8C, "▋"},
    {0x8D, "▊"},
    {0x8E, "▉"},
    {0x94, "▔"},
    {0x97, "▕"},
    {0x9C, "╭"},
    {0x9D, "╮"},
    {0x9E, "╰"},
    {0x9F, "╯"},
    {0xE0, "═"},
    {0xE1, "╞"},
    {0xE2, "╪"},
    {0xE3, "╡"},
    {0xE4, "◢"},
    {0xE5, "◣"},
    {0xE6, "◥"},
    {0xE7, "◤"},
    {0xE8, "♠"},
    {0xE9, "♥"},
    {0xEA, "♦"},
    {0xEB, "♣"},
    {0xEE, "╱"},
    {0xEF, "╲"},
    {0xF0, "╳"},
};
// clang-format on

// The same rows in the order of their UTF-8 bytes, for finding a character.
constexpr auto kByCharacter = [] {
    // Built by a constexpr lambda, so the sort happens at compile time. string_view's < compares
    // bytes, and the search below uses the same order.
    std::array<OneByteGraphic, std::size(kPc98OneByteGraphics)> rows{};
    std::copy(std::begin(kPc98OneByteGraphics), std::end(kPc98OneByteGraphics), rows.begin());
    std::sort(rows.begin(), rows.end(),
              [](const OneByteGraphic& a, const OneByteGraphic& b) { return a.character < b.character; });
    return rows;
}();

}  // namespace

int pc98_one_byte_graphic_code(std::string_view character)
{
    // All of them are U+2000 to U+2FFF: E2 and two continuation bytes.
    if (character.size() != 3 || static_cast<unsigned char>(character[0]) != 0xE2) return -1;
    // lower_bound gives only the first row not below the key, so the row must also equal the key
    // exactly.
    const auto* row = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), character,
                                       [](const OneByteGraphic& r, std::string_view key) { return r.character < key; });
    return row != kByCharacter.end() && row->character == character ? row->code : -1;
}

bool is_pc98_one_byte_graphic(std::string_view character)
{
    return pc98_one_byte_graphic_code(character) >= 0;
}

std::string_view pc98_one_byte_graphic_of_code(int code)
{
    // Needs kPc98OneByteGraphics to stay sorted by code. For example, 0x90 lands on the 0x94 row,
    // which differs, so it gives an empty view.
    const auto* row = std::lower_bound(std::begin(kPc98OneByteGraphics), std::end(kPc98OneByteGraphics), code,
                                       [](const OneByteGraphic& r, int key) { return r.code < key; });
    return row != std::end(kPc98OneByteGraphics) && row->code == code ? row->character : std::string_view{};
}
