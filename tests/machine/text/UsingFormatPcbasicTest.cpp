// PRINT USING's sign and exponent fields against python3-pcbasic: formats and values
// drawn at random (a "+" before, "**", "#" runs with a comma, a point, "^^^^", a "+" or
// "-" after; singles, doubles and integers around the places' rounding), each with the
// line pcbasic printed. The commented rows are where this system differs on purpose, as
// the user guide lists: pcbasic loses the carry of a mantissa rounded up to the next power
// of ten, and gives a single in an exponent field of more than seven places an exponent
// too large by the places past seven.

#include <gtest/gtest.h>

#include <vector>

#include "machine/text/UsingFormat.h"
#include "tests/machine/text/UsingValues.h"

// A namespace of its own: the unity build compiles this file beside the other tables.
namespace using_format_pcbasic {
namespace {

using K = TNumberKind;

using using_values::D;
using using_values::I;
using using_values::S;

struct TPcbasicRow {
    const char* format;
    TUsingValue value;
    const char* line;
};

// clang-format off
const std::vector<TPcbasicRow> ROWS = {
    {"#.####^^^^",    S(.5f),                "0.5000E+00"},
    {"#.###^^^^",     S(.005f),              "0.500E-02"},
    {"#.##^^^^",      I(0),                  "0.00E+00"},
    {"#.##^^^^",      S(.25f),               "0.25E+00"},
    {"**####.##^^^^", I(0),                  "*****0.00E+00"},
    {"**#,#.##+",     D(-0.0006),            "****0.00-"},
    {"+###.##^^^^",   S(.09f),               "+900.00E-04"},
    {"+##.####^^^^",  S(.5f),                "+50.0000E-02"},
    {"+##.##^^^^",    S(.0001f),             "+10.00E-05"},
    {"+.#",           S(.0006f),             "%+0.0"},
    {"+.##",          S(-.0001f),            "%-0.00"},
    {"+.##",          D(0.001),              "%+0.00"},
    {"+.##",          S(1E-10f),             "%+0.00"},
    {".#",            D(0.001),              "%0.0"},
    {".##+",          D(-0.0006),            "%0.00-"},
    {".#+",           S(.0001f),             "%0.0+"},
    {".#-",           S(-.001f),             "%0.0-"},
    {".#-",           S(1E-10f),             "%0.0 "},
    {"+.#^^^^",       D(0.001),              "+.1D-02"},
    {"+#.###^^^^",    S(.5f),                "+5.000E-01"},
    {"**####^^^^",    S(-9.5f),              "-95000E-04"},
    {"#.####+",       D(0.001),              "0.0010+"},
    {"###.##^^^^+",   S(.0001f),             "100.00E-06+"},
    {"##.####",       D(0.25),               " 0.2500"},
    {"**####^^^^",    S(1E-10f),             "*10000E-14"},
    {"###.##",        D(-1234.5),            "%-1234.50"},
    {"**###.###^^^^", D(0.25),               "*2500.000D-04"},
    {"#.####^^^^-",   D(-0.09),              "9.0000D-02-"},
    {"+#.#^^^^",      I(-1),                 "-1.0E+00"},
    {"+#.##",         S(2.0f / 3.0f),        "+0.67"},
    {".####^^^^-",    D(-123.456),           ".1235D+03-"},
    {"+##,#",         S(-1E-10f),            "   -0"},
    {"###.##",        D(0.005),              "  0.00"},
    {"####^^^^",      D(0.0001),             " 100D-06"},
    {"+#.####^^^^",   I(1),                  "+1.0000E+00"},
    {"#-",            S(99.95f),             "%100 "},
    {"#.##",          D(99.95),              "%99.95"},
    {"+#.###",        I(0),                  "+0.000"},
    {"**.##-",        S(.0001f),             "*0.00 "},
    {"+.##",          I(0),                  "+.00"},
    {"#.#-",          D(-0.05),              "0.0-"},
    {"###.##",        I(-7),                 " -7.00"},
    {"####",          D(-0.25),              "  -0"},
    {"##.###+",       D(-1.0),               " 1.000-"},
    {"+.#",           D(7.0),                "%+7.0"},
    {"+###.####",     I(5),                  "  +5.0000"},
    {"+##,#.#",       S(.05f),               "   +0.0"},
    {"#,#^^^^",       D(123.456),            " 12D+01"},
    {"###.###^^^^-",  D(0.0),                "  0.000D+00 "},
    {"####.^^^^",     D(1.0),                " 100.D-02"},
    {"+**#.#",        I(-5),                 "**-5.0"},
    {"#,#^^^^",       I(5),                  " 50E-01"},
    {"**#.-",         D(5.0),                "**5. "},
    {"#.#^^^^-",      D(7.0),                "7.0D+00 "},
    {"##^^^^+",       I(-7),                 "70E-01-"},
    {"+###.###",      S(9.5f),               "  +9.500"},
    {"+#.##",         S(-.25f),              "-0.25"},
    {".####",         S(9.5f),               "%9.5000"},
    {"+##.##",        D(-0.09),              " -0.09"},
    {"#.###^^^^+",    D(1.0),                "1.000D+00+"},
    {"+**###.##^^^^", I(-1),                 "-10000.00E-04"},
    {"####.###^^^^",  S(-.25f),              "-250.000E-03"},
    {"###,#",         I(0),                  "    0"},
    {"#.^^^^+",       S(123.456f),           "1.E+02+"},
    {"#^^^^",         D(0.0),                " D+00"},  // pcbasic: "0D+00", where a single's zero is " E+00" as in GW-BASIC
    {"#.^^^^",        I(0),                  "0.E+00"},
    {"#^^^^",         I(0),                  " E+00"},
    {"+####.####^^^^", S(-1234.5f),           "-1234.5000E+00"},  // pcbasic: "-1234.5000E+01", the exponent of a single in over seven places too large
    {"+###^^^^",      D(99.95),              "+100D+00"},  // pcbasic: "+100D-01", the carry lost
    {"####",          D(2.0 / 3.0),          "   0"},
    {"**#.",          S(.5f),                "**0."},
    {".#",            D(0.05),               "%0.0"},
};
// clang-format on

TEST(UsingFormatPcbasic, SignAndExponentFieldsPrintAsPcbasicPrintsThem)
{
    for (const TPcbasicRow& row : ROWS) {
        const TUsingLine made = format_using(row.format, {row.value});
        EXPECT_EQ(made.Text, row.line) << row.format;
        EXPECT_EQ(made.Error, TUsingError::None) << row.format;
    }
}

}  // namespace
}  // namespace using_format_pcbasic
