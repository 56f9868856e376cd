#include "machine/text/UsingFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "machine/text/TextMeasure.h"

namespace {

// The yen sign of the PC-98 is byte 0x5C, the backslash of a UTF-8 list.
constexpr char YEN = '\\';
// More digit places than this in one field is an illegal function call, as it is on
// the machines of the family.
constexpr int MAX_FIELD_DIGITS = 24;
constexpr std::string_view EXPONENT_MARK = "^^^^";

enum class TFieldKind : uint8_t {
    Literal,    // one byte printed as it stands
    Escaped,    // "_" and the character after it, printed as it stands
    FirstChar,  // "!"
    FixedText,  // "&", blanks, "&"
    WholeText,  // "@", or an "&" that no second one closes
    Number,
};

struct TNumberField {
    bool SignBefore = false;
    char SignAfter = 0;  // '+', '-' or none
    bool Asterisks = false;
    bool Yen = false;
    bool Commas = false;
    bool Point = false;
    bool Exponent = false;
    int IntRoom = 0;  // places before the point, the asterisks' among them
    int Decimals = 0;

    int Width() const
    {
        return (SignBefore ? 1 : 0) + IntRoom + (Yen ? 1 : 0) + (Point ? 1 + Decimals : 0) +
               (Exponent ? static_cast<int>(EXPONENT_MARK.size()) : 0) + (SignAfter != 0 ? 1 : 0);
    }
    bool OnlyHashes() const
    {
        return !SignBefore && SignAfter == 0 && !Asterisks && !Yen && !Commas && !Point && !Exponent;
    }
};

struct TField {
    TFieldKind Kind = TFieldKind::Literal;
    std::size_t Length = 1;  // bytes of the format it takes
    int Width = 0;           // of a fixed text field
    TNumberField Number;
};

bool at(std::string_view f, std::size_t i, char c)
{
    return i < f.size() && f[i] == c;
}

// A number field begins here (after any leading "+").
bool number_starts(std::string_view f, std::size_t i)
{
    return at(f, i, '#') || (at(f, i, '.') && at(f, i + 1, '#')) || (at(f, i, '*') && at(f, i + 1, '*')) ||
           (at(f, i, YEN) && at(f, i + 1, YEN));
}

TField scan_number(std::string_view f, std::size_t start)
{
    TField field;
    field.Kind = TFieldKind::Number;
    TNumberField& n = field.Number;
    std::size_t p = start;
    if (at(f, p, '+')) {
        n.SignBefore = true;
        ++p;
    }
    if (at(f, p, '*') && at(f, p + 1, '*')) {
        n.Asterisks = true;
        n.IntRoom += 2;
        p += 2;
        if (at(f, p, YEN)) {
            n.Yen = true;
            ++p;
        }
    } else if (at(f, p, YEN) && at(f, p + 1, YEN)) {
        // Two places: the yen sign's and one digit's.
        n.Yen = true;
        n.IntRoom += 1;
        p += 2;
    }
    for (; at(f, p, '#') || at(f, p, ','); ++p) {
        ++n.IntRoom;
        if (f[p] == ',') n.Commas = true;
    }
    if (at(f, p, '.')) {
        n.Point = true;
        for (++p; at(f, p, '#'); ++p) ++n.Decimals;
    }
    if (f.substr(p, EXPONENT_MARK.size()) == EXPONENT_MARK) {
        n.Exponent = true;
        p += EXPONENT_MARK.size();
    }
    if (!n.SignBefore && (at(f, p, '+') || at(f, p, '-'))) n.SignAfter = f[p++];
    field.Length = p - start;
    return field;
}

TField scan_field(std::string_view f, std::size_t i)
{
    TField field;
    switch (f[i]) {
    case '!': field.Kind = TFieldKind::FirstChar; return field;
    case '@': field.Kind = TFieldKind::WholeText; return field;
    case '&': {
        std::size_t j = i + 1;
        while (at(f, j, ' ')) ++j;
        if (!at(f, j, '&')) {
            field.Kind = TFieldKind::WholeText;
            return field;
        }
        field.Kind = TFieldKind::FixedText;
        field.Length = j - i + 1;
        field.Width = static_cast<int>(field.Length);
        return field;
    }
    case '_':
        field.Kind = TFieldKind::Escaped;
        if (i + 1 < f.size()) field.Length = 1 + text_measure::utf8_sequence_length(f, i + 1);
        return field;
    case '+':
        if (number_starts(f, i + 1)) return scan_number(f, i);
        return field;
    default:
        if (number_starts(f, i)) return scan_number(f, i);
        return field;
    }
}

// A number's digits rounded, half away from zero, to `keep` digits from its first:
// |value| = 0.Digits times 10 to the power Exponent; no digits for zero.
struct TRounded {
    std::string Digits;
    int Exponent = 0;

    // The digit `index` places from the first (zero beyond the kept ones).
    char At(int index) const
    {
        return index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[static_cast<std::size_t>(index)] : '0';
    }
};

TRounded round_digits(const TDecimalDigits& d, int keep)
{
    TRounded r;
    if (d.Count == 0 || keep < 0) return r;
    r.Exponent = d.Exponent;
    r.Digits.assign(d.Digits, static_cast<std::size_t>(std::min(keep, d.Count)));
    if (keep >= d.Count || d.Digits[keep] < '5') return r;
    int k = static_cast<int>(r.Digits.size()) - 1;
    while (k >= 0 && r.Digits[static_cast<std::size_t>(k)] == '9') --k;
    if (k < 0) {
        r.Digits = "1";
        ++r.Exponent;
    } else {
        ++r.Digits[static_cast<std::size_t>(k)];
        r.Digits.resize(static_cast<std::size_t>(k) + 1);
    }
    return r;
}

std::string with_commas(const std::string& digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string exponent_text(char letter, int exponent)
{
    std::string out(1, letter);
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude).ptr);
    return out;
}

// The exponent of a value's first digit: a single's seven printed digits may have
// carried into the next one (99999.99 prints 100000).
int first_digit(const TDecimalDigits& d, double value, TNumberKind kind)
{
    if (kind != TNumberKind::Single || d.Count == 0) return d.Exponent;
    return rounded_digits(value, kind, TDecimalDigits::MAX_DIGITS).Exponent;
}

// A single as the family rounds it to at most seven places: the float scaled by ten to
// the power `scale` to a whole number, the product kept as a float, then rounded half
// away from zero. Rounding the seven printed digits again would take 2.4999998 (printed
// 2.500000) to 3 in `###`; rounding the float's exact value would take .95 to 0.9 in
// `#.#`, where the product 9.5 gives 1.0.
TDecimalDigits scaled_single_digits(double value, int scale)
{
    const double magnitude = std::fabs(static_cast<float>(value));
    const double power = std::pow(10.0, std::abs(scale));
    const float scaled = static_cast<float>(scale >= 0 ? magnitude * power : magnitude / power);
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(std::floor(scaled + 0.5))).ptr;
    TDecimalDigits out;
    out.Negative = value < 0;
    const int length = static_cast<int>(end - buf);
    for (int i = 0; i < length && out.Count < TDecimalDigits::MAX_DIGITS; ++i) out.Digits[out.Count++] = buf[i];
    while (out.Count > 0 && out.Digits[out.Count - 1] == '0') --out.Count;
    out.Exponent = out.Count == 0 ? 0 : length - scale;
    return out;
}

// A value as a field of `places` significant digits, `scale` of them after the point,
// rounds it, once. Where its printed digits are rounded already (a single's seven, a
// double's 16 where more read back to it) they are not rounded again. A double's digits
// are otherwise those the listing wrote (.15# shows as 0.2 in `#.#`).
TRounded field_rounded(const TDecimalDigits& d, double value, TNumberKind kind, int places, int scale)
{
    if (places <= 0) return round_digits(d, places);
    if (kind == TNumberKind::Single && places <= kind_precision(kind))
        return round_digits(scaled_single_digits(value, scale), places);
    if (kind == TNumberKind::Double && places < d.Count && double_digits_rounded(value))
        return round_digits(rounded_digits(value, kind, places), places);
    return round_digits(d, places);
}

// The digits and point of a number in fixed notation, without sign or yen sign.
std::string fixed_digits(const TDecimalDigits& d, double value, TNumberKind kind, const TNumberField& n,
                         bool minusTakesAPlace)
{
    // As in the whole Microsoft family, a value whose first digit falls just past the
    // field's last place is cut to zero, not rounded: .5 and .9 in `#` print 0, .05 in
    // `#.#` prints 0.0 (1.5 still prints 2, .15 prints 0.2). The first digit is the
    // printed one: .1/10, printed .01, is not cut in `#.##`.
    const int keep = d.Exponent + n.Decimals;
    // A single whose own digits fit in seven places is scaled to the field from its float,
    // and so is not cut below its printed first digit (.0099999998 prints 0.01 in `#.##`).
    const bool scaled =
        kind == TNumberKind::Single && keep > 0 && first_digit(d, value, kind) + n.Decimals <= kind_precision(kind);
    const TRounded r = scaled ? round_digits(scaled_single_digits(value, n.Decimals), TDecimalDigits::MAX_DIGITS)
                              : field_rounded(d, value, kind, keep == 0 ? -1 : keep, n.Decimals);
    std::string whole;
    for (int i = 0; i < r.Exponent; ++i) whole += r.At(i);
    if (n.Commas) whole = with_commas(whole);
    // A zero before the point where the field has a place left for it (the yen sign's
    // second place is not one), and always before a value that is not zero but rounds
    // to zero, whatever its sign: `-0.00` and `+0.00`, too wide for `#.##` and `+.##`,
    // are printed after a `%` rather than as `-.00` (but -.5 is `-.50`, 0 is `.00`).
    const int room = n.IntRoom - (minusTakesAPlace ? 1 : 0) - (n.Yen && !n.Asterisks ? 1 : 0);
    const bool roundedToZero = d.Count > 0 && r.Digits.empty();
    if (whole.empty() && (!n.Point || room >= 1 || roundedToZero)) whole = "0";
    if (!n.Point) return whole;
    whole += '.';
    for (int i = 0; i < n.Decimals; ++i) whole += r.At(r.Exponent + i);
    return whole;
}

// The mantissa and exponent: one place before the point is the sign's unless the
// field prints its sign before or after it. As in GW-BASIC, an exponent field puts no
// commas among its digits (`#,###.##^^^^` prints 1E6 as ` 1000.00E+03`: the comma's place
// is a digit's).
std::string exponent_digits(const TDecimalDigits& d, double value, TNumberKind kind, const TNumberField& n)
{
    const bool signsOwnPlace = !n.SignBefore && n.SignAfter == 0;
    const int whole = std::max(0, n.IntRoom - (signsOwnPlace ? 1 : 0));
    const char letter = kind == TNumberKind::Double ? 'D' : 'E';
    // No place for a digit (`#^^^^`): the sign's place and the exponent of the value's
    // first digit, as GW-BASIC prints 1 as ` E+01` and 0 as ` E+00`.
    if (whole == 0 && n.Decimals == 0 && !n.Point) return exponent_text(letter, d.Count == 0 ? 0 : d.Exponent);
    // The sign's place, when it is the only one before the point, holds a zero for a
    // value of zero or more: `#.##^^^^` prints .25 as `0.25E+00` (and -.25 as
    // `-.25E+00`).
    const bool zeroInSignsPlace = whole == 0 && n.IntRoom > 0 && signsOwnPlace && !d.Negative && !n.Yen;
    const bool zero = d.Count == 0;
    // At least one digit: after the point when there is no place before it (`#.^^^^`).
    const int decimals = whole == 0 && n.Decimals == 0 && !(zero && zeroInSignsPlace) ? 1 : n.Decimals;
    const TRounded r = field_rounded(d, value, kind, whole + decimals, whole + decimals - first_digit(d, value, kind));
    std::string out;
    for (int i = 0; i < whole; ++i) out += r.At(i);
    if (r.Digits.empty() && whole > 0) out = "0";
    if (zeroInSignsPlace && (n.Decimals > 0 || zero)) out = "0";
    if (n.Point || decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += r.At(whole + i);
    }
    return out + exponent_text(letter, r.Digits.empty() ? 0 : r.Exponent - whole);
}

std::string format_number(const TNumberField& n, double value, TNumberKind kind)
{
    const TDecimalDigits d = decimal_digits(value, kind);
    const bool minusFirst = d.Negative && !n.SignBefore && n.SignAfter == 0;
    std::string body;
    if (n.SignBefore) body += d.Negative ? '-' : '+';
    if (minusFirst) body += '-';
    if (!d.Finite) {
        body += std::isnan(value) ? "nan" : "inf";
    } else {
        if (n.Yen) body += YEN;
        body += n.Exponent ? exponent_digits(d, value, kind, n) : fixed_digits(d, value, kind, n, minusFirst);
    }
    if (n.SignAfter == '+') body += d.Negative ? '-' : '+';
    if (n.SignAfter == '-') body += d.Negative ? '-' : ' ';
    const std::size_t width = static_cast<std::size_t>(n.Width());
    if (body.size() > width) return "%" + body;
    return std::string(width - body.size(), n.Asterisks ? '*' : ' ') + body;
}

// The first characters of text that fit in `width` places (a full-width character
// takes two), padded with blanks to the width.
std::string fixed_text(std::string_view text, int width)
{
    std::size_t bytes = 0;
    int used = 0;
    while (bytes < text.size()) {
        const text_measure::TCharStep step = text_measure::char_step(text, bytes);
        const int places = step.cls == text_measure::TCharClass::FullWidth ? 2 : 1;
        if (used + places > width) break;
        used += places;
        bytes += step.bytes;
    }
    return std::string(text.substr(0, bytes)) + std::string(static_cast<std::size_t>(width - used), ' ');
}

// Appends the value as the field gives it; the error when the two do not go together.
TUsingError append_field(std::string& line, const TField& field, const TUsingValue& value)
{
    if (value.Kind == TUsingValue::TKind::Omitted) return TUsingError::IllegalFunction;
    if ((field.Kind == TFieldKind::Number) != (value.Kind == TUsingValue::TKind::Number))
        return TUsingError::TypeMismatch;
    switch (field.Kind) {
    case TFieldKind::Number:
        if (field.Number.IntRoom + field.Number.Decimals > MAX_FIELD_DIGITS) return TUsingError::IllegalFunction;
        line += format_number(field.Number, value.Number, value.NumberKind);
        break;
    case TFieldKind::FirstChar:
        if (value.Text.empty()) {
            line += ' ';
        } else {
            line += value.Text.substr(0, text_measure::char_step(value.Text, 0).bytes);
        }
        break;
    case TFieldKind::FixedText: line += fixed_text(value.Text, field.Width); break;
    case TFieldKind::WholeText: line += value.Text; break;
    case TFieldKind::Literal:
    case TFieldKind::Escaped: break;
    }
    return TUsingError::None;
}

bool is_field(TFieldKind kind)
{
    return kind != TFieldKind::Literal && kind != TFieldKind::Escaped;
}

// Appends the format's text from `i` up to its next field or its end; where it stopped.
std::size_t append_literals(std::string_view format, std::size_t i, std::string* text)
{
    while (i < format.size()) {
        const TField field = scan_field(format, i);
        if (field.Kind == TFieldKind::Literal) {
            *text += format[i];
        } else if (field.Kind == TFieldKind::Escaped) {
            *text += field.Length > 1 ? format.substr(i + 1, field.Length - 1) : format.substr(i, 1);
        } else {
            break;
        }
        i += field.Length;
    }
    return i;
}

}  // namespace

TUsingError format_using_value(std::string_view format, std::size_t* position, const TUsingValue& value,
                               std::string* text)
{
    std::size_t i = append_literals(format, *position, text);
    if (i == format.size()) {
        // A format without a field would print itself for ever.
        if (*position == 0) return TUsingError::IllegalFunction;
        i = append_literals(format, 0, text);
        if (i == format.size()) return TUsingError::IllegalFunction;
    }
    const TField field = scan_field(format, i);
    *position = i;
    const TUsingError error = append_field(*text, field, value);
    if (error == TUsingError::None) *position = append_literals(format, i + field.Length, text);
    return error;
}

TUsingLine format_using(std::string_view format, const std::vector<TUsingValue>& values)
{
    TUsingLine out;
    std::size_t position = 0;
    for (const TUsingValue& value : values) {
        out.Error = format_using_value(format, &position, value, &out.Text);
        if (out.Error != TUsingError::None) break;
    }
    return out;
}

bool has_fields_beyond_hashes(std::string_view format)
{
    for (std::size_t i = 0; i < format.size();) {
        const TField field = scan_field(format, i);
        if (field.Kind == TFieldKind::Escaped || (is_field(field.Kind) && field.Kind != TFieldKind::Number))
            return true;
        if (field.Kind == TFieldKind::Number && !field.Number.OnlyHashes()) return true;
        i += field.Length;
    }
    return false;
}
