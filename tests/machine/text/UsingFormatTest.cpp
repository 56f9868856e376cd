// PRINT USING's format language under the old-listings setting: a table of formats,
// values and the line they give. Rows without a comment are as python3-pcbasic (a
// GW-BASIC emulator of the same family) prints them; the commented ones differ from it
// on purpose, most of them where the PC-98 writes the yen sign and "&" and "@".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/text/UsingFormat.h"
#include "tests/machine/text/UsingValues.h"

namespace {

using K = TNumberKind;
using E = TUsingError;

using using_values::D;
using using_values::I;
using using_values::S;
using using_values::T;

struct TUsingRow {
    const char* format;
    std::vector<TUsingValue> values;
    const char* line;
    TUsingError error = E::None;
};

// clang-format off
const std::vector<TUsingRow> ROWS = {
    // Digits, the point, rounding half away from zero, and the format used again.
    {"###.##",              {S(23.333f), S(1.5f)},              " 23.33  1.50"},
    {"[###]",               {I(1), I(2)},                       "[  1][  2]"},
    {"#.##",                {S(.5f), S(-.5f)},                  "0.50-.50"},
    {".##",                 {S(.5f)},                           ".50"},
    {"##.##",               {S(-.5f)},                          "-0.50"},
    {"###",                 {I(-5), I(-55), I(-555), S(5.5f), S(-.4f)}, " -5-55%-555  6 -0"},
    {"[##.##]",             {S(-.001f), I(0)},                  "[-0.00][ 0.00]"},
    {"[#.][#.][#][#.##][.##]", {S(-.25f), S(-.7f), S(-.25f), S(-.001f), S(-.001f)},
                            "[%-0.][%-0.][%-0][%-0.00][%-0.00]"},
    {"[##.]",               {I(5), I(-5)},                      "[ 5.][-5.]"},
    // A value whose first digit falls just past the last place is cut, not rounded.
    {"#",                   {S(.5f), S(.9f), D(.5), S(1.5f), S(-.5f)}, "0002%-0"},
    {"[#.#]",               {S(.06f), S(.95f), S(.15f), S(-.05f)}, "[0.0][1.0][0.2][%-0.0]"},
    {"##.##########",       {S(1.0f / 3.0f), D(1.0 / 3.0)},     " 0.3333333000 0.3333333333"},  // pcbasic: 0.3333334000
    // Too wide: printed whole after a "%".
    {"###.##",              {S(123456.7f)},                     "%123456.70"},
    {"##",                  {I(100), S(99.5f)},                 "%100%100"},
    {"[#.#]",               {S(9.96f), S(-9.96f)},              "[%10.0][%-10.0]"},
    {"[###]",               {D(12345678901234567890.0)},        "[%12345678901234570000]"},
    {"[##.##]",             {S(1e37f)},                         "[%10000000000000000000000000000000000000.00]"},
    {"[######################.##]", {S(1152921504606846976.0f)}, "[   1152922000000000000.00]"},
    {"[########################]", {I(1)},                     "[                       1]"},
    // Signs.
    {"+###",                {I(5), I(-5)},                      "  +5  -5"},
    {"###+",                {I(5), I(-5)},                      "  5+  5-"},
    {"###-",                {I(5), I(-5)},                      "  5   5-"},
    {"-###",                {I(5)},                             "-  5"},
    {"[+.##]",              {S(.5f)},                           "[+.50]"},
    {"[+#]",                {I(-5)},                            "[-5]"},
    {"[+##.##]",            {I(0)},                             "[ +0.00]"},
    {"[##.##-]",            {S(-5.5f)},                         "[ 5.50-]"},
    // Asterisks and the yen sign.
    {"**###.#",             {S(5.25f), S(-5.25f)},              "****5.3***-5.3"},
    {"**#",                 {I(1)},                             "**1"},
    {"[**##]",              {I(-5), I(-555)},                   "[**-5][-555]"},
    {"[**.##]",             {S(.5f), S(-.5f)},                  "[*0.50][-0.50]"},
    {"+**##.##",            {S(5.5f), S(-5.5f)},                "***+5.50***-5.50"},
    {"\\\\##.##",           {S(5.5f), S(-5.5f)},                "  \\5.50 -\\5.50"},   // pcbasic's $$
    {"[\\\\###]",           {I(-5), I(-5555)},                  "[  -\\5][%-\\5555]"},  // pcbasic's $$
    {"[\\\\.##]",           {S(.5f)},                           "[ \\.50]"},            // pcbasic's $$
    {"**\\##.##",           {S(5.5f)},                          "***\\5.50"},           // pcbasic's **$
    {"+\\\\##.##",          {S(5.5f), S(-5.5f)},                "  +\\5.50  -\\5.50"},  // pcbasic's +$$
    {"$$##",                {I(5)},                             "$$ 5"},                // the dollar is no sign here
    // Commas.
    {"##,###.##",           {D(1234567.891), S(123.4f)},        "%1,234,567.89   123.40"},
    {"#,###",               {I(1234), I(-1234)},                "1,234%-1,234"},
    {"[#,###,###]",         {I(1234567), I(-1234567)},          "[1,234,567][%-1,234,567]"},
    {"[#,##.##]",           {S(-.5f)},                          "[  -0.50]"},
    {"[###,.##]",           {S(1234.5f)},                       "[%1,234.50]"},
    {"[,###]",              {I(1234)},                          "[,%1234]"},
    {"##, ##",              {I(1)},                             "  1 "},
    // Exponents.
    {"##.##^^^^",           {S(234.56f), S(-234.56f)},          " 2.35E+02-2.35E+02"},
    {"+.##^^^^",            {S(.00123f)},                       "+.12E-02"},
    {"[###.##^^^^]",        {S(123.456f), S(-123.456f), I(0), S(1e20f)}, "[ 12.35E+01][-12.35E+01][  0.00E+00][ 10.00E+19]"},
    {"[#^^^^]",             {I(5), I(-5), I(12345), I(0)},      "[ E+01][-E+01][ E+05][ E+00]"},  // GW-BASIC's; pcbasic: [%.5E+01]
    {"[.##^^^^]",           {I(5), I(-5)},                      "[.50E+01][%-.50E+01]"},
    {"[+##.##^^^^]",        {I(5), I(-5)},                      "[+50.00E-01][-50.00E-01]"},
    {"[##.##^^^^-]",        {I(5), I(-5)},                      "[50.00E-01 ][50.00E-01-]"},
    {"[###^^^^]",           {I(123)},                           "[ 12E+01]"},
    {"[#,###.##^^^^]",      {I(12345), I(1000000)},             "[ 1234.50E+01][ 1000.00E+03]"},  // GW-BASIC's; pcbasic: a comma
    {"[##.##^^^^]",         {D(1.0 / 3.0)},                     "[ 3.33D-01]"},
    {"[##.##^^^^]",         {S(9.999f), S(.9999f)},             "[ 1.00E+01][ 1.00E+00]"},  // pcbasic: E+00 and E-01, the carry lost
    // Texts.
    {"[!]",                 {T("ABC"), T("")},                  "[A][ ]"},
    {"[&]",                 {T(""), T("ABC")},                  "[][ABC]"},
    {"[&  &]",              {T("ABCDEFG"), T("X")},             "[ABCD][X   ]"},        // pcbasic's \  \ .
    {"[&&]",                {T("ABC")},                         "[AB]"},                // pcbasic's \\ .
    {"error '@' in ###",    {T("ABC"), I(5)},                   "error 'ABC' in   5"},  // "@" is literal in pcbasic
    {"[\\  \\]##",          {I(5)},                             "[\\  \\] 5"},          // a string field in pcbasic
    {"[&  &]",              {T("漢字かな"), T("ｶﾅ")},           "[漢字][ｶﾅ  ]"},        // a full-width character takes two places
    {"[& &]",               {T("漢字")},                        "[漢 ]"},                // (pcbasic has no kanji)
    {"[!]",                 {T("漢字")},                        "[漢]"},                 // (pcbasic has no kanji)
    // "_" and what follows the last value.
    {"_##_!",               {I(5)},                             "#5!"},
    {"##_",                 {I(5)},                             " 5_"},
    {"[_漢##]",             {I(5)},                             "[漢 5]"},               // (pcbasic has no kanji)
    {"## pts",              {I(5)},                             " 5 pts"},
    {"No.### pts",          {I(7)},                             "No%7.000 pts"},
    {"[##] and [##]",       {I(7)},                             "[ 7] and ["},
    {"[##.##.##]",          {S(1.5f), S(2.5f)},                 "[ 1.50%2.50]"},
    // Errors: the line holds what came before the failing field.
    {"[##]",                {T("A")},                           "[",     E::TypeMismatch},
    {"[!]",                 {I(1)},                             "[",     E::TypeMismatch},
    {"[ ## ]",              {I(1), T("A")},                     "[  1 ][ ", E::TypeMismatch},
    {"[ABC]",               {I(1)},                             "[ABC]", E::IllegalFunction},
    {"[#########################]", {I(1)},                     "[",     E::IllegalFunction},
    {"[##]",                {TUsingValue{}},                    "[",     E::IllegalFunction},  // a value left out; pcbasic: Syntax error
};
// clang-format on

TEST(UsingFormat, FormatsAndValuesGiveThePc98FamilysLine)
{
    for (const TUsingRow& row : ROWS) {
        const TUsingLine made = format_using(row.format, row.values);
        EXPECT_EQ(made.Text, row.line) << row.format;
        EXPECT_EQ(made.Error, row.error) << row.format;
    }
}

// A field of fewer places than a value's printed digits rounds the value once: a single
// printed as 2.500000 (2.4999998) or a double whose 16 printed digits are rounded is not
// rounded up a second time. A single is rounded as the family rounds it, scaled to the
// field's digits as a float (.35 times 10 is 3.5), not from its exact value
// (.3499999940). Fields of 1 to 7 places; every row as python3-pcbasic prints it.
TEST(UsingFormat, RoundsAValueOnceToTheFieldsPlaces)
{
    // clang-format off
    const std::vector<TUsingRow> rows = {
        {"[#]",        {S(2.4999998f), S(1.5f), S(2.5f), S(9.4999995f)},  "[2][2][3][9]"},
        {"[#]",        {S(-2.5f), S(-2.4999998f)},                        "[%-3][%-2]"},
        {"[##]",       {S(12.499999f), S(-12.499999f)},                   "[12][%-12]"},
        {"[###]",      {S(2.4999998f), S(-2.4999998f)},                   "[  2][ -2]"},
        {"[#.##]",     {S(1.2349999f)},                                   "[1.23]"},
        {"[##.##-]",   {S(12.344999f), S(-12.344999f)},                   "[12.34 ][12.34-]"},
        {"[###.##]",   {S(123.44499f)},                                   "[123.44]"},
        {"[####.##]",  {S(1234.4449f)},                                   "[1234.44]"},
        {"[#####.##]", {S(12345.675f)},                                   "[12345.68]"},
        {"[##,###]",   {S(12344.499f)},                                   "[12,344]"},
        {"[##.#####]", {S(2.4999998f)},                                   "[ 2.50000]"},
        {"[##.#]",     {S(1.25f), S(-1.25f)},                             "[ 1.3][-1.3]"},
        {"[**#.#]",    {S(2.4499998f)},                                   "[**2.4]"},
        {"[+#.#]",     {S(-2.4499998f)},                                  "[-2.4]"},
        {"[#.######]", {S(.4999999f)},                                    "[0.500000]"},
        {"[.#]",       {S(.4999999f)},                                    "[.5]"},
        {"[#.#]",      {S(.35f), S(.34999996f), S(.95f)},                 "[0.4][0.3][1.0]"},
        {"[##.#]",     {S(9.9499998f)},                                   "[10.0]"},
        {"[######][#####.##]", {S(99999.99f), S(99999.99f)},              "[100000][99999.99]"},
        {"[###.##][#.#]",      {S(.1f / 10), S(.1f / 10)},                "[  0.01][0.0]"},
        {"[#.##^^^^]", {S(.0034999998f), S(-.0034999998f)},               "[0.35E-02][-.35E-02]"},
        {"[##.##^^^^]", {S(-123.44999f)},                                 "[-1.23E+02]"},
        {"[#.##^^^^]", {S(2.4949999f)},                                   "[0.25E+01]"},
        {"[.###^^^^]", {S(2.4949999f)},                                   "[.249E+01]"},
        {"[###]",      {D(2.4999998), D(2.4999999999999996), D(2.5), D(-2.4999998)}, "[  2][  2][  3][ -2]"},
        {"[#.#]",      {D(.15), D(.25), D(.35)},                          "[0.2][0.3][0.4]"},
    };
    // clang-format on
    for (const TUsingRow& row : rows) EXPECT_EQ(format_using(row.format, row.values).Text, row.line) << row.format;
}

// A line is made one value at a time, each printed as soon as it is reckoned: a value
// brings the format's text before its field (from the format's start again when it is
// used up), the field, and the text after it up to the next field. Each row's texts are
// what the values bring one by one, as python3-pcbasic prints them before an error in
// the next value; the last one's error stops its field.
TEST(UsingFormat, EachValueBringsItsFieldAndTheTextAfterIt)
{
    // clang-format off
    const struct {
        const char* format;
        std::vector<TUsingValue> values;
        std::vector<std::string> texts;
        TUsingError error = E::None;
    } rows[] = {
        {"A##B",    {I(1), I(2)},          {"A 1B", "A 2B"}},
        {"<##>[!]", {I(1), T("X"), I(3)},  {"< 1>[", "X]", "< 3>["}},
        {"##.##-",  {I(0), I(65)},         {" 0.00 ", "65.00 "}},
        {"[##]",    {I(1), T("Q")},        {"[ 1]", "["},  E::TypeMismatch},
        {"AB&",     {I(1)},                {"AB"},         E::TypeMismatch},
        {"XY",      {I(1)},                {"XY"},         E::IllegalFunction},
    };
    // clang-format on
    for (const auto& row : rows) {
        std::size_t position = 0;
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            std::string text;
            const TUsingError error = format_using_value(row.format, &position, row.values[i], &text);
            EXPECT_EQ(text, row.texts[i]) << row.format << " value " << i;
            EXPECT_EQ(error, i + 1 == row.values.size() ? row.error : E::None) << row.format << " value " << i;
        }
    }
}

TEST(UsingFormat, NamesFormatsThatHoldMoreThanHashes)
{
    // clang-format off
    const struct { const char* format; bool beyond; } rows[] = {
        {"",                  false},
        {"No ### pts",        false},
        {"No.### pts",        true},   // ".###" is a field of three decimals
        {"## ## ###",         false},
        {"A-B + C * D $ 50%", false},
        {"###.##",            true},
        {".#",                true},
        {"##,###",            true},
        {"+##",               true},
        {"##-",               true},
        {"**##",              true},
        {"\\\\##",            true},
        {"#^^^^",             true},
        {"!",                 true},
        {"&",                 true},
        {"error '@' in ###",  true},
        {"_A",                true},
    };
    // clang-format on
    for (const auto& row : rows) EXPECT_EQ(has_fields_beyond_hashes(row.format), row.beyond) << row.format;
}

}  // namespace
