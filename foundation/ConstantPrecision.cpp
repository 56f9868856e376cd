/*
 * Counts the significant digits of a decimal constant, and judges a DATA or INPUT item double by
 * that count or by a D or # after its digits.
 */
#include "foundation/ConstantPrecision.h"

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool has_double_digits(std::string_view number)
{
    int digits = 0;
    int zerosAfterPoint = 0;  // they count once a digit other than 0 follows them
    bool started = false;
    bool afterPoint = false;
    for (const char c : number) {
        if (c == '.') {
            afterPoint = true;
        } else if (is_digit(c)) {
            // Zeros before the first other digit are skipped, even after a point, so 0.0001234
            // counts four digits.
            if (!started && c == '0') continue;
            started = true;
            if (afterPoint && c == '0') {
                ++zerosAfterPoint;
            } else {
                // Held zeros count only once a later digit follows: in 1.0000001 the six zeros and
                // the final 1 add seven, giving eight.
                digits += zerosAfterPoint + 1;
                zerosAfterPoint = 0;
            }
        }
    }
    return digits > 7;
}

bool item_is_double_constant(std::string_view item)
{
    std::size_t at = 0;
    while (at < item.size() && (item[at] == ' ' || item[at] == '\t')) ++at;
    if (at < item.size() && (item[at] == '+' || item[at] == '-')) ++at;
    const std::size_t start = at;
    while (at < item.size() && (is_digit(item[at]) || item[at] == '.')) ++at;
    if (at < item.size() && (item[at] == 'D' || item[at] == 'd' || item[at] == '#')) return true;
    return has_double_digits(item.substr(start, at - start));
}
