// Under the old-listings setting a statement is read as it is written. A spaced one keeps
// every name whole, also a name that holds TO, THEN, STEP, GOTO, ELSE, AND, OR or MOD,
// and runs as it runs without the setting (and as python3-pcbasic runs it), before and
// after Renumber. A crunched one finds all its keywords and operators inside the names
// joined to them, and runs as the same statement written with blanks; the note before
// the run names each such reading. An error names the word it was found at.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "session/Renumber.h"
#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

THeadlessOutcome run_written_list(const std::string& program, std::vector<std::string> args)
{
    TTempFolder folder("kivo-read-as-written");
    const std::string list = (folder.Path() / "L.BAS").string();
    std::ofstream(list, std::ios::binary) << program;
    args.push_back(list);
    return run_headless_process(args);
}

// The run under the setting, fused; checks that the plain run shows the same.
THeadlessOutcome run_written_old_listing(const std::string& program)
{
    const THeadlessOutcome fused = run_written_list(program, {"--old-listings"});
    const THeadlessOutcome plain = run_written_list(program, {"--old-listings", "--no-fusion"});
    EXPECT_EQ(plain.out, fused.out) << program;
    EXPECT_EQ(plain.err, fused.err) << program;
    EXPECT_EQ(plain.status, fused.status) << program;
    return fused;
}

struct TWrittenSpacedCase {
    const char* program;
    const char* screen;  // as python3-pcbasic shows it, "Ok" included
};

// clang-format off
const TWrittenSpacedCase WRITTEN_SPACED_CASES[] = {
    {"10 FACTOR=2\n20 FOR I=FACTOR TO 4:PRINT I;:NEXT:PRINT\n", " 2  3  4\nOk"},
    {"10 STOCK=3:LIMIT=2\n20 IF STOCK>LIMIT THEN PRINT \"MANY\" ELSE PRINT \"FEW\"\n", "MANY\nOk"},
    {"10 HISTORY=1:VECTOR=2:ATOM=3:ROTOR=5:CUSTOMER=4\n"
     "20 FOR I=ATOM TO ROTOR STEP VECTOR:PRINT I;:NEXT:PRINT HISTORY+CUSTOMER\n", " 3  5  5\nOk"},
    {"10 ATHENA=1\n20 IF ATHENA=1 THEN PRINT \"YES\" ELSE PRINT \"NO\"\n", "YES\nOk"},
    {"10 ATHENS=1\n20 IF ATHENS=1 THEN 40\n30 PRINT \"FELL\":END\n40 PRINT \"40\"\n", "40\nOk"},
    {"10 PATHEND=1\n20 IF PATHEND THEN 40\n30 PRINT \"FELL\":END\n40 PRINT \"40\"\n", "40\nOk"},
    {"10 NSTEPS=3\n20 FOR I=1 TO NSTEPS:PRINT I;:NEXT:PRINT\n", " 1  2  3\nOk"},
    {"10 QTHENX=1\n20 IF QTHENX=1 THEN 100 ELSE 200\n100 PRINT \"100\":END\n200 PRINT \"200\"\n", "100\nOk"},
    {"10 QGOTOX=1\n20 IF QGOTOX THEN 100 ELSE 200\n100 PRINT \"100\":END\n200 PRINT \"200\"\n", "100\nOk"},
    {"10 SCORE=7:BAND=2:BORDER=1\n20 PRINT SCORE;BAND*2;BORDER OR 2\n", " 7  4  3\nOk"},
    {"10 XMODE=7:NMODE=3\n20 PRINT XMODE MOD NMODE\n", " 1\nOk"},
    {"10 WELSEY=5\n20 IF WELSEY=5 THEN PRINT \"W\" ELSE PRINT \"X\"\n", "W\nOk"},
    {"10 BSTEP=2:CSTEP=1\n20 FOR I=CSTEP TO 5 STEP BSTEP:PRINT I;:NEXT:PRINT\n", " 1  3  5\nOk"},
    {"10 HANDY=1:CANDOR=0\n20 IF HANDY AND CANDOR THEN PRINT \"BOTH\" ELSE PRINT \"NOT BOTH\"\n", "NOT BOTH\nOk"},
};
// clang-format on

TEST(OldListingsReadAsWritten, SpacedLinesKeepTheirNamesAsWithoutTheSetting)
{
    for (const TWrittenSpacedCase& c : WRITTEN_SPACED_CASES) {
        const std::string expected = std::string(c.screen) + "\n";
        const THeadlessOutcome without = run_written_list(c.program, {});
        EXPECT_EQ(without.out, expected) << c.program;
        const THeadlessOutcome under = run_written_old_listing(c.program);
        EXPECT_EQ(under.out, expected) << c.program;
        EXPECT_EQ(under.status, 0) << c.program;
        EXPECT_EQ(under.err, "") << c.program << " has a note: a name was read otherwise";

        // Renumbered under the setting, the list runs the same.
        std::string renumbered = c.program;
        ASSERT_TRUE(Renumber(renumbered, 1000, 1, 10, false, true).Done) << c.program;
        EXPECT_NE(renumbered, c.program);
        const THeadlessOutcome after = run_written_old_listing(renumbered);
        EXPECT_EQ(after.out, expected) << renumbered;
        EXPECT_EQ(after.err, "") << renumbered;
    }
}

struct TWrittenCrunchedCase {
    const char* crunched;
    const char* spaced;  // the same program written with blanks
    const char* named;   // the name the note before the run names the crunched reading by
};

// clang-format off
const TWrittenCrunchedCase WRITTEN_CRUNCHED_CASES[] = {
    // ELSE after a name, in the THEN branch and in nested IFs' branches.
    {"10 A=5:IFA=5THENB=AELSEB=0\n20 PRINTB\n",
     "10 A=5:IF A=5 THEN B=A ELSE B=0\n20 PRINT B\n", "AELSEB"},
    {"10 A=4:IFA=5THENB=AELSEB=0\n20 PRINTB\n",
     "10 A=4:IF A=5 THEN B=A ELSE B=0\n20 PRINT B\n", "AELSEB"},
    {"10 A$=\"Z\":IFA$=\"Z\"THENPRINTA$ELSEPRINT\"N\"\n",
     "10 A$=\"Z\":IF A$=\"Z\" THEN PRINT A$ ELSE PRINT \"N\"\n", "A$ELSEPRINT"},
    {"10 A=1:B=3:IFA=1THENIFB=2THENC=AELSEC=BELSEC=0\n20 PRINTC\n",
     "10 A=1:B=3:IF A=1 THEN IF B=2 THEN C=A ELSE C=B ELSE C=0\n20 PRINT C\n", "AELSEC"},
    {"10 A=2:B=3:IFA=1THENC=1ELSEIFB=3THENC=BELSEC=0\n20 PRINTC\n",
     "10 A=2:B=3:IF A=1 THEN C=1 ELSE IF B=3 THEN C=B ELSE C=0\n20 PRINT C\n", "BELSEC"},
    // Operators inside names.
    {"10 FORX=1TO4:IFXMOD2=0THENPRINTX;\n20 NEXT:PRINT\n",
     "10 FOR X=1 TO 4:IF X MOD 2=0 THEN PRINT X;\n20 NEXT:PRINT\n", "XMOD2"},
    {"10 A=1:B=1:C=2:D=3:IFA=BANDC=DTHENPRINT\"Y\"ELSEPRINT\"N\"\n",
     "10 A=1:B=1:C=2:D=3:IF A=B AND C=D THEN PRINT \"Y\" ELSE PRINT \"N\"\n", "BANDC"},
    {"10 X=1:Y=2:Z=1:IFX=YORZTHENPRINT\"Y\"ELSEPRINT\"N\"\n",
     "10 X=1:Y=2:Z=1:IF X=Y OR Z THEN PRINT \"Y\" ELSE PRINT \"N\"\n", "YORZTHENPRINT"},
    {"10 A=6:B=3:PRINTAORB;AXORB;AEQVB;AIMPB;AANDNOTB;A\\B;AMODB\n",
     "10 A=6:B=3:PRINT A OR B;A XOR B;A EQV B;A IMP B;A AND NOT B;A\\B;A MOD B\n", "AORB"},
    // FOR with STEP after a name, and a name the listing keeps whole before it.
    {"10 N=7:FORI=1TONSTEP3:PRINTI;:NEXT:PRINT\n",
     "10 N=7:FOR I=1 TO N STEP 3:PRINT I;:NEXT:PRINT\n", "NSTEP3"},
    {"10 STEPS=6\n20 FORI=1TOSTEPSSTEP2:PRINTI;:NEXT:PRINT\n",
     "10 STEPS=6\n20 FOR I=1 TO STEPS STEP 2:PRINT I;:NEXT:PRINT\n", ""},
    // Keywords no value is followed by stay inside names: LAST$ holds no AS.
    {"10 A=1:M$=\"Q\":IFA=1THENLAST$=M$:PRINTLAST$\n",
     "10 A=1:M$=\"Q\":IF A=1 THEN LAST$=M$:PRINT LAST$\n", ""},
    // A spaced head whose THEN stands nowhere but inside a name.
    {"10 A=1:B=1:IF A=BTHEN40\n20 PRINT \"FELL\":END\n40 PRINT \"40\"\n",
     "10 A=1:B=1:IF A=B THEN 40\n20 PRINT \"FELL\":END\n40 PRINT \"40\"\n", "BTHEN40"},
    // The lines of a crunched loop's body are read as they are written.
    {"10 ATHENA=5\n20 FORI=1TO2\n30 PRINT ATHENA\n40 NEXT\n",
     "10 ATHENA=5\n20 FOR I=1 TO 2\n30 PRINT ATHENA\n40 NEXT\n", ""},
    {"10 ATHENA=5:I=0\n20 WHILEI<2:I=I+1\n30 PRINT ATHENA\n40 WEND\n",
     "10 ATHENA=5:I=0\n20 WHILE I<2:I=I+1\n30 PRINT ATHENA\n40 WEND\n", ""},
};
// clang-format on

TEST(OldListingsReadAsWritten, CrunchedStatementsRunAsWrittenWithBlanks)
{
    for (const TWrittenCrunchedCase& c : WRITTEN_CRUNCHED_CASES) {
        const THeadlessOutcome spaced = run_written_old_listing(c.spaced);
        const THeadlessOutcome crunched = run_written_old_listing(c.crunched);
        EXPECT_EQ(spaced.status, 0) << c.spaced << spaced.err;
        EXPECT_EQ(crunched.out, spaced.out) << c.crunched << crunched.err;
        EXPECT_EQ(crunched.status, spaced.status) << c.crunched;
        if (*c.named == '\0') continue;
        EXPECT_EQ(spaced.err, "") << c.spaced;
        EXPECT_NE(crunched.err.find("Keywords are read inside " + std::string(c.named) + " (line "), std::string::npos)
            << c.crunched << crunched.err;
    }
}

// The note counts the crunched readings and names the first eight.
TEST(OldListingsReadAsWritten, TheNoteCountsCrunchedReadings)
{
    std::string program;
    for (int line = 1; line <= 10; ++line) program += std::to_string(line * 10) + " A=1:B=0:PRINTAORB\n";
    const THeadlessOutcome outcome = run_written_old_listing(program);
    EXPECT_NE(outcome.err.find("AORB (line 10), AORB (line 20)"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("AORB (line 80) and 2 more in 10 crunched statements"), std::string::npos)
        << outcome.err;
    // A crunched statement in a loop's body is counted once, at its own line.
    const THeadlessOutcome body = run_written_old_listing("10 A=6:B=3\n20 FORI=1TO2\n30 PRINTAORB\n40 NEXT\n");
    EXPECT_NE(body.err.find("Keywords are read inside AORB (line 30) in 1 crunched statement"), std::string::npos)
        << body.err;
}

struct TWrittenErrorCase {
    const char* program;
    bool oldListings;
    const char* named;  // what the error or the note says it was found at
};

// clang-format off
const TWrittenErrorCase WRITTEN_ERROR_CASES[] = {
    {"10 FORI=TOPTO3\n20 NEXT\n", true, "(Missing operand at TOPTO3, which begins with the keyword TO)"},
    {"10 A=1:Y=1:IFA=1ANDY=1\n", true, "(Syntax error at ANDY, which begins with the keyword AND)"},
    {"10 A=1:IFA=1THN 10\n", true, "(Syntax error at THN)"},
    {"10 PRNT \"HI\"\n", true, "(Syntax error at PRNT)"},
    {"10 CIRCEL(100,100),50\n", true, "(Syntax error at CIRCEL)"},
    {"10 PRINT \"A\"\n20 ON AGOTO\n", true, "(Syntax error at AGOTO, which holds the keyword GOTO)"},
    {"10 PRNT \"HI\"\n", false, "Syntax error at PRNT\n"},
    {"10 CIRCEL(100,100),50\n", false, "Syntax error at CIRCEL\n"},
    {"10 A=1:IF A=1 THN 10\n", false, "IF without THEN or GOTO at THN\n"},
    {"10 IF ERL=20!THEN 30\n20 END\n30 END\n", false, "Syntax error at 20!THEN\n"},
    // The note names a name read whole where the compile keeps that reading: line 10 is
    // FOR M, which finds no NEXT.
    {"10 FORM=1TO3\n20 A=FORM\n", true,
     "Line 10 (FOR without NEXT) does not compile; it raises its error when the run reaches it. "
     "FORM (line 20) begins with a keyword and is read as a name. Words read two ways: FORM (line 10) is read as "
     "FOR M, not FORM\n"},
    // A keyword found inside a name the listing gives no value after THEN, and a
    // keyword-led name after IF.
    {"10 A=1:IFA=1THENPRINTMOTOR\n", true, "(Syntax error at MOTOR, which holds the keyword TO)"},
    {"10 IFGOTOX=2THEN 10\n", true, "(Missing operand at GOTOX, which begins with the keyword GOTO)"},
    // A NEXT that lists no names fails at its own line, paired or not, as in the family.
    {"10 FORI=1TO3:PRINT I\n20 NEXT \"A\"-1\n", true, "Line 20 (Syntax error) does not compile; it raises"},
    {"10 PRINT 1\n20 NEXT \"A\"-1\n", true, "Line 20 (Syntax error) does not compile; it raises"},
};
// clang-format on

TEST(OldListingsReadAsWritten, ErrorsNameTheWordTheyAreFoundAt)
{
    for (const TWrittenErrorCase& c : WRITTEN_ERROR_CASES) {
        const THeadlessOutcome outcome =
            c.oldListings ? run_written_old_listing(c.program) : run_written_list(c.program, {});
        EXPECT_EQ(outcome.status, c.oldListings ? 1 : 2) << c.program;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << c.program << outcome.err;
    }
}

// Names that begin with a keyword the crunched reading would take, where only the name
// makes a statement a PC-98 listing could mean: no error comes.
TEST(OldListingsReadAsWritten, KeywordLedNamesThatOnlyNamesRead)
{
    // clang-format off
    const struct { const char* program; const char* screen; } cases[] = {
        {"10 NEXTX=1:PRINT NEXTX\n", " 1\nOk\n"},
        {"10 GOTOX=1\n20 IFGOTOXTHEN100ELSE200\n100 PRINT \"100\":END\n200 PRINT \"200\"\n", "100\nOk\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const THeadlessOutcome outcome = run_written_old_listing(c.program);
        EXPECT_EQ(outcome.out, c.screen) << c.program << outcome.err;
        EXPECT_EQ(outcome.status, 0) << c.program;
    }
}

// Under the setting a line's number ends at its first non-digit; without it such a line
// stays a compile error.
TEST(OldListingsReadAsWritten, ALineNumberEndsAtItsFirstNonDigit)
{
    const std::string program = "10 PRINT \"A\"\n20'REMARK\n30PRINT \"B\":GOTO50\n40 PRINT \"C\"\n50REM\n";
    const THeadlessOutcome under = run_written_old_listing(program);
    EXPECT_EQ(under.out, "A\nB\nOk\n") << under.err;
    EXPECT_EQ(under.status, 0);
    const THeadlessOutcome without = run_written_list(program, {});
    EXPECT_EQ(without.status, 2);
    EXPECT_NE(without.err.find("Line without a valid line number"), std::string::npos) << without.err;
}

}  // namespace
