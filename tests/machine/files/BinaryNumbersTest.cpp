// MKI$, MKS$, MKD$ and CVI, CVS, CVD: the PC-98's two-byte integers (low byte first)
// and the Microsoft binary format, checked against bytes worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/files/random/BinaryNumbers.h"

namespace {

using namespace binary_numbers;

std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (const int b : list) out += static_cast<char>(b);
    return out;
}

TEST(BinaryNumbersTest, IntegersAreTwoBytesLowFirst)
{
    EXPECT_EQ(*mki(1), bytes({0x01, 0x00}));
    EXPECT_EQ(*mki(-2), bytes({0xFE, 0xFF}));
    EXPECT_EQ(*mki(0x1234), bytes({0x34, 0x12}));
    EXPECT_EQ(*mki(-32768), bytes({0x00, 0x80}));
    EXPECT_FALSE(mki(32768));
    EXPECT_FALSE(mki(-32769));
    EXPECT_EQ(*cvi(bytes({0xFE, 0xFF})), -2);
    EXPECT_EQ(*cvi(bytes({0x34, 0x12, 0x99})), 0x1234);  // a longer text is read from its start
    EXPECT_FALSE(cvi("A"));
}

struct TMbfCase {
    double Value;
    std::string Single;
    std::string Double;
};

TEST(BinaryNumbersTest, SinglesAndDoublesAreMicrosoftBinaryFormat)
{
    // clang-format off
    const TMbfCase cases[] = {
        {0.0,    bytes({0, 0, 0, 0}),          bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {1.0,    bytes({0, 0, 0x00, 0x81}),    bytes({0, 0, 0, 0, 0, 0, 0x00, 0x81})},
        {-1.0,   bytes({0, 0, 0x80, 0x81}),    bytes({0, 0, 0, 0, 0, 0, 0x80, 0x81})},
        {0.5,    bytes({0, 0, 0x00, 0x80}),    bytes({0, 0, 0, 0, 0, 0, 0x00, 0x80})},
        {10.0,   bytes({0, 0, 0x20, 0x84}),    bytes({0, 0, 0, 0, 0, 0, 0x20, 0x84})},
        {-0.75,  bytes({0, 0, 0xC0, 0x80}),    bytes({0, 0, 0, 0, 0, 0, 0xC0, 0x80})},
        {100.0,  bytes({0, 0, 0x48, 0x87}),    bytes({0, 0, 0, 0, 0, 0, 0x48, 0x87})},
    };
    // clang-format on
    for (const TMbfCase& c : cases) {
        EXPECT_EQ(*mks(static_cast<float>(c.Value)), c.Single) << c.Value;
        EXPECT_EQ(*mkd(c.Value), c.Double) << c.Value;
        EXPECT_EQ(*cvs(c.Single), static_cast<float>(c.Value)) << c.Value;
        EXPECT_EQ(*cvd(c.Double), c.Value) << c.Value;
    }
}

TEST(BinaryNumbersTest, ValuesSurviveTheRoundTrip)
{
    for (const double v : {0.1, -123.456, 1e-30, 3.4e37, 1.0 / 3.0}) {
        EXPECT_EQ(*cvs(*mks(static_cast<float>(v))), static_cast<float>(v)) << v;
        // A double keeps every bit: MBF has three more mantissa bits than IEEE.
        EXPECT_EQ(*cvd(*mkd(v)), v) << v;
    }
}

TEST(BinaryNumbersTest, DoublesRoundToTheNearest)
{
    // The family's MKD$(.1#), and a mantissa of all ones just below 1: the three bits a
    // double has no room for round, they are not cut off.
    EXPECT_EQ(*cvd(bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D})), 0.1);
    EXPECT_EQ(*cvd(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x80})), 1.0);
    EXPECT_EQ(*cvd(bytes({0x03, 0, 0, 0, 0, 0, 0, 0x81})), 1.0);
    EXPECT_EQ(*cvd(bytes({0x05, 0, 0, 0, 0, 0, 0, 0x81})), 1.0 + std::ldexp(1.0, -52));
}

TEST(BinaryNumbersTest, OutOfRangeValuesAreRefusedOrBecomeZero)
{
    EXPECT_FALSE(mks(INFINITY));
    EXPECT_FALSE(mks(NAN));
    EXPECT_FALSE(mks(3.0e38f));  // beyond MBF's largest, 1.7e38
    EXPECT_FALSE(mkd(1e300));
    EXPECT_EQ(*mkd(1e-300), std::string(8, '\0'));
    EXPECT_EQ(*mks(1e-45f), std::string(4, '\0'));
    // Below IEEE's normal singles MBF still has forms, down to 2^-128.
    EXPECT_EQ(*mks(std::ldexp(1.0f, -128)), bytes({0, 0, 0, 0x01}));
    EXPECT_EQ(*cvs(bytes({0, 0, 0, 0x01})), std::ldexp(1.0f, -128));
    // The largest double MBF holds would round to 2^127, which no form holds: it reads as
    // the largest double below, which MKD$ writes back, negative too.
    for (const unsigned char sign : {0x7F, 0xFF}) {
        const std::string largest = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, sign, 0xFF});
        const double read = *cvd(largest);
        EXPECT_EQ(std::fabs(read), std::nextafter(std::ldexp(1.0, 127), 0.0));
        ASSERT_TRUE(mkd(read));
        EXPECT_EQ(*cvd(*mkd(read)), read);
    }
    EXPECT_FALSE(mkd(std::ldexp(1.0, 127)));
    EXPECT_FALSE(cvs("abc"));
    EXPECT_FALSE(cvd("1234567"));
}

}  // namespace
