#include "machine/text/OldNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Reads "d.ddddde+xx" (std::to_chars' scientific form) into digits and exponent.
void read_scientific(const char* first, const char* last, TDecimalDigits& out)
{
    int exponent = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && out.Count < TDecimalDigits::MAX_DIGITS) out.Digits[out.Count++] = *p;
    }
    if (p != last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
    while (out.Count > 0 && out.Digits[out.Count - 1] == '0') --out.Count;
    out.Exponent = out.Count == 0 ? 0 : exponent + 1;
}

// The digits before the exponent of std::to_chars' scientific form.
int mantissa_digits(const char* first, const char* last)
{
    int count = 0;
    for (const char* p = first; p != last && *p != 'e'; ++p) count += *p >= '0' && *p <= '9' ? 1 : 0;
    return count;
}

char* write_exponent(char* p, char letter, int exponent)
{
    *p++ = letter;
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *p++ = '0';
    return std::to_chars(p, p + 8, magnitude).ptr;
}

// Whether `magnitude` lies exactly halfway between two numbers of `digits` significant
// digits. The Microsoft family rounds such a tie away from zero when it prints (the
// single 1000000.5 prints 1000001), where std::to_chars rounds it to even.
bool halfway(double magnitude, int digits)
{
    char buf[64];
    // A value that is no tie differs from one by at least its own last bit, which shows
    // within twenty digits after the tie's 5.
    const auto made = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits + 20);
    const char* exponent = std::find(buf, made.ptr, 'e');
    // "d.ddd…e+xx": the first digit left out stands after the point and digits - 1 more.
    const char* left_out = buf + digits + 1;
    return left_out < exponent && *left_out == '5' &&
           std::all_of(left_out + 1, exponent, [](char c) { return c == '0'; });
}

// `magnitude`, or just above it where it is a tie of `digits` digits, so that rounding
// to nearest takes it away from zero.
double ties_away(double magnitude, int digits)
{
    return halfway(magnitude, digits) ? std::nextafter(magnitude, HUGE_VAL) : magnitude;
}

}  // namespace

int kind_precision(TNumberKind kind)
{
    switch (kind) {
    case TNumberKind::Integer: return 10;
    case TNumberKind::Single: return 7;
    case TNumberKind::Double: return 16;
    }
    return 16;
}

TDecimalDigits decimal_digits(double value, TNumberKind kind)
{
    TDecimalDigits out;
    if (!std::isfinite(value)) {
        out.Finite = false;
        out.Negative = std::signbit(value);
        return out;
    }
    if (value == 0) return out;
    out.Negative = value < 0;
    const double magnitude = std::fabs(value);
    char buf[64];
    std::to_chars_result made{};
    // A value out of its kind's range (never one the machine keeps) is read as a double.
    if ((kind == TNumberKind::Integer && magnitude >= 1e15) ||
        (kind == TNumberKind::Single && !std::isfinite(static_cast<float>(magnitude))))
        kind = TNumberKind::Double;
    switch (kind) {
    case TNumberKind::Integer: {
        made = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(magnitude));
        const int length = static_cast<int>(made.ptr - buf);
        // Below 1e15 an integer has at most 15 digits; the bound keeps the copy visibly in Digits.
        const int kept = std::min(length, static_cast<int>(sizeof out.Digits));
        for (int i = 0; i < kept; ++i) out.Digits[out.Count++] = buf[i];
        while (out.Count > 0 && out.Digits[out.Count - 1] == '0') --out.Count;
        out.Exponent = length;
        return out;
    }
    case TNumberKind::Single: {
        const double single = static_cast<float>(magnitude);
        made = std::to_chars(buf, buf + sizeof buf, ties_away(single, 7), std::chars_format::scientific, 6);
        break;
    }
    case TNumberKind::Double:
        // The shortest digits that read back to the value, as a listing wrote it
        // (69.65, not 69.65000000000001); where that needs more than 16, the 16 nearest.
        made = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
        if (mantissa_digits(buf, made.ptr) > kind_precision(kind))
            made = std::to_chars(buf, buf + sizeof buf, ties_away(magnitude, 16), std::chars_format::scientific, 15);
        break;
    }
    read_scientific(buf, made.ptr, out);
    return out;
}

TDecimalDigits rounded_digits(double value, TNumberKind kind, int places)
{
    TDecimalDigits out;
    const double kept = kind == TNumberKind::Single ? static_cast<float>(value) : value;
    if (!std::isfinite(kept)) return decimal_digits(value, kind);
    if (kept == 0) return out;
    out.Negative = kept < 0;
    places = std::clamp(places, 1, TDecimalDigits::MAX_DIGITS);
    char buf[64];
    const auto made = std::to_chars(buf, buf + sizeof buf, ties_away(std::fabs(kept), places),
                                    std::chars_format::scientific, places - 1);
    read_scientific(buf, made.ptr, out);
    return out;
}

bool double_digits_rounded(double value)
{
    char buf[64];
    const auto made = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return std::isfinite(value) && mantissa_digits(buf, made.ptr) > kind_precision(TNumberKind::Double);
}

std::size_t old_number_chars(char (&out)[64], double value, TNumberKind kind)
{
    const TDecimalDigits d = decimal_digits(value, kind);
    if (!d.Finite) return static_cast<std::size_t>(std::to_chars(out, out + sizeof out, value).ptr - out);
    char* p = out;
    if (d.Count == 0) {
        *p++ = '0';
        return 1;
    }
    if (d.Negative) *p++ = '-';
    const int precision = kind_precision(kind);
    if (d.Exponent > 0 && d.Exponent <= precision) {
        // Fixed, with d.Exponent digits before the point.
        for (int i = 0; i < d.Exponent; ++i) *p++ = i < d.Count ? d.Digits[i] : '0';
        if (d.Count > d.Exponent) {
            *p++ = '.';
            for (int i = d.Exponent; i < d.Count; ++i) *p++ = d.Digits[i];
        }
    } else if (d.Exponent <= 0 && d.Count - d.Exponent <= precision) {
        // Fixed, below 1: the point, zeros and the digits.
        *p++ = '.';
        for (int i = d.Exponent; i < 0; ++i) *p++ = '0';
        for (int i = 0; i < d.Count; ++i) *p++ = d.Digits[i];
    } else {
        *p++ = d.Digits[0];
        if (d.Count > 1) {
            *p++ = '.';
            for (int i = 1; i < d.Count; ++i) *p++ = d.Digits[i];
        }
        p = write_exponent(p, kind == TNumberKind::Double ? 'D' : 'E', d.Exponent - 1);
    }
    return static_cast<std::size_t>(p - out);
}
