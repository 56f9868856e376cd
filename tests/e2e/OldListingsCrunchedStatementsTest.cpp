// Crunched statements of old listings whose keyword is joined to a name, under the
// old-listings setting, run with the dispatch loop's fast paths and without them. A
// statement that needs a keyword (IF's THEN or GOTO, FOR's TO and STEP, ON's GOTO or
// GOSUB) finds it inside the name it is joined to, and the note names that reading; a listing's names that begin with a
// keyword stay names, and the note before the run names each with its line; where no
// reading is what a PC-98 listing means, the run stops with an error that names the
// name and the keyword.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TCrunchedCase {
    const char* program;
    const char* screen;  // what the run shows, "Ok" included
    const char* note;    // what the driver's error stream holds; empty: no note at all
};

// clang-format off
const TCrunchedCase CRUNCHED_CASES[] = {
    {"10 A=1:B=1:IFA=BTHEN100ELSE200\n20 PRINT \"FELL\":END\n100 PRINT \"100\":END\n200 PRINT \"200\"\n",
     "100\nOk", "Keywords are read inside BTHEN100ELSE200 (line 10)"},
    {"10 A=1:B=2:IFA=BTHEN100ELSE200\n20 PRINT \"FELL\":END\n100 PRINT \"100\":END\n200 PRINT \"200\"\n",
     "200\nOk", "Keywords are read inside BTHEN100ELSE200 (line 10)"},
    {"10 X=2:Y=2:IFX=YTHEN300\n20 PRINT \"FELL\":END\n300 PRINT \"300\"\n", "300\nOk", "Keywords are read inside YTHEN300 (line 10)"},
    {"10 A=1:B=1:IFA=BGOTO100\n20 PRINT \"FELL\":END\n100 PRINT \"100\"\n", "100\nOk", "Keywords are read inside BGOTO100 (line 10)"},
    {"10 X=1:Y=1:IFX=YTHENGOSUB300:PRINT \"BACK\":END\n20 PRINT \"FELL\":END\n300 PRINT \"300\":RETURN\n",
     "300\nBACK\nOk", "Keywords are read inside YTHENGOSUB300 (line 10)"},
    {"10 A=1:B=3:FORJ=ATOB:PRINT J;:NEXT:PRINT\n", " 1  2  3\nOk", "Keywords are read inside ATOB (line 10)"},
    {"10 N=3:FORI=NTO1STEP-1:PRINT I;:NEXT:PRINT\n", " 3  2  1\nOk", "Keywords are read inside NTO1STEP (line 10)"},
    {"10 N=3:FORI=1TON:FORK=ITONSTEP2:PRINT K;:NEXT:NEXT:PRINT\n", " 1  3  2  3\nOk", "Keywords are read inside ITONSTEP2 (line 10)"},
    {"10 A=2:ONAGOTO30,40\n20 PRINT \"FELL\":END\n30 PRINT \"30\":END\n40 PRINT \"40\"\n", "40\nOk", "Keywords are read inside AGOTO30 (line 10)"},
    {"10 A=1:ONAGOSUB30,40:PRINT \"BACK\":END\n30 PRINT \"30\":RETURN\n40 PRINT \"40\":RETURN\n", "30\nBACK\nOk", "Keywords are read inside AGOSUB30 (line 10)"},
    {"10 A=2:B=1:IFA>BTHEN100ELSE200\n100 PRINT \"100\":END\n200 PRINT \"200\"\n", "100\nOk", "Keywords are read inside BTHEN100ELSE200 (line 10)"},
    // A name the listing keeps whole gives the keyword FOR needs where none stands.
    {"10 TOTAL=5:TAL=3:FORI=1TOTAL:PRINT I;:NEXT:PRINT TOTAL\n", " 1  2  3  5\nOk",
     "TOTAL (line 10) begins with a keyword and is read as a name"},
    // ELSE and FN take the names a PC-98 listing could not keep: the error names both.
    {"10 PRINT \"A\"\n20 ELSEX=3:PRINT ELSEX\n", "A\nSyntax error in 20\nOk", "ELSEX, which begins with the keyword ELSE"},
    {"10 ELSE1=4:PRINT ELSE1\n", "Syntax error in 10\nOk", "ELSE1, which begins with the keyword ELSE"},
    {"10 PRINT \"A\"\n20 FNAME$=\"A\":PRINT FNAME$\n", "A\nSyntax error in 20\nOk",
     "FNAME$, which begins with the keyword FN"},
    // The statement's keyword inside a name, where no reading compiles.
    {"10 PRINT \"A\"\n20 ON AGOTO\n", "A\nSyntax error in 20\nOk", "AGOTO, which holds the keyword GOTO"},
    // Where the statement's reading fails and the name's compiles, the name is named.
    {"10 B1=4:IFA=B1:PRINT IFA\n", " 4\nOk", "IFA (line 10) begins with a keyword and is read as a name"},
    // Names that begin with a keyword and stay names, each named once.
    {"10 COMD$=\"P\":CMD$=\"Q\":TOTAL=1:FORM=2:ORDER=3:PRINT COMD$;CMD$;TOTAL;FORM;ORDER\n", "PQ 1  2  3\nOk",
     "COMD$ (line 10), CMD$ (line 10), TOTAL (line 10), FORM (line 10) and ORDER (line 10) begin with a keyword and "
     "are read as names"},
    {"10 ENDX=1:NOTE=2\n20 COLORS=3:CLEARED=4:PRINT ENDX;NOTE;COLORS;CLEARED\n", " 1  2  3  4\nOk",
     "ENDX (line 10), NOTE (line 10), COLORS (line 20) and CLEARED (line 20) begin with a keyword and are read as "
     "names"},
    {"10 IFFY=1:TOX=2:ANDY=3\n20 NEXTX=4:GOTOX=5:THENX=6:PRINT IFFY;TOX;ANDY;NEXTX;GOTOX;THENX\n",
     " 1  2  3  4  5  6\nOk",
     "IFFY (line 10), TOX (line 10), ANDY (line 10), NEXTX (line 20), GOTOX (line 20) and THENX (line 20) begin "
     "with a keyword and are read as names"},
};
// clang-format on

TEST(OldListingsCrunchedStatements, RunAsAPc98ListingMeansThemFusedAndPlain)
{
    for (const TCrunchedCase& c : CRUNCHED_CASES) {
        const THeadlessOutcome fused = run_headless_list(c.program, true, true);
        const THeadlessOutcome plain = run_headless_list(c.program, true, false);
        EXPECT_EQ(fused.out, std::string(c.screen) + "\n") << c.program << fused.err;
        EXPECT_EQ(fused.status, std::string(c.screen).find(" error in ") == std::string::npos ? 0 : 1)
            << c.program << fused.err;
        if (*c.note == '\0')
            EXPECT_EQ(fused.err, "") << c.program;
        else
            EXPECT_NE(fused.err.find(c.note), std::string::npos) << c.program << fused.err;
        EXPECT_EQ(plain.out, fused.out) << c.program;
        EXPECT_EQ(plain.err, fused.err) << c.program;
        EXPECT_EQ(plain.status, fused.status) << c.program;
    }
}

// Without the setting each crunched statement is one name, and the note before the
// run, or the error, names it with the setting, as the line reads otherwise under it.
// So does the error of a word that ends a DATA item here and is the item's under it,
// and of setting the clock, which only the setting does.
TEST(OldListingsCrunchedStatements, WithoutTheSettingTheNoteNamesThem)
{
    // clang-format off
    const struct { const char* program; const char* named; } cases[] = {
        {"10 A=1:B=1:IFA=BTHEN100ELSE200\n", "IFA (line 10) begins with a keyword; the old-listings setting reads"},
        {"10 FORJ=ATOB\n", "FORJ (line 10) begins with a keyword; the old-listings setting reads"},
        {"10 ONAGOTO30,40\n30 END\n40 END\n", "the keyword joined to what follows in ONAGOTO30 needs the old-listings"},
        {"10 DATA X THEN\n", "Syntax error: the word THEN in a DATA item needs the old-listings setting"},
        {"10 DATA A AS B,C\n", "Syntax error: the word AS in a DATA item needs the old-listings setting"},
        {"10 TIME$=\"00:00:00\"\n", "Syntax error: setting the clock with TIME$= needs the old-listings setting"},
        {"10 DATE$=\"26/12/15\"\n", "Syntax error: setting the clock with DATE$= needs the old-listings setting"},
    };
    // clang-format on
    for (const auto& c : cases) {
        TTempFolder folder("kivo-crunched");
        const std::string list = (folder.Path() / "C.BAS").string();
        std::ofstream(list, std::ios::binary) << c.program;
        const THeadlessOutcome outcome = run_headless_process({list});
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << c.program << outcome.err;
    }
}

}  // namespace
