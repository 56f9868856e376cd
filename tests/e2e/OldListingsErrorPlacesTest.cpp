// The error of a line that does not compile names the place its reading failed at and
// the kind of fault there (a ")" missing, an argument too many, an operand missing after
// a sign), never a word read right; and a built-in function's arguments are parted by
// commas, a blank between them being the family's Syntax error with the setting and
// without. Each listing runs with and without the dispatch loop's fast paths.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TErrorPlaceCase {
    const char* program;
    const char* screen;  // what the run shows under the setting, "Ok" included
    const char* named;   // the error as the note names it, with its place
};

// clang-format off
const TErrorPlaceCase ERROR_PLACES[] = {
    // A parenthesis short: the missing ")" is named at the word the list ended at.
    {"10 PRINTCHR$(65\n", "Syntax error in 10\nOk", "(Syntax error: \")\" expected at 65)"},
    {"10 A$=\"AB\":PRINTLEFT$(A$,1\n", "Syntax error in 10\nOk", "(Syntax error: \")\" expected at 1)"},
    {"10 A$=\"AB\":PRINT MID$(A$,2\n", "Syntax error in 10\nOk", "(Syntax error: \")\" expected at 2)"},
    // An argument one too many is named.
    {"10 A$=\"AB\":PRINTMID$(A$,2,3,4)\n", "Syntax error in 10\nOk", "(Syntax error: Too many operands at 4)"},
    {"10 PRINT STRING$(3,65,1)\n", "Syntax error in 10\nOk", "(Syntax error: Too many operands at 1)"},
    // A keyword the reading went on past is read right: the operand is missing after it.
    {"10 FORI=1TO3STEP\n20 PRINT I:NEXT\n", "Missing operand in 10\nOk", "(Missing operand at STEP)"},
    {"10 X=1:PRINTX+ELSEPRINT\"N\"\n", "Missing operand in 10\nOk", "(Missing operand at X+)"},
    {"10 X=1:IFX+THENPRINT\"Y\"\n", "Missing operand in 10\nOk", "(Missing operand at X+)"},
};

// A blank between a built-in function's arguments.
const char* const BLANK_PARTED_ARGUMENTS[] = {
    "10 A$=\"ABC\":PRINT MID$(A$ 2 1)\n",
    "10 PRINT LEFT$(\"ABC\" 2)\n",
    "10 PRINT RIGHT$(\"ABC\",1 1)\n",
    "10 PRINT INSTR(\"ABC\" \"B\")\n",
    "10 PRINT STRING$(3 65)\n",
    "10 PRINT POINT(1 2)\n",
};
// clang-format on

TEST(OldListingsErrorPlaces, TheNoteNamesWhereAndWhatFusedAndPlain)
{
    for (const TErrorPlaceCase& c : ERROR_PLACES) {
        const THeadlessOutcome fused = run_headless_list(c.program, true, true);
        const THeadlessOutcome plain = run_headless_list(c.program, true, false);
        EXPECT_EQ(fused.out, std::string(c.screen) + "\n") << c.program << fused.err;
        EXPECT_EQ(fused.status, 1) << c.program << fused.err;
        EXPECT_NE(fused.err.find(c.named), std::string::npos) << c.program << fused.err;
        EXPECT_EQ(plain.out, fused.out) << c.program;
        EXPECT_EQ(plain.err, fused.err) << c.program;
    }
}

TEST(OldListingsErrorPlaces, ArgumentsPartedByABlankAreASyntaxErrorInBothSettings)
{
    for (const char* program : BLANK_PARTED_ARGUMENTS) {
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome old = run_headless_list(program, true, fusion);
            EXPECT_EQ(old.out, "Syntax error in 10\nOk\n") << program << old.err;
            EXPECT_EQ(old.status, 1) << program;
            const THeadlessOutcome today = run_headless_list(program, false, fusion);
            EXPECT_EQ(today.status, 2) << program << today.out;
            EXPECT_NE((today.out + today.err).find("Syntax error"), std::string::npos) << program << today.err;
        }
    }
}

}  // namespace
