// The PRINT form of numbers under the old-listings setting. Rows without a comment
// are as python3-pcbasic (a GW-BASIC emulator of the same family) prints them; the
// commented ones differ from it on purpose.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "machine/text/OldNumberText.h"

namespace {

using K = TNumberKind;

struct TNumberRow {
    double value;
    TNumberKind kind;
    const char* text;
};

std::string text_of(double value, TNumberKind kind)
{
    char out[64];
    return std::string(out, old_number_chars(out, value, kind));
}

// clang-format off
const TNumberRow ROWS[] = {
    {0.5f,                  K::Single,  ".5"},
    {-0.25f,                K::Single,  "-.25"},
    {1.0f / 3.0f,           K::Single,  ".3333333"},  // pcbasic: .3333334, its own rounding of the last digit
    {2.0f / 3.0f,           K::Single,  ".6666667"},
    {1e7f,                  K::Single,  "1E+07"},
    {1234567.0f,            K::Single,  "1234567"},
    {9999999.0f,            K::Single,  "9999999"},
    {16777216.0f,           K::Single,  "1.677722E+07"},
    {12345.67f,             K::Single,  "12345.67"},
    {0.001f,                K::Single,  ".001"},
    {0.0001f,               K::Single,  ".0001"},
    {0.00001f,              K::Single,  ".00001"},
    {0.0000001f,            K::Single,  ".0000001"},
    {0.0000012f,            K::Single,  ".0000012"},
    {1e-8f,                 K::Single,  "1E-08"},
    {1.2e-7f,               K::Single,  "1.2E-07"},
    {1.234567e-3f,          K::Single,  "1.234567E-03"},
    {1e38f,                 K::Single,  "1E+38"},
    {-1.5e-37f,             K::Single,  "-1.5E-37"},
    // A tie of the seventh digit rounds away from zero, as the family prints it.
    {1000000.5f,            K::Single,  "1000001"},
    {1234568.5f,            K::Single,  "1234569"},
    {-1000000.5f,           K::Single,  "-1000001"},
    {1000000.4375f,         K::Single,  "1000000"},
    {1000000.5625f,         K::Single,  "1000001"},
    {0.0f,                  K::Single,  "0"},
    {-0.0f,                 K::Single,  "0"},
    {1.0 / 3.0,             K::Double,  ".3333333333333333"},
    {static_cast<double>(1.0f / 3.0f), K::Double, ".3333333432674408"},
    {0.1,                   K::Double,  ".1"},
    {1e-5,                  K::Double,  ".00001"},
    {1e15,                  K::Double,  "1000000000000000"},
    {1234567890123456.0,    K::Double,  "1234567890123456"},
    {12345678901234567.0,   K::Double,  "1.234567890123457D+16"},
    {1e16,                  K::Double,  "1D+16"},
    {15000000000.0,         K::Double,  "15000000000"},
    {1e-16,                 K::Double,  ".0000000000000001"},
    {1.2e-15,               K::Double,  ".0000000000000012"},
    {1.2e-16,               K::Double,  "1.2D-16"},
    {1.234e-10,             K::Double,  ".0000000001234"},
    {69.65,                 K::Double,  "69.65"},
    {-9.16e1,               K::Double,  "-91.6"},
    {1e-36,                 K::Double,  "1D-36"},
    {-8.9231600901e-6,      K::Double,  "-.0000089231600901"},
    {0.1 + 0.2,             K::Double,  ".3"},  // 17 digits read it back: rounded to 16
    {2.0 / 3.0,             K::Double,  ".6666666666666666"},  // pcbasic: ...667, its own binary form
    {1e300,                 K::Double,  "1D+300"},
    {1e15 + 0.5,            K::Double,  "1000000000000001"},  // a tie of the sixteenth digit
    {1e15 + 2.5,            K::Double,  "1000000000000003"},
    {-(1e15 + 2.5),         K::Double,  "-1000000000000003"},
    {1e15 + 2.375,          K::Double,  "1000000000000002"},  // beyond the family's range, which ends near 1.7D+38
    {32767,                 K::Integer, "32767"},
    {-32768,                K::Integer, "-32768"},
    {40000,                 K::Integer, "40000"},
    {2147483647,            K::Integer, "2147483647"},
    {-2147483648.0,         K::Integer, "-2147483648"},
    {std::numeric_limits<double>::infinity(), K::Single, "inf"},  // the family stops with Overflow first
};
// clang-format on

TEST(OldNumberText, PrintsAsTheFamilyOfThePc98)
{
    for (const TNumberRow& row : ROWS) EXPECT_EQ(text_of(row.value, row.kind), row.text) << row.value;
}

TEST(OldNumberText, DigitsAreThoseOfTheKeptValueAtItsPrecision)
{
    // A single's digits come from the float, rounded to seven.
    const TDecimalDigits third = decimal_digits(1.0f / 3.0f, K::Single);
    EXPECT_EQ(std::string(third.Digits, static_cast<size_t>(third.Count)), "3333333");
    EXPECT_EQ(third.Exponent, 0);
    const TDecimalDigits big = decimal_digits(-9999999999999999.0, K::Double);
    EXPECT_EQ(std::string(big.Digits, static_cast<size_t>(big.Count)), "1");
    EXPECT_EQ(big.Exponent, 17);
    EXPECT_TRUE(big.Negative);
    EXPECT_FALSE(decimal_digits(std::nan(""), K::Double).Finite);
}

}  // namespace
