// Crunched words that the listing's own names and the keywords read two ways (NOTE and
// NOT E where NOTE and E are both given values), names stored into as a statement's
// first word, the word an error names, and DEF FN's arguments: each listing runs with
// and without the dispatch loop's fast paths, and the note before the run tells the
// reading taken and the other one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TListingCase {
    const char* program;
    const char* screen;  // what the run shows, "Ok" included
    const char* note;    // a part of the note before the run; empty: none of `absent`
};

// Runs each case fused and plain under the setting: the same screen, note and status.
void expect_runs(const std::vector<TListingCase>& cases, const std::string& absent)
{
    for (const TListingCase& c : cases) {
        const THeadlessOutcome fused = run_headless_list(c.program, true, true);
        const THeadlessOutcome plain = run_headless_list(c.program, true, false);
        EXPECT_EQ(fused.out, std::string(c.screen) + "\n") << c.program << fused.err;
        if (*c.note == '\0')
            EXPECT_EQ(fused.err.find(absent), std::string::npos) << c.program << fused.err;
        else
            EXPECT_NE(fused.err.find(c.note), std::string::npos) << c.program << fused.err;
        EXPECT_EQ(plain.out, fused.out) << c.program;
        EXPECT_EQ(plain.err, fused.err) << c.program;
        EXPECT_EQ(plain.status, fused.status) << c.program;
    }
}

// clang-format off
const std::vector<TListingCase> TWO_WAY_CASES = {
    // An &H number takes the letters A to F of a keyword after it, as the family reads it.
    {"10 X=2:PRINT&HFFANDX\n", " 4090  0\nOk", "&HFFAND (line 10) is read as &HFFA ND, not &HFF AND"},
    // A name that begins with an operator word, read whole where the keyword and a
    // listed name would read too.
    {"10 NOTE=9:E=4\n20 A=7-NOTE:PRINTA\n", "-2\nOk", "NOTE (line 20) is read as NOTE, not NOT E"},
    {"10 NOTE=0:E=4\n20 IFNOTETHENPRINT\"YES\"ELSEPRINT\"NO\"\n", "NO\nOk",
     "NOTE (line 20) is read as NOTE, not NOT E"},
    {"10 X=7:MODE=9:E=4\n20 PRINTXMODE\n", " 7  9\nOk", "MODE (line 20) is read as MODE, not MOD E"},
    {"10 XOR1=3\n20 PRINT5-XOR1\n", " 2\nOk", "XOR1 (line 20) is read as XOR1, not XOR 1"},
    {"10 ANDY=5:Y=1\n20 PRINTANDY\n", " 5\nOk", "ANDY (line 20) is read as ANDY, not AND Y"},
    // A name that a shorter name and a keyword join into.
    {"10 B=6:BAND=1\n20 PRINTBAND\n", " 1\nOk", "BAND (line 20) is read as BAND, not B AND"},
    // The keyword the statement needs, where a listed name is longer.
    {"10 TOTAL=5:TAL=2\n20 FORI=1TOTAL:PRINTI;:NEXT\n", " 1  2\nOk",
     "TOTAL (line 20) is read as TO TAL, not TOTAL"},
    // A name the listing keeps, cut where the statement needs a keyword.
    {"10 FACTOR=1:FACTORTO3=2\n20 FORI=FACTORTO3:PRINTI;:NEXT\n", " 1  2  3\nOk",
     "FACTORTO3 (line 20) is read as FACTOR TO 3, not FACTORTO3"},
    // Each word once, with the line of its first use.
    {"10 NOTE=9:E=4\n20 A=7-NOTE\n30 B=1-NOTE:PRINTA;B\n", "-2 -8\nOk",
     "Words read two ways: NOTE (line 20) is read as NOTE, not NOT E\n"},
    // Written with blanks, a word keeps its name: a spaced line reads one way.
    {"10 NOTE=9:E=4\n20 A = 7 - NOTE:PRINT A\n", "-2\nOk", ""},
    // E given no value: NOT E is the only reading by the listing's names.
    {"10 E=4\n20 A=7-NOTE:PRINTA\n", " 12\nOk", ""},
};
// clang-format on

TEST(OldListingsTwoWayWords, TheNoteTellsTheReadingTakenAndTheOther)
{
    expect_runs(TWO_WAY_CASES, "read two ways");
}

// clang-format off
const std::vector<TListingCase> STORED_NAME_CASES = {
    {"10 PRINT \"BEFORE\"\n20 COLORS=4:PRINT \"DONE\"\n30 PRINT \"AFTER\"\n", "BEFORE\nDONE\nAFTER\nOk",
     "COLORS (line 20) begins with a keyword and is read as a name"},
    {"10 BEEPS=1:PRINT \"DONE\"\n", "DONE\nOk", "BEEPS (line 10) begins with a keyword and is read as a name"},
    {"10 SCREENS=1:PRINT \"DONE\"\n", "DONE\nOk", "SCREENS (line 10) begins with a keyword and is read as a name"},
    {"10 LOCATEX=1:PRINT \"DONE\"\n", "DONE\nOk", "LOCATEX (line 10) begins with a keyword and is read as a name"},
    {"10 CLSX=1:PRINT \"DONE\"\n", "DONE\nOk", "CLSX (line 10) begins with a keyword and is read as a name"},
    {"10 PRINTER=1\n20 PRINT PRINTER\n", " 1\nOk", "PRINTER (line 10) begins with a keyword and is read as a name"},
    {"10 ERRORS=4:PRINT \"DONE\"\n", "DONE\nOk", "ERRORS (line 10) begins with a keyword and is read as a name"},
    {"10 WIDTHS=40:PRINT WIDTHS\n", " 40\nOk", "WIDTHS (line 10) begins with a keyword and is read as a name"},
    // The statements written with a name and "=" after their keyword stay statements.
    {"10 FORM=1TO3:PRINTM;:NEXT\n", " 1  2  3\nOk", ""},
    {"10 LETQ=2:PRINTQ\n", " 2\nOk", ""},
    {"10 A=1:IFA=1THENPRINT\"YES\"\n", "YES\nOk", ""},
    {"10 A=0:WHILEA=0:A=1:PRINT\"ONCE\":WEND\n", "ONCE\nOk", ""},
};
// clang-format on

TEST(OldListingsTwoWayWords, ANameOnlyStoredIsANameAndTheNoteSaysSo)
{
    expect_runs(STORED_NAME_CASES, "read as a name");
}

// A statement that does not compile inside an IF's THEN part leaves the IF its ELSE: a
// faulty IF owns the first ELSE after it that no IF nested in it owns, as the family
// pairs them. The ELSE still runs when the condition fails, and the faulty statement
// raises its error when reached.
TEST(OldListingsTwoWayWords, AFaultyStatementLeavesTheElseOfTheIfAroundIt)
{
    // clang-format off
    const std::vector<TListingCase> cases = {
        // MODX is a name here, so V(2)MODX does not compile.
        {"10 MODX=25:X=4:DIM V(5)\n20 IF1=0THENIFV(2)MODX<=3THENPRINT\"A\"ELSEPRINT\"B\"ELSEPRINT\"Z\"\n"
         "30 PRINT\"END\"\n", "Z\nEND\nOk", "Line 20 (Syntax error at MODX)"},
        {"10 MODX=25:X=4:DIM V(5)\n20 IF1=1THENIFV(2)MODX<=3THENPRINT\"A\"ELSEPRINT\"B\"ELSEPRINT\"Z\"\n"
         "30 PRINT\"END\"\n", "Syntax error in 20\nOk", "Line 20 (Syntax error at MODX)"},
        // An IF nested in the faulty one owns an ELSE of its own.
        {"10 IF 1=0 THEN IF A B THEN IF C THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3 ELSE PRINT \"Z\"\n",
         "Z\nOk", "Line 10 (Syntax error at B)"},
        {"10 IF 1=0 THEN IF A B THEN PRINT 1 ELSE PRINT 2:PRINT 3 ELSE PRINT \"Z\":PRINT \"W\"\n",
         "Z\nW\nOk", "Line 10 (Syntax error at B)"},
        // A faulty statement in a crunched branch ends at an ELSE joined to a name
        // before it (IMPS ELSE R).
        {"10 T=9:IMPS=1:R=84\n20 IF1=0THENPRINT1,TANDIMPSELSER=36\n30 PRINTR\n", " 36\nOk",
         "Line 20 (Syntax error"},
        // The only ELSE is the faulty IF's: the outer IF has none.
        {"10 IF 1=0 THEN IF A B THEN PRINT 1 ELSE PRINT 2\n20 PRINT \"END\"\n", "END\nOk",
         "Line 10 (Syntax error at B)"},
    };
    // clang-format on
    expect_runs(cases, "");
}

// An error names the word the reading failed at, never one it read right: the keyword
// of a statement's first word that the reading went on past, or a name read whole.
TEST(OldListingsTwoWayWords, AnErrorNamesTheWordTheReadingFailedAt)
{
    // clang-format off
    const struct { const char* program; const char* named; const char* notNamed; } cases[] = {
        {"10 TOTAL=5:X=1\n20 IFTOTAL<>XOR(5)THENPRINT\"Y\"\n", " at XOR)", "IFTOTAL"},
        {"10 TOTAL=5\n20 PRINTTOTAL;XOR(5)\n", " at XOR)", "PRINTTOTAL"},
        {"10 TOTAL=1:PRINT TOTAL+:END\n", " at TOTAL+)", "TOTAL, which"},
        {"10 NOTE=1\n20 IF 0 THEN NOTE=\"X\"\n30 PRINT NOTE\n", "Line 20 (Type mismatch)", "NOTE, which"},
        // A keyword-led word that a blank follows is written as one.
        {"10 DIMM A(3)\n", " at DIMM, which begins with the keyword DIM)", "at A)"},
        {"10 C=1:PRINTC+\n", " at C+)", "PRINTC"},
        // A parenthesis short: the word the reading ended at, a number too.
        {"10 A$=\"AB\":PRINTLEFT$(A$,1\n", "(Syntax error: \")\" expected at 1)", "PRINTLEFT$"},
        {"10 A$=\"AB\":PRINTLEFT$(A$,12.5\n", "(Syntax error: \")\" expected at 12.5)", "PRINTLEFT$"},
        {"10 A$=\"AB\":PRINTLEFT$(A$\n", "(Missing operand at A$)", "PRINTLEFT$"},
        {"10 A$=\"ABCDE\":PRINTMID$(A$,2,3,4)\n", " at 4)", "PRINTMID$"},
        {"10 PRINT \"a\":FORI=1TO\n", " at TO)", "FORI"},
        // A word blamed where the reading failed inside it stays named.
        {"10 FORI=TOPTO3\n20 NEXT\n", " at TOPTO3, which begins with the keyword TO)", "FORI"},
        {"10 PRNT \"HI\"\n", " at PRNT)", "PRNT \""},
        // A bare syntax error names the word the reading failed at.
        {"10 OPEN \"T\" FOR RANDOM AS #1\n", " at RANDOM)", "(Syntax error)"},
        // A loop left open names the statement of its body that does not compile.
        {"10 FORI=1TO3\n20 PRINTI\n30 NXET\n", "FOR without NEXT at NXET", "FORI"},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome outcome = run_headless_list(c.program, true, fusion);
            EXPECT_NE(outcome.err.find(c.named), std::string::npos) << c.program << outcome.err;
            EXPECT_EQ(outcome.err.find(c.notNamed), std::string::npos) << c.program << outcome.err;
        }
    }
}

// DEF FN's arguments are parted by commas only, in both settings.
TEST(OldListingsTwoWayWords, DefFnArgumentsArePartedByCommasOnly)
{
    // clang-format off
    const struct { const char* program; const char* screen; } cases[] = {
        {"10 DEF FNAB(X,Y)=X+Y:PRINT FNAB(1,2)\n", " 3\nOk"},
        {"10 DEF FNAB(X,Y)=X+Y:PRINT FNAB((1) 2)\n", "Syntax error in 10\nOk"},
        {"10 DEF FNAB(X,Y)=X+Y:PRINT FNAB(1 2)\n", "Syntax error in 10\nOk"},
        {"10 DEF FNAB(X,Y)=X+Y:PRINT FNAB(1;2)\n", "Syntax error in 10\nOk"},
        {"10 DEF FNA=7:PRINT FNA\n", " 7\nOk"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const bool fails = std::string(c.screen).find("error") != std::string::npos;
        for (const bool fusion : {false, true}) {
            const THeadlessOutcome under = run_headless_list(c.program, true, fusion);
            EXPECT_EQ(under.out, std::string(c.screen) + "\n") << c.program << " fusion " << fusion << under.err;
            // Without the setting a line that does not compile stops the compile.
            const THeadlessOutcome plain = run_headless_list(c.program, false, fusion);
            EXPECT_EQ(plain.status, fails ? 2 : 0) << c.program << " fusion " << fusion << plain.err;
            if (!fails) {
                EXPECT_EQ(plain.out, under.out) << c.program;
            }
        }
    }
}

}  // namespace
