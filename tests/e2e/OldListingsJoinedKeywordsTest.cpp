// Keywords joined to what follows, as published listings crunch them. Under the
// old-listings setting a name that begins with a keyword is that keyword and the
// listing runs as written; without it the statement is one name, and the line is
// named with the setting: by the compile error, or, where the line compiles as
// something else (DEFFNX(X)=... stores into an array), by the note before the run.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

struct TJoinedCase {
    const char* program;
    const char* keys;    // typed once the run has started
    const char* screen;  // under the setting
    // Without the setting: the joined name that begins the faulty statement and its
    // line; whether that line compiles (then the note names it). No name: the program
    // has no such statement.
    const char* offName;
    const char* offLine;
    bool offCompiles;
};

// clang-format off
const TJoinedCase CASES[] = {
    {"10 FORI=1TO3:PRINTI;:NEXTI:PRINT\n", "", " 1  2  3\nOk", "FORI", "10", false},
    {"10 FORI=1TO10STEP2:FORJ=1TO2:S=S+J:NEXTJ,I:PRINTI;S\n", "", " 11  15\nOk", "FORI", "10", false},
    {"10 A=1:B=2:PRINTA;B\n", "", " 1  2\nOk", "PRINTA", "10", false},
    {"10 DEFINTA-Z:A=2.6:PRINTA\n", "", " 3\nOk", "DEFINTA", "10", false},
    {"10 PRINT \"go\"\n20 GOTO40\n30 PRINT \"no\"\n40 PRINT \"40\"\n", "", "go\n40\nOk", "GOTO40", "20", false},
    {"10 GOSUB100:PRINT \"back\":END\n100 PRINT \"sub\":RETURN\n", "", "sub\nback\nOk", "GOSUB100", "10", false},
    {"10 BEEP1:BEEP0:PRINT \"beeped\"\n", "", "beeped\nOk", "BEEP1", "10", false},
    {"10 KEY10,\"X\":PRINT \"key\"\n", "", "key\nOk", "KEY10", "10", false},
    {"10 LINEINPUTA$:PRINT \"[\";A$;\"]\"\n", "ab c\\r", "? ab c\n[ab c]\nOk", "LINEINPUTA$", "10", false},
    {"10 DEFFNX(X)=X*2\n20 PRINT FNX(3)\n", "", " 6\nOk", "DEFFNX", "10", true},
    {"10 A=1:IFA=1THEN40\n20 PRINT \"no\"\n40 PRINT \"yes\"\n", "", "yes\nOk", "IFA", "10", false},
    {"10 A=2:IFA=1THENPRINT\"one\"ELSEPRINT\"not one\"\n", "", "not one\nOk", "IFA", "10", false},
    // A keyword within a name that begins with none stays in it.
    {"10 ATOTAL=5:PRINT ATOTAL\n", "", " 5\nOk", nullptr, nullptr, false},
    // A label's name is kept whole.
    {"10 GOTO *FORMAT\n20 PRINT \"no\"\n30 *FORMAT:PRINT \"label\"\n", "", "label\nOk", nullptr, nullptr, false},
    // The file statements: OUTPUT is no OUT, #1 after PRINT a file number.
    {"10 OPEN\"1:F\"FOROUTPUTAS#1:PRINT#1,\"x\":CLOSE#1\n20 OPEN\"1:F\"FORINPUTAS#1:LINEINPUT#1,A$:PRINT A$\n", "",
     "x\nOk", nullptr, nullptr, false},
};
// clang-format on

THeadlessOutcome run_case(const TJoinedCase& c, bool oldListings)
{
    TTempFolder folder("kivo-joined");
    const std::string list = (folder.Path() / "J.BAS").string();
    std::ofstream(list, std::ios::binary) << c.program;
    std::vector<std::string> args = {"--drive", "1=" + folder.Path().string()};
    if (*c.keys != '\0') args.insert(args.end(), {"--keys", c.keys});
    if (oldListings) args.push_back("--old-listings");
    args.push_back(list);
    return run_headless_process(args);
}

TEST(OldListingsJoinedKeywords, RunAsWrittenUnderTheSetting)
{
    for (const TJoinedCase& c : CASES) {
        const THeadlessOutcome outcome = run_case(c, true);
        EXPECT_EQ(outcome.status, 0) << c.program << outcome.err;
        EXPECT_EQ(outcome.out, std::string(c.screen) + "\n") << c.program << outcome.err;
    }
}

TEST(OldListingsJoinedKeywords, WithoutTheSettingTheLineIsNamed)
{
    for (const TJoinedCase& c : CASES) {
        if (c.offName == nullptr) continue;
        const THeadlessOutcome outcome = run_case(c, false);
        const std::string name = c.offName;
        if (c.offCompiles) {
            EXPECT_NE(outcome.err.find("kivo-headless: " + name + " (line " + c.offLine +
                                       ") begins with a keyword; the old-listings setting reads a keyword joined to "
                                       "what follows\n"),
                      std::string::npos)
                << c.program << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 2) << c.program << outcome.err;
            EXPECT_NE(outcome.err.find("Syntax error: the keyword joined to what follows in " + name +
                                       " needs the old-listings setting"),
                      std::string::npos)
                << c.program << outcome.err;
            EXPECT_NE(outcome.err.find("Line: " + std::string(c.offLine) + "\n"), std::string::npos) << outcome.err;
        }
    }
}

// Names a listing keeps its values in that begin with a keyword. Where the keyword
// and what follows do not compile as a statement, or make one that does nothing here,
// the name is a name, in every statement of the listing (PRINT NOTE before NOTE=1
// too); with or without the setting the listing shows the same. Under the setting the
// note before the run names the name with its line; without it, nothing is named.
TEST(OldListingsJoinedKeywords, NamesTheListingUsesStayNames)
{
    // clang-format off
    const struct { const char* program; const char* screen; } names[] = {
        {"10 COMD$=\"PLAY\":IF COMD$=\"PLAY\" THEN PRINT \"cmd \";COMD$\n", "cmd PLAY"},
        {"10 CMD$=\"GO\":PRINT CMD$\n", "GO"},
        {"10 TOTAL=5:PRINT TOTAL\n", " 5"},
        {"10 FORM=1:PRINT FORM\n", " 1"},
        {"10 ORDER=2:PRINT ORDER*2\n", " 4"},
        {"10 ENDX=2:PRINT ENDX:PRINT \"after\"\n", " 2\nafter"},
        {"10 PRINT NOTE:NOTE=3:PRINT NOTE\n", " 0\n 3"},
        {"10 COLORS=4:PRINT COLORS\n", " 4"},
        {"10 CLEARED=1:PRINT CLEARED\n", " 1"},
    };
    // clang-format on
    for (const auto& name : names) {
        for (const bool oldListings : {true, false}) {
            const THeadlessOutcome outcome = run_case({name.program, "", "", nullptr, nullptr, false}, oldListings);
            EXPECT_EQ(outcome.status, 0) << name.program << outcome.err;
            EXPECT_EQ(outcome.out, std::string(name.screen) + "\nOk\n") << name.program << oldListings;
            if (oldListings)
                EXPECT_NE(outcome.err.find(" (line 10) begins with a keyword and is read as a name\n"),
                          std::string::npos)
                    << name.program << outcome.err;
            else
                EXPECT_EQ(outcome.err.find("begin"), std::string::npos) << name.program << outcome.err;
        }
    }
}

// A statement that compiles neither with the name split nor whole raises its error when
// the run reaches it, and the note names the name and the keyword found in it.
TEST(OldListingsJoinedKeywords, AStatementNoReadingCompilesNamesTheNameAndKeyword)
{
    // clang-format off
    const struct { const char* program; const char* screen; const char* named; } faults[] = {
        {"10 PRINT \"a\":TOTAL=\n", "a\nSyntax error in 10", "TOTAL, which begins with the keyword TO"},
        {"10 PRINT \"a\":FORI=1TO\n", "a\nMissing operand in 10", "TO"},
    };
    // clang-format on
    for (const auto& fault : faults) {
        const THeadlessOutcome outcome = run_case({fault.program, "", "", nullptr, nullptr, false}, true);
        EXPECT_EQ(outcome.out, std::string(fault.screen) + "\nOk\n") << fault.program << outcome.err;
        EXPECT_NE(outcome.err.find(std::string(" at ") + fault.named + ")"), std::string::npos)
            << fault.program << outcome.err;
    }
}

// Without the setting a joined statement keyword that compiles as a name is named once,
// with the line of its first use, where the setting reads it as the keyword: LETQ=1 is
// LET Q=1 there. Names the setting reads whole (COMD$, PRINTER, stored into as a
// statement's first word, and ENDS, whose END would run on into S=3) and those no
// statement begins with (TOTAL) are not named.
TEST(OldListingsJoinedKeywords, TheNoteNamesEachJoinedStatementOnce)
{
    const TJoinedCase c = {"10 LETQ=1:PRINTER=1:TOTAL=2:COMD$=\"X\"\n20 LETQ=3:PRINTER=2:ENDS=3\n30 PRINT "
                           "TOTAL;ENDS;Q;PRINTER\n",
                           "",
                           "",
                           nullptr,
                           nullptr,
                           true};
    const THeadlessOutcome outcome = run_case(c, false);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, " 2  3  0  2\nOk\n");
    EXPECT_EQ(outcome.err, "kivo-headless: LETQ (line 10) begins with a keyword; the old-listings "
                           "setting reads a keyword joined to what follows\n");
    const THeadlessOutcome under = run_case(c, true);
    EXPECT_EQ(under.out, " 2  3  3  2\nOk\n") << under.err;
}

}  // namespace
