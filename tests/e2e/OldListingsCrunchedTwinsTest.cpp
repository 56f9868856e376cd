// Crunched words read as their spaced twins read them, whatever stands before them: a
// word that holds a keyword and is given no value is cut where the keyword stands after
// a quote, a parenthesis, a sign or a semicolon as after a keyword, and a DEF FN name
// that holds a keyword names the function its spaced twin defines. Each twin runs with
// and without the dispatch loop's fast paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TTwinCase {
    const char* crunched;
    const char* spaced;  // the same listing written with blanks
    const char* screen;  // what both show, "Ok" included
};

void expect_twins_run_alike(const std::vector<TTwinCase>& cases)
{
    for (const TTwinCase& c : cases) {
        const std::string screen = std::string(c.screen) + "\n";
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome spaced = run_headless_list(c.spaced, true, fusion);
            const THeadlessOutcome crunched = run_headless_list(c.crunched, true, fusion);
            EXPECT_EQ(spaced.out, screen) << c.spaced << spaced.err;
            EXPECT_EQ(crunched.out, screen) << c.crunched << crunched.err;
            EXPECT_EQ(crunched.status, 0) << c.crunched << crunched.err;
        }
    }
}

// clang-format off
const std::vector<TTwinCase> CUT_AFTER_EVERY_DELIMITER = {
    {"10 PRINT\"A B\";ABS(DXOR4)\n", "10 PRINT \"A B\";ABS(D XOR 4)\n", "A B 4\nOk"},
    {"10 X=2:PRINT\"A\";QIMPX\n", "10 X=2:PRINT \"A\";Q IMP X\n", "A-1\nOk"},
    {"10 PRINT\"S\";SCOREOR1\n", "10 PRINT \"S\";SCORE OR 1\n", "S 1\nOk"},
    {"10 PRINT\"A\";7-HIMPSGN(9)\n", "10 PRINT \"A\";7-H IMP SGN(9)\n", "A-7\nOk"},
    {"10 PRINT(1);QORINT(2)\n", "10 PRINT (1);Q OR INT(2)\n", " 1  2\nOk"},
    {"10 X=2:PRINT-1;QORX\n", "10 X=2:PRINT -1;Q OR X\n", "-1  2\nOk"},
    // A statement written without a blank, its first word a name or not.
    {"10 X=DXOR4:PRINTX\n", "10 X = D XOR 4:PRINT X\n", " 4\nOk"},
    {"10 ORB=DXOR4:PRINTORB\n", "10 ORB = D XOR 4:PRINT ORB\n", " 4\nOk"},
    {"10 IF 1 THEN X=DXOR4 ELSE X=3\n20 PRINT X\n", "10 IF 1 THEN X = D XOR 4 ELSE X = 3\n20 PRINT X\n", " 4\nOk"},
    // After a number an operator follows, whatever name the word begins with.
    {"10 ANDY=3:Y=8\n20 IF1THENPRINTFIX(8ANDY)\n", "10 ANDY=3:Y=8\n20 IF 1 THEN PRINT FIX(8 AND Y)\n", " 8\nOk"},
};

const std::vector<TTwinCase> FUNCTION_NAMES_HOLDING_KEYWORDS = {
    {"10 ORB=6\n20 DEFFNORB(Z)=Z*2\n30 PRINTFNORB(7)\n", "10 ORB = 6\n20 DEF FNORB(Z) = Z*2\n30 PRINT FNORB(7)\n",
     " 14\nOk"},
    {"10 TOTAL=1:DEFFNTOTAL(Z)=Z+1:PRINTFNTOTAL(2)\n",
     "10 TOTAL = 1:DEF FNTOTAL(Z) = Z+1:PRINT FNTOTAL(2)\n", " 3\nOk"},
    // No name of its own, and an operator after the function's name.
    {"10 DEFFNSTEPS(Z)=Z-1:Y=6\n20 PRINTFNSTEPS(4)ANDY\n", "10 DEF FNSTEPS(Z) = Z-1:Y = 6\n20 PRINT FNSTEPS(4) AND Y\n",
     " 2\nOk"},
};
// clang-format on

TEST(OldListingsCrunchedTwins, AWordIsCutAfterEveryKeywordAndDelimiterFusedAndPlain)
{
    expect_twins_run_alike(CUT_AFTER_EVERY_DELIMITER);
}

TEST(OldListingsCrunchedTwins, AFunctionNameIsReadAsItsSpacedTwinFusedAndPlain)
{
    expect_twins_run_alike(FUNCTION_NAMES_HOLDING_KEYWORDS);
}

}  // namespace
