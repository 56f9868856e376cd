// The bytes CVS and CVD read come back from MKS$ and MKD$ of the value they gave, for
// every byte in each place and every exponent, where the value alone has lost bits.

#include <gtest/gtest.h>

#include <string>

#include "machine/files/random/BinaryNumbers.h"
#include "machine/files/random/ReadNumberBytes.h"

namespace {

using namespace binary_numbers;

// What MKS$ or MKD$ makes of a value: the noted bytes, else the form's own.
std::string made_single(const TReadNumberBytes& read, float value)
{
    return read.SingleBytes(value).value_or(mks(value).value_or("refused"));
}

std::string made_double(const TReadNumberBytes& read, double value)
{
    return read.DoubleBytes(value).value_or(mkd(value).value_or("refused"));
}

// Every byte in each mantissa place, under every exponent byte.
TEST(ReadNumberBytesTest, EveryByteOfEveryPlaceComesBack)
{
    TReadNumberBytes read;
    int singles = 0, doubles = 0;
    for (int exponent = 1; exponent < 256; ++exponent) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t place = 0; place < 7; ++place) {
                std::string d(8, '\0');
                d[place] = static_cast<char>(b);
                d[7] = static_cast<char>(exponent);
                read.NoteDouble(d, *cvd(d));
                doubles += made_double(read, *cvd(d)) != d;
            }
            for (std::size_t place = 0; place < 3; ++place) {
                std::string s(4, '\0');
                s[place] = static_cast<char>(b);
                s[3] = static_cast<char>(exponent);
                read.NoteSingle(s, *cvs(s));
                singles += made_single(read, *cvs(s)) != s;
            }
        }
    }
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(doubles, 0);
}

TEST(ReadNumberBytesTest, OnlyTheValueReadGivesItsBytes)
{
    TReadNumberBytes read;
    const std::string low = {1, 0, 0, 0, 0, 0, 0, '\x81'};
    const double value = *cvd(low);
    EXPECT_EQ(value, 1.0);  // the low bit rounds away
    read.NoteDouble(low, value);
    EXPECT_EQ(made_double(read, value), low);
    // Another value is made as the form makes it; a zero exponent is zero, its bytes zeros.
    EXPECT_EQ(made_double(read, 2.0), *mkd(2.0));
    const std::string zero = {5, 6, 7, 0};
    read.NoteSingle(zero, *cvs(zero));
    EXPECT_EQ(made_single(read, 0.0f), std::string(4, '\0'));
    // The largest double rounds to 2^127, beyond the form, and is made from its bytes.
    const std::string largest = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\x7F', '\xFF'};
    read.NoteDouble(largest, *cvd(largest));
    EXPECT_EQ(made_double(read, *cvd(largest)), largest);
    // A later read of the same value in its own form makes that form again.
    const std::string plain = *mkd(1.0);
    read.NoteDouble(plain, *cvd(plain));
    EXPECT_EQ(made_double(read, 1.0), plain);
}

}  // namespace
