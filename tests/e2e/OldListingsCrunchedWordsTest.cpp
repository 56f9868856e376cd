// Under the old-listings setting a crunched word is cut as the PC-98's reader cut it,
// with the names the listing gives a value as the tie-breaker: operators written as
// words inside a word are found whatever the statement begins with (C=AANDB), and a
// name stored into anywhere in the listing stays whole where a keyword stands inside
// it (SCORE, NSTEPS, VECTOR). Each crunched listing runs as its spaced twin, with and
// without the dispatch loop's fast paths, and the note before the run names the word
// a keyword was found in.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

THeadlessOutcome run_word_listing(const std::string& program, bool fusion)
{
    TTempFolder folder("kivo-crunched-words");
    const std::string list = (folder.Path() / "W.BAS").string();
    std::ofstream(list, std::ios::binary) << program;
    // Typed for the listings that INPUT; the others never read it.
    std::vector<std::string> args = {"--old-listings", "--keys", "2\\r"};
    if (!fusion) args.push_back("--no-fusion");
    args.push_back(list);
    return run_headless_process(args);
}

struct TCrunchedWordCase {
    const char* crunched;
    const char* spaced;  // the same listing written with blanks
    const char* screen;  // what both show, "Ok" included
    const char* named;   // the word the note names the reading by; empty: none
};

// clang-format off
const TCrunchedWordCase CRUNCHED_WORDS[] = {
    // Operators inside a word, whatever the statement begins with.
    {"10 A=6:B=3:C=AANDB:PRINTC\n", "10 A=6:B=3:C=A AND B:PRINT C\n", " 2\nOk", "AANDB"},
    {"10 K=7:Q=KMOD5:PRINTQ\n", "10 K=7:Q=K MOD 5:PRINT Q\n", " 2\nOk", "KMOD5"},
    {"10 X=6:Y=3:Z=XXORY:PRINTZ\n", "10 X=6:Y=3:Z=X XOR Y:PRINT Z\n", " 5\nOk", "XXORY"},
    {"10 A=6:B=3:C=AIMPB:PRINTC\n", "10 A=6:B=3:C=A IMP B:PRINT C\n", "-5\nOk", "AIMPB"},
    {"10 X=1:SCORE=2:NSTEPS=XEQVSCORE:PRINTNSTEPS\n", "10 X=1:SCORE=2:NSTEPS=X EQV SCORE:PRINT NSTEPS\n", "-4\nOk",
     "XEQVSCORE"},
    {"10 X=5:IF XMOD2=1 THEN PRINT \"ODD\" ELSE PRINT \"EVEN\"\n",
     "10 X=5:IF X MOD 2=1 THEN PRINT \"ODD\" ELSE PRINT \"EVEN\"\n", "ODD\nOk", "XMOD2"},
    // The longest match: XOR over the name X, MODEL over the keyword MOD.
    {"10 P=2:H=1:X=0\n20 PRINTPXORH\n", "10 P=2:H=1:X=0\n20 PRINT P XOR H\n", " 3\nOk", "PXORH"},
    {"10 MODEL=76\n20 W=MODELEQV3\n30 PRINTW\n", "10 MODEL=76\n20 W=MODEL EQV 3\n30 PRINT W\n", "-80\nOk",
     "MODELEQV3"},
    // A crunched IF whose condition holds operators stays an IF.
    {"10 N=0:B=0:Y=1:IFN=BORYTHENPRINT1ELSEPRINT3\n", "10 N=0:B=0:Y=1:IF N=B OR Y THEN PRINT 1 ELSE PRINT 3\n",
     " 1\nOk", "BORYTHENPRINT1ELSEPRINT3"},
    // Names the listing gives a value stay whole, in any line.
    {"10 NSTEPS=5\n20 FORI=1TONSTEPSSTEP2:PRINTI;:NEXT\n", "10 NSTEPS=5\n20 FOR I=1 TO NSTEPS STEP 2:PRINT I;:NEXT\n",
     " 1  3  5\nOk", "NSTEPSSTEP2"},
    {"10 STEPS=2:FORI=1TOSTEPS\n20 PRINTI;:NEXT\n", "10 STEPS=2:FOR I=1 TO STEPS\n20 PRINT I;:NEXT\n", " 1  2\nOk", ""},
    {"10 STEPS=2:FORI=1TOSTEPSSTEP1:PRINTI;:NEXT\n", "10 STEPS=2:FOR I=1 TO STEPS STEP 1:PRINT I;:NEXT\n",
     " 1  2\nOk", "STEPSSTEP1"},
    {"10 VECTOR=3:FORI=1TOVECTOR:PRINTI;:NEXT\n", "10 VECTOR=3:FOR I=1 TO VECTOR:PRINT I;:NEXT\n", " 1  2  3\nOk", ""},
    {"10 SCORE=5\n20 IFSCORE>3THENPRINT\"Y\"ELSEPRINT\"N\"\n", "10 SCORE=5\n20 IF SCORE>3 THEN PRINT \"Y\" ELSE PRINT \"N\"\n",
     "Y\nOk", ""},
    {"10 INPUTSCORE:FORI=1TOSCORE:PRINTI;:NEXT\n", "10 INPUT SCORE:FOR I=1 TO SCORE:PRINT I;:NEXT\n",
     "? 2\n 1  2\nOk", ""},
    {"10 READBAND:PRINTBAND\n20 DATA 4\n", "10 READ BAND:PRINT BAND\n20 DATA 4\n", " 4\nOk", ""},
    {"10 A=5:TOTAL=7:FORI=ATOTOTAL:PRINTI;:NEXT\n", "10 A=5:TOTAL=7:FOR I=A TO TOTAL:PRINT I;:NEXT\n",
     " 5  6  7\nOk", "ATOTOTAL"},
    {"10 NSTEPS=3:K=9:E=1:IFE=0THENPRINT1ELSEPRINTNSTEPSELSEK\n",
     "10 NSTEPS=3:K=9:E=1:IF E=0 THEN PRINT 1 ELSE PRINT NSTEPS ELSE K\n", " 3\nOk", "NSTEPSELSEK"},
    // The rest of a line runs after a crunched FOR whose limit holds a keyword.
    {"10 NSTEPS=5:FORI=1TONSTEPSSTEP2:PRINTI;:NEXT:PRINT \"END\"\n",
     "10 NSTEPS=5:FOR I=1 TO NSTEPS STEP 2:PRINT I;:NEXT:PRINT \"END\"\n", " 1  3  5 END\nOk", "NSTEPSSTEP2"},
};
// clang-format on

TEST(OldListingsCrunchedWords, RunAsTheirSpacedTwinsFusedAndPlain)
{
    for (const TCrunchedWordCase& c : CRUNCHED_WORDS) {
        const std::string screen = std::string(c.screen) + "\n";
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome spaced = run_word_listing(c.spaced, fusion);
            const THeadlessOutcome crunched = run_word_listing(c.crunched, fusion);
            EXPECT_EQ(spaced.out, screen) << c.spaced << spaced.err;
            EXPECT_EQ(crunched.out, screen) << c.crunched << crunched.err;
            EXPECT_EQ(crunched.status, 0) << c.crunched << crunched.err;
            if (*c.named == '\0') continue;
            EXPECT_NE(crunched.err.find("Keywords are read inside " + std::string(c.named) + " (line "),
                      std::string::npos)
                << c.crunched << crunched.err;
        }
    }
}

// Where the longest match makes a statement that does not compile, the run stops at it
// with the error the note names, by the word and the keyword it begins with: a crunched
// IF is never stored into a name made of the whole line.
TEST(OldListingsCrunchedWords, AReadingThatFailsStopsTheRunAtTheWord)
{
    // clang-format off
    const struct { const char* program; const char* screen; const char* named; } faults[] = {
        {"10 N=0:X=0:Y=1:IFN=XORYTHENPRINT1ELSEPRINT3:PRINT \"AFTER\"\n", "Missing operand in 10\nOk",
         "(Missing operand at XORY, which begins with the keyword XOR)"},
        // A word read right is not blamed: PRINT#1 is PRINT and a file number, and a
        // spaced OPEN keeps RANDOM whole, named as the word the reading failed at. A
        // missing sign is named as without the setting.
        {"10 OPEN \"O\",#1,\"X.TXT\"\n20 PRINT#1,\"A\";ABS(\n", "Syntax error in 20\nOk",
         "Line 20 (Syntax error: \")\" expected at ABS()"},
        {"10 OPEN \"T\" FOR RANDOM AS #1\n", "Syntax error in 10\nOk", "Line 10 (Syntax error at RANDOM)"},
        // A keyword-led word with a blank after it is written as one: no DIM M, A(3).
        {"10 DIMM A(3)\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "(Syntax error at DIMM, which begins with the keyword DIM)"},
        // A statement's keyword met inside a value is named where the reading stopped.
        {"10 A=1:IF A=1 PRINT 2\n20 PRINT \"B\"\n", "Syntax error in 10\nOk", "Line 10 (Syntax error at PRINT)"},
        {"10 A=1:IF A=1 THEN PRINT 1 ELS PRINT 2\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "Line 10 (Syntax error at PRINT)"},
        {"10 A=(3+4\n20 PRINT \"B\"\n", "Syntax error in 10\nOk", "Line 10 (Syntax error: \")\" expected at 4)"},
        // A typo right after THEN or ELSE is not a jump to the line its name holds.
        {"10 A=1:IF A=1 THEN PRNT 2\n20 PRINT \"B\"\n", "Syntax error in 10\nOk", "Line 10 (Syntax error at PRNT)"},
        {"10 A=0:IF A=1 THEN 20 ELSE PRNT \"X\"\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "Line 10 (Syntax error at PRNT)"},
        // The word named ends at the IF's THEN the reading never came to.
        {"10 IFCUSTOMERTHENATHENA=1THENPRINT\"Y\"\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "(Syntax error at CUSTOMER, which holds the keyword TO)"},
        // A loop whose head does not compile stops there, whether or not its body would
        // run and whether or not a NEXT or WEND closes it.
        {"10 PRINT \"Z\":FORI=1TOVECTOR\n20 PRINT I\n30 NEXT\n40 PRINT \"B\"\n", "Z\nSyntax error in 10\nOk",
         "(Syntax error at VECTOR, which holds the keyword TO)"},
        {"10 PRINT \"Z\":FORI=1TOVECTOR\n20 PRINT I\n40 PRINT \"B\"\n", "Z\nSyntax error in 10\nOk",
         "(Syntax error at VECTOR, which holds the keyword TO)"},
        // Without a value NSTEPS is N STEP S: the whole word is named, and nothing after
        // the FOR on its line runs.
        {"10 FORI=1TONSTEPSSTEP2:PRINTI;:NEXT:PRINT \"END\"\n", "Syntax error in 10\nOk",
         "(Syntax error at NSTEPSSTEP2, which holds the keyword STEP"},
        // A head whose crunched reading fails is not read again with its names whole.
        {"10 WHILEI<VECTORTO:I=I+1:PRINT I:WEND\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "(Syntax error at VECTORTO, which holds the keyword TO"},
        {"10 FORI=FACTORTO3:PRINT I:NEXT\n20 PRINT \"B\"\n", "Syntax error in 10\nOk",
         "(Syntax error at FACTORTO3, which holds the keyword TO"},
        {"10 FOR I=1 TO 0 TO 4\n20 NEXT\n30 PRINT \"B\"\n", "Syntax error in 10\nOk", "Line 10 (Syntax error at TO)"},
        {"10 WHILE 0 TO 4\n20 WEND\n30 PRINT \"B\"\n", "Syntax error in 10\nOk", "Line 10 (Syntax error at TO)"},
    };
    // clang-format on
    for (const auto& fault : faults) {
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome outcome = run_word_listing(fault.program, fusion);
            EXPECT_EQ(outcome.out, std::string(fault.screen) + "\n") << fault.program << outcome.err;
            EXPECT_EQ(outcome.status, 1) << fault.program;
            EXPECT_NE(outcome.err.find(fault.named), std::string::npos) << fault.program << outcome.err;
        }
    }
}

// The run's alert for a statement that does not compile names its error as the note
// before the run does, not a bare "Syntax error.".
TEST(OldListingsCrunchedWords, TheAlertNamesTheErrorAsTheNoteDoes)
{
    // clang-format off
    const struct { const char* program; const char* error; } faults[] = {
        {"10 A=1:IF A=1 THN PRINT 2\n", "Syntax error at THN"},
        {"10 PRINT \"Z\":FORI=1TOVECTOR\n20 NEXT\n", "Syntax error at VECTOR, which holds the keyword TO"},
        {"10 A=(3+4\n", "Syntax error: \")\" expected at 4"},
    };
    // clang-format on
    for (const auto& fault : faults) {
        for (const bool fusion : {true, false}) {
            const THeadlessOutcome outcome = run_word_listing(fault.program, fusion);
            const std::string error = fault.error;
            EXPECT_NE(outcome.err.find("Line 10 (" + error), std::string::npos) << fault.program << outcome.err;
            EXPECT_NE(outcome.err.find("\nLine: 10\nThe statement does not compile: " + error + "\n"),
                      std::string::npos)
                << fault.program << outcome.err;
        }
    }
}

}  // namespace
