/*
 * Answers a PEEK of the PC-98 text memory from the screen's cells. The address is mapped to a row
 * and column of 80-cell rows, and the cell is read under ScrLock. Its code word or attribute word
 * is then built, and the low or high byte is returned by the address's parity. A two-byte
 * character's text is turned back into Shift-JIS and then into JIS, so both of its cells give the
 * same code, with the right half marked.
 */
#include "machine/devices/TextScreenMemory.h"

#include <cstring>
#include <mutex>
#include <string>

#include "machine/devices/BasicRsrc.h"
#include "machine/text/Pc98Text.h"

namespace {

constexpr uint32_t kRowCells = 80;
constexpr uint32_t kAreaBytes = 0x2000;
constexpr uint16_t kBlank = 0x20;
constexpr uint8_t kShown = 0x01;

// The JIS code of the Shift-JIS character `first`, `second`.
uint16_t jis_of_shift_jis(uint8_t first, uint8_t second)
{
    // Example: 0x82 0xA0 gives pair 1, and trail 0x9F (0x7F is skipped by the minus 1). Since that
    // is at least 0x9E, the row is 0x24 and the column 0x9F - 0x9E + 0x21 = 0x22, so the JIS code
    // is 0x2422.
    const uint32_t pair = (first >= 0xE0 ? first - 0x40u : first) - 0x81u;
    const uint32_t trail = second >= 0x80 ? second - 1u : second;
    if (trail >= 0x9E) return static_cast<uint16_t>((pair * 2 + 0x22) << 8 | (trail - 0x9E + 0x21));
    return static_cast<uint16_t>((pair * 2 + 0x21) << 8 | (trail - 0x40 + 0x21));
}

// The memory word of the character `cell` holds (the left half's for a right half).
uint16_t code_word(const TBasicRsrc& rsrc, int cell, bool rightHalf)
{
    const std::string character(rsrc.TxtBuf[cell], strnlen(rsrc.TxtBuf[cell], sizeof rsrc.TxtBuf[cell]));
    const std::string bytes = pc98_bytes_of_text(character, TPc98Form::ShiftJis);
    // Anything other than one or two Shift-JIS bytes reads as a blank.
    if (bytes.size() == 1) return static_cast<uint8_t>(bytes[0]);
    if (bytes.size() != 2) return kBlank;
    const uint16_t jis = jis_of_shift_jis(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]));
    // From JIS 0x2422 the low byte is 0x24 - 0x20 = 0x04, or 0x84 for the right half, and the high
    // byte is 0x22, giving word 0x2204.
    const uint16_t low = static_cast<uint16_t>(((jis >> 8) - 0x20) | (rightHalf ? 0x80 : 0));
    return static_cast<uint16_t>((jis & 0xFF) << 8 | low);
}

}  // namespace

std::optional<uint8_t> text_screen_byte(const TBasicRsrc& rsrc, uint32_t address)
{
    const bool codes = address >= kTextCodesAddress && address < kTextCodesAddress + kAreaBytes;
    const bool attributes = address >= kTextAttributesAddress && address < kTextAttributesAddress + kAreaBytes;
    if (!codes && !attributes) return std::nullopt;
    const uint32_t offset = address - (codes ? kTextCodesAddress : kTextAttributesAddress);
    const uint32_t row = offset / 2 / kRowCells;
    uint32_t column = offset / 2 % kRowCells;
    std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
    // In 40 columns a character stands in every other cell of the row.
    const bool narrow = rsrc.TxtCols == 40;
    // In 40 columns an odd memory cell reads as a blank code word (0x20 low, 0 high) and a zero
    // attribute.
    if (narrow && column % 2 != 0) return codes && offset % 2 == 0 ? kBlank : 0;
    if (narrow) column /= 2;
    // Rows past the screen read as zero in both areas.
    if (row >= static_cast<uint32_t>(rsrc.TxtRows)) return uint8_t{0};
    int cell = static_cast<int>(row * static_cast<uint32_t>(rsrc.TxtCols) + column);
    const bool rightHalf = rsrc.CellIsRightHalf(cell) && cell > 0;
    if (rightHalf) --cell;
    if (attributes) {
        if (offset % 2 != 0) return uint8_t{0};
        // An empty cell shows the current text colour. Example: colour 2 gives 2 << 5 | 1 = 0x41.
        const int colour = rsrc.CellIsEmpty(cell) ? rsrc.TxtCol : rsrc.TxtAttr[cell];
        return static_cast<uint8_t>((colour & 7) << 5 | kShown);
    }
    const uint16_t word = rsrc.CellIsEmpty(cell) ? kBlank : code_word(rsrc, cell, rightHalf);
    return static_cast<uint8_t>(offset % 2 == 0 ? word & 0xFF : word >> 8);
}
