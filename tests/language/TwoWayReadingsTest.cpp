// The other reading of a crunched word by the listing's names and the keywords, and the
// note that names each word read two ways once.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/TwoWayReadings.h"

namespace {

struct TOtherReadingCase {
    const char* word;
    std::size_t piece;  // the letters the reading took
    bool keyword;       // as a keyword, else as a name
    const char* span;   // empty: no other reading
    const char* taken;
    const char* other;
};

const std::set<std::string> LISTED = {"NOTE", "E",     "MODE",   "X",         "ANDY",  "Y",      "XOR1", "BAND",
                                      "B",    "TOTAL", "FACTOR", "FACTORTO3", "SCORE", "ATHENA", "A"};

// clang-format off
const TOtherReadingCase OTHER_READINGS[] = {
    {"NOTE",        4, false, "NOTE",      "NOTE",        "NOT E"},
    {"NOTETHEN",    4, false, "NOTE",      "NOTE",        "NOT E"},
    {"MODE",        4, false, "MODE",      "MODE",        "MOD E"},
    {"ANDY",        4, false, "ANDY",      "ANDY",        "AND Y"},
    {"XOR1",        4, false, "XOR1",      "XOR1",        "XOR 1"},
    {"BAND",        4, false, "BAND",      "BAND",        "B AND"},
    {"ATHENA",      6, false, "ATHENA",    "ATHENA",      "A THEN A"},
    {"TOTAL",       2, true,  "TOTAL",     "TO TAL",      "TOTAL"},
    {"XORH",        3, true,  "XOR",       "XOR",         "X OR"},
    {"FACTORTO3",   6, false, "FACTORTO3", "FACTOR TO 3", "FACTORTO3"},
    // One reading only: the parts of the other are not all keywords, listed names or
    // numbers, or the word is no listed name.
    {"SCORE",       5, false, "",          "",            ""},
    {"TONE",        4, false, "",          "",            ""},
    {"NOTA",        3, true,  "",          "",            ""},
    {"FACTOR",      6, false, "",          "",            ""},
    {"PRINT",       5, true,  "",          "",            ""},
};
// clang-format on

TEST(TwoWayReadings, TheOtherReadingIsMadeOfKeywordsListedNamesAndNumbers)
{
    const auto listed = [](const std::string& name) { return LISTED.count(name) != 0; };
    for (const TOtherReadingCase& c : OTHER_READINGS) {
        const auto reading = other_reading(c.word, c.piece, c.keyword, listed);
        if (*c.span == '\0') {
            EXPECT_FALSE(reading.has_value()) << c.word << ": " << reading->Other;
            continue;
        }
        ASSERT_TRUE(reading.has_value()) << c.word;
        EXPECT_EQ(reading->Span, c.span) << c.word;
        EXPECT_EQ(reading->Taken, c.taken) << c.word;
        EXPECT_EQ(reading->Other, c.other) << c.word;
    }
}

TEST(TwoWayReadings, TheNoteNamesEachWordAndReadingOnce)
{
    EXPECT_EQ(two_way_note({}), "");
    EXPECT_EQ(two_way_note({{"NOTE", "NOTE", "NOT E", "20"},
                            {"NOTE", "NOTE", "NOT E", "30"},
                            {"TOTAL", "TO TAL", "TOTAL", "40"},
                            {"TOTAL", "TOTAL", "TO TAL", "50"}}),
              "Words read two ways: NOTE (line 20) is read as NOTE, not NOT E; TOTAL (line 40) is read as TO TAL, "
              "not TOTAL; TOTAL (line 50) is read as TOTAL, not TO TAL");
}

}  // namespace
