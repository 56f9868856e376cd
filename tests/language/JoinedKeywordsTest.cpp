// How a name that begins with a keyword is cut under the old-listings setting: the
// longest keyword of the PC-98 at its start, the whole name when it is one.

#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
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

// Without the setting the syntax error of a statement that begins with a joined
// name names it; an error anywhere else is the plain one, also when it is found
// in the next line's number, right after such a statement.
TEST(JoinedKeywords, WithoutTheSettingOnlyTheJoinedStatementsErrorNamesIt)
{
    struct TErrorCase {
        const char* source;
        const char* message;
        const char* line;
    };
    // clang-format off
    const TErrorCase cases[] = {
        {"10 GOTO40\n",                    "@Compile_Err_Old_Listings_Only the keyword joined to what follows in GOTO40@", "10"},
        {"10 A=1\n20 FORI=1TO3:NEXT\n",     "@Compile_Err_Old_Listings_Only the keyword joined to what follows in FORI@", "20"},
        {"10 PRINTER=1\n20X=1\n",           "@Compile_Err_Syntax_Err@", "10"},
        {"10 PRINTER=1:PRINT 1X\n",         "@Compile_Err_Syntax_Err@ at 1X", "10"},
    };
    // clang-format on
    for (const TErrorCase& c : cases) {
        const compiler_test::TProgram program(c.source);
        ASSERT_TRUE(program.HasError()) << c.source;
        EXPECT_EQ(program.Error().message, c.message) << c.source;
        EXPECT_EQ(program.Error().line, c.line) << c.source;
    }
}

}  // namespace
