// How a name that begins with a keyword is cut under the old-listings setting: the
// longest keyword of the PC-98 at its start, the whole name when it is one.

#include <gtest/gtest.h>

#include "language/JoinedKeywords.h"

namespace {

struct TPrefixCase {
    const char* name;
    std::size_t length;
};

// clang-format off
const TPrefixCase PREFIXES[] = {
    {"FORI",     3},  // FOR I
    {"GOTO40",   4},
    {"DEFFNX",   3},  // DEF FNX, not a longer DEF word
    {"DEFINTA",  6},  // DEFINT A, not DEF INTA
    {"INPUT$",   6},  // the whole name
    {"INPUTA$",  5},
    {"PRINT#",   6},  // PRINT# 1 keeps its keyword
    {"PRINT#1",  5},  // PRINT #1: the file number stays whole
    {"WRITE#.5", 5},
    {"COLOR@1",  6},
    {"OUTPUT",   6},  // OPEN's word, no OUT
    {"USINGF$",  5},
    {"TOTAL",    2},  // TO: the PC-98 had no name TOTAL
    {"ATOTAL",   0},  // a keyword inside a name stays in it
    {"SLEEPY",   0},  // SLEEP is this dialect's own, not the PC-98's
    {"FNX",      0},
    {"X",        0},
};
// clang-format on

TEST(JoinedKeywords, TheLongestKeywordAtTheNamesStart)
{
    for (const TPrefixCase& c : PREFIXES) EXPECT_EQ(keyword_prefix_length(c.name), c.length) << c.name;
}

TEST(JoinedKeywords, TheNoteNamesEachUseWithItsLine)
{
    EXPECT_EQ(joined_keyword_note({}), "");
    EXPECT_EQ(joined_keyword_note({{"GOTO40", "10"}, {"DEFFNX", ""}}),
              "GOTO40 (line 10) and DEFFNX begin with a keyword; the old-listings setting reads a keyword joined to "
              "what follows");
}

}  // namespace
