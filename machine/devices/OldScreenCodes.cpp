/*
 * Prints text in runs split at the old screen codes 0x07 to 0x0C. Each run goes to Print, and each
 * code is then acted on in its place. The whole text is printed under one hold of ScrLock, so no
 * other drawing lands between the runs. ScrLock is recursive, so Print, DoCRLF and ClearTxtBuf can
 * take it again inside.
 */
#include "machine/devices/OldScreenCodes.h"

#include <mutex>
#include <string>

#include "machine/devices/BasicRsrc.h"

namespace {

constexpr int OLD_TAB_STOP = 8;

bool is_old_screen_code(unsigned char c)
{
    return c >= 0x07 && c <= 0x0C;
}

void act_on_old_screen_code(TBasicRsrc& rsrc, unsigned char code)
{
    std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
    const int cols = rsrc.TxtCols;
    switch (code) {
    case 0x08:
        // Never before the console window's first cell.
        if (rsrc.CsrIdx > rsrc.ConsoleTop * cols) {
            --rsrc.CsrIdx;
            // Printing a blank overwrites the cell but moves the cursor forward, so it steps back
            // once more onto the blanked cell.
            rsrc.Print(" ");
            --rsrc.CsrIdx;
        }
        break;
    case 0x09: {
        const int column = rsrc.CsrIdx % cols;
        // Column 13 gives 8 - 5 = 3 blanks and ends at column 16; a column already on a stop, such
        // as 16, gets a full 8.
        const int blanks = OLD_TAB_STOP - column % OLD_TAB_STOP;
        rsrc.Print(std::string(static_cast<size_t>(blanks), ' '));
        break;
    }
    case 0x0A: rsrc.DoCRLF(); break;
    case 0x0B: rsrc.CsrIdx = static_cast<int16_t>(rsrc.ConsoleTop * cols); break;
    case 0x0C: rsrc.ClearTxtBuf(rsrc.ConsoleTop, rsrc.ConsoleBottom); break;
    default: break;  // BEL
    }
}

}  // namespace

void print_with_old_screen_codes(TBasicRsrc& rsrc, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(rsrc.ScrLock);
    size_t from = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (!is_old_screen_code(c)) continue;
        if (at > from) rsrc.Print(std::string_view(text).substr(from, at - from));
        act_on_old_screen_code(rsrc, c);
        from = at + 1;
    }
    // An empty text still reaches Print once, because from stays 0. A text that ends in a code
    // prints nothing more.
    if (from == 0 || from < text.size()) rsrc.Print(std::string_view(text).substr(from));
}
