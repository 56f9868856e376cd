// Renumbers arbitrary list text with values taken from the input's first bytes:
// whatever the text, nothing may crash; a refused renumbering leaves the text as it
// was, and one that is done keeps the count of lines and changes nothing but numbers
// and the blank after a new line number (jumps joined to their keywords included).
// With the old-listings setting and without, the numbers it rewrites are exactly the
// jump operands that the compile made.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/ControlZReading.h"
#include "session/FormatSource.h"
#include "session/Renumber.h"
#include "tests/RenumberReadingCheck.h"

namespace {

int32_t read_value(const uint8_t* data, size_t size, size_t at)
{
    int32_t value = 0;
    for (size_t i = 0; i < 2 && at + i < size; ++i) value = value * 256 + data[at + i];
    return value;
}

// The text without its digits and blanks: what a renumbering never changes.
std::string without_numbers(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ' && (c < '0' || c > '9')) kept += c;
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t newLine = read_value(data, size, 0) * 1000;
    const int32_t oldLine = read_value(data, size, 2);
    const int32_t step = read_value(data, size, 4);
    const size_t skip = std::min<size_t>(size, 6);
    const std::string list(reinterpret_cast<const char*>(data) + skip, size - skip);

    for (bool onlyIfUnnumbered : {false, true}) {
        std::string text = list;
        const TRenumbered result = Renumber(text, newLine, oldLine, step, onlyIfUnnumbered);
        if (!result.Done && text != list) std::abort();
        if (result.Done && std::count(text.begin(), text.end(), '\n') != std::count(list.begin(), list.end(), '\n'))
            std::abort();
        if (result.Done && without_numbers(text) != without_numbers(list)) std::abort();
    }
    // The list as the run reads it: up to a NUL or a pasted Control-Z, without the
    // stand-ins of those the list file held; read again while the bytes around a stand-in
    // taken out make another (broken UTF-8 that no editor's text holds).
    std::string beforeEnd = list.substr(0, list.find('\0'));
    for (std::string read = TControlZReading(beforeEnd).Text(); read != beforeEnd;
         read = TControlZReading(beforeEnd).Text())
        beforeEnd = std::move(read);
    for (bool oldListings : {false, true}) {
        if (!renumber_reading::check(beforeEnd, oldListings, newLine, step).empty()) std::abort();
    }
    (void)OffsetFromLineNum(list, oldLine);
    (void)format_source_for_compiler(list);
    return 0;
}
