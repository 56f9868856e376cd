// Any bytes as a BASIC text: the text measures of the string functions and the
// decimal number reader never read past the text, and their results stay inside it;
// the MID$ statement's write keeps the text's measure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine/text/BasicNumberParse.h"
#include "machine/text/MidReplace.h"
#include "machine/text/TextMeasure.h"

namespace {

// Counts at the ends of the range a program gives (0 to 255) and past it; two more
// come from the input's bytes.
constexpr std::size_t COUNTS[] = {0, 1, 2, 3, 64, 127, 128, 254, 255, 256, 300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copied so that the sanitizer sees the exact end of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string_view view(text);
    const TBasicNumber number = parse_basic_number(view);
    if (number.length > size) std::abort();
    for (const bool disk : {false, true}) {
        const auto check_at = [&](std::size_t k) {
            if (text_measure::jis_pos_to_utf8_pos(view, k, 2, disk) > size) std::abort();
            if (text_measure::jis_pos_to_utf8_pos(view, k, 1, disk) > size) std::abort();
            if (text_measure::jis_pos_to_utf8_pos_r(view, k, disk) > size) std::abort();
            if (text_measure::jis_len_to_utf8_len(view, k, 255 - k % 256, disk) > size) std::abort();
            if (text_measure::jis_len_to_utf8_len_k(view, k, 255 - k % 256, disk) > size) std::abort();
            (void)text_measure::utf8_pos_to_jis_pos(view, k, 2, disk);
        };
        for (const std::size_t k : COUNTS) check_at(k);
        check_at(size > 2 ? data[2] : 5);
        check_at(size > 3 ? data[3] + 45u : 50);
        if (text_measure::utf8_pos_to_jis_pos(view, size, 2, disk) > 6 * size + 2) std::abort();
        // The first half written over the second, from a start and for a count the
        // input's first bytes give.
        const std::size_t half = size / 2;
        std::string target(view.substr(half));
        const std::size_t measure = text_measure::utf8_pos_to_jis_pos(target, target.size(), 2, disk);
        const std::size_t start = size > 0 ? data[0] : 0;
        const std::size_t count = size > 1 ? data[1] : 255;
        text_measure::mid_replace(target, start, count, view.substr(0, half), disk);
        if (text_measure::utf8_pos_to_jis_pos(target, target.size(), 2, disk) != measure) std::abort();
    }
    if (text_measure::reverse_chars(view).size() != size) std::abort();
    return 0;
}
