#pragma once
// Numbers as the Microsoft BASICs of the PC-98 print them, for the old-listings
// setting: no zero before the point, up to 7 significant digits for a single-precision
// value and 16 for a double, an exponent (E+nn for single, D+nn for double) only where
// the digits do not fit in fixed notation, and integers as they are. The digits are
// those of the value as it is kept (a single's float), rounded to the precision; a
// double's are the shortest that read back to it when 16 or fewer do. No C locale is
// involved.

#include <cstddef>
#include <cstdint>

enum class TNumberKind : uint8_t { Integer, Single, Double };

// A number's significant digits at its kind's precision:
// |value| = 0.D1 D2 ... Dn times 10 to the power Exponent, D1 not zero, no trailing
// zeros; zero has no digits. Not finite: the value is infinite or not a number.
struct TDecimalDigits {
    static constexpr int MAX_DIGITS = 17;
    char Digits[MAX_DIGITS] = {};
    int Count = 0;
    int Exponent = 0;
    bool Negative = false;
    bool Finite = true;
};

TDecimalDigits decimal_digits(double value, TNumberKind kind);

// A single's or double's digits rounded once, from the value as it is kept (a single's
// float), to `places` significant digits (1 to 17), ties away from zero.
TDecimalDigits rounded_digits(double value, TNumberKind kind, int places);

// Whether a double's printed digits are rounded: the shortest that read back to it are
// more than 16.
bool double_digits_rounded(double value);

// The significant digits a kind keeps: 7 single, 16 double, 10 integer.
int kind_precision(TNumberKind kind);

// The PRINT form of a number without its blanks (".5", "-.25", "1.677722E+07",
// "1D+16"), written into out; gives its length. A value that is not finite gives
// "inf", "-inf" or "nan".
std::size_t old_number_chars(char (&out)[64], double value, TNumberKind kind);
