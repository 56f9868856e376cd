// Any bytes as a PRINT USING format, with values the input's first bytes choose: the
// line is made without reading past the format, ends within a bound the format and
// values set, and an error leaves the line as it stood before the failing field.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "machine/text/OldNumberText.h"
#include "machine/text/UsingFormat.h"

namespace {

// Numbers at the edges of the forms: rounding carries, exponents, the ends of the
// types' ranges, and values that are no numbers.
const double NUMBERS[] = {
    0,
    -0.0,
    0.5,
    -0.5,
    9.999,
    -99.995,
    1.0 / 3.0,
    123456.7,
    1e-40,
    1e38,
    -1e300,
    1e308,
    5e-324,
    2147483647,
    -2147483648.0,
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::infinity(),
};
const char* const TEXTS[] = {"", "A", "ABCDEFG", "漢字かな", "ｶﾅ", "\xff\xfe"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::size_t choices = size < 4 ? size : 4;
    // Copied so that the sanitizer sees the exact end of the format.
    const std::string format(reinterpret_cast<const char*>(data) + choices, size - choices);
    std::vector<TUsingValue> values;
    for (std::size_t i = 0; i < choices; ++i) {
        const uint8_t c = data[i];
        const std::size_t pick = c >> 2;
        switch (c & 3) {
        case 0: values.push_back(TUsingValue::Of(NUMBERS[pick % std::size(NUMBERS)], TNumberKind::Double)); break;
        case 1:
            values.push_back(
                TUsingValue::Of(static_cast<float>(NUMBERS[pick % std::size(NUMBERS)]), TNumberKind::Single));
            break;
        case 2: values.push_back(TUsingValue::Of(TEXTS[pick % std::size(TEXTS)])); break;
        default: values.push_back(TUsingValue::Of(static_cast<int32_t>(c) - 128, TNumberKind::Integer)); break;
        }
    }
    if (values.empty()) values.push_back(TUsingValue::Of(1.5, TNumberKind::Single));

    const TUsingLine line = format_using(format, values);
    // Each pass over the format uses a value or ends the line; a field prints at most
    // a double's 309 digits before the point with their commas, 24 after it, and signs.
    const std::size_t bound = (values.size() + 1) * (format.size() + 2) + values.size() * 600;
    if (line.Text.size() > bound) std::abort();
    (void)has_fields_beyond_hashes(format);
    char out[64];
    for (const double n : NUMBERS) {
        if (old_number_chars(out, n, TNumberKind::Double) > sizeof out) std::abort();
        if (old_number_chars(out, static_cast<float>(n), TNumberKind::Single) > sizeof out) std::abort();
    }
    return 0;
}
