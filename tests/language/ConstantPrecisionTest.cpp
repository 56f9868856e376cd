// Which constants the Microsoft family reads as doubles, as python3-pcbasic reads
// them in a program and in the items that READ and INPUT put into doubles.

#include <gtest/gtest.h>

#include "foundation/ConstantPrecision.h"

namespace {

struct TPrecisionCase {
    const char* text;
    bool isDouble;
};

// clang-format off
const TPrecisionCase NUMBERS[] = {
    {"1234567",     false},
    {"12345678",    true},
    {"10000000",    true},   // zeros of the whole part count
    {"01000000",    false},  // leading zeros do not
    {"1.0000001",   true},
    {"1.1000000",   false},  // nor zeros that end a fraction
    {"1000000.00",  false},
    {"0.1000001",   false},
    {".00000011",   false},
    {"0.12345678",  true},
    {"123456780",   true},
    {"100000000.",  true},
};

const TPrecisionCase ITEMS[] = {
    {"0.1",           false},
    {" -0.1 ",        false},
    {"1E-1",          false},
    {"0.1!",          false},
    {"1D-1",          true},
    {"0.1#",          true},
    {"1.23456789E-1", true},
    {"-12345678",     true},
    {"+1.0000001",    true},
    {"ABC",           false},
};
// clang-format on

TEST(ConstantPrecision, MoreThanSevenDigitsThatCountMakeADouble)
{
    for (const TPrecisionCase& c : NUMBERS) EXPECT_EQ(has_double_digits(c.text), c.isDouble) << c.text;
}

TEST(ConstantPrecision, AnItemIsADoubleByItsDigitsExponentOrSuffix)
{
    for (const TPrecisionCase& c : ITEMS) EXPECT_EQ(item_is_double_constant(c.text), c.isDouble) << c.text;
}

}  // namespace
