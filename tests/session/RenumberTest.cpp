// Renumbering a list text and finding a line by its number.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "session/Renumber.h"

namespace {

struct TRenumberCase {
    const char* name;
    int32_t newLine, oldLine, step;
    std::string in, out;
};

void expect_renumbered(const TRenumberCase& c)
{
    std::string text = c.in;
    const TRenumbered result = Renumber(text, c.newLine, c.oldLine, c.step, false);
    EXPECT_TRUE(result.Done) << c.name << ": " << result.Refusal;
    EXPECT_EQ(text, c.out) << c.name;
}

TEST(Renumber, HeadsOfLines)
{
    const TRenumberCase cases[] = {
        {"from the lowest old number on", 100, 20, 10, "10 A\n20 B\n30 C", "10 A\n100 B\n110 C"},
        {"empty lines stay uncounted", 10, 1, 10, "A\n\n50 B", "10 A\n\n20 B"},
        {"a line 0 stays", 10, 1, 10, "0 A\n5 B\n", "0 A\n10 B\n"},
        {"a blank is added only where none is", 100, 1, 10, "10PRINT\n20 PRINT\n30", "100 PRINT\n110 PRINT\n120 "},
        {"a line beginning with blanks gets a number before them", 10, 1, 10, "  X", "10  X"},
        // The compiler reads the digits after blanks as the line's number: they are
        // replaced, never left behind a new number as statement text.
        {"a number after blanks is the line's number", 100, 1, 10, "  10 A\n\t20 GOTO 10", "  100 A\n\t110 GOTO 100"},
        {"a number after blanks below the lowest old one stays", 100, 20, 10, " 10 A\n20 B", " 10 A\n100 B"},
        {"a Control-Z ends the renumbering", 100, 1, 10,
         "10 A\n20 B\x1a"
         "30 C\n",
         "100 A\n110 B\x1a"
         "30 C\n"},
        {"the last line feed stays", 1, 1, 1, "5 A\n\n", "1 A\n\n"},
        {"empty", 10, 1, 10, "", ""},
        {"a number past the 32-bit range", 100, 1, 10, "10 A\n99999999999 B", "100 A\n110 B"},
    };
    for (const TRenumberCase& c : cases) expect_renumbered(c);
}

TEST(Renumber, OnlyIfUnnumberedLeavesANumberedTextAlone)
{
    std::string numbered = "10 PRINT\nPRINT";
    EXPECT_FALSE(Renumber(numbered, 1, 1, 1, true).Done);
    EXPECT_EQ(numbered, "10 PRINT\nPRINT");

    std::string unnumbered = "PRINT 1\n100 END";
    EXPECT_TRUE(Renumber(unnumbered, 1, 1, 1, true).Done);
    EXPECT_EQ(unnumbered, "1 PRINT 1\n2 END");

    std::string empty;
    EXPECT_TRUE(Renumber(empty, 1, 1, 1, true).Done);
    EXPECT_EQ(empty, "");
}

TEST(Renumber, JumpsFollowTheirLines)
{
    const TRenumberCase cases[] = {
        {"THEN, ELSE, GOSUB, GOTO", 1000, 1, 10, "10 IF A THEN 30 ELSE 20\n20 GOSUB 40:GOTO 10\n30 END\n40 RETURN",
         "1000 IF A THEN 1020 ELSE 1010\n1010 GOSUB 1030:GOTO 1000\n1020 END\n1030 RETURN"},
        {"ON GOTO and ON GOSUB lists", 100, 1, 10, "10 ON X GOTO 10,20\n20 ON X GOSUB ,10 , 20",
         "100 ON X GOTO 100,110\n110 ON X GOSUB ,100 , 110"},
        {"GO TO, IF GOTO, ON ERROR GOTO", 100, 1, 10,
         "10 GO TO 20\n20 IF A GOTO 10 ELSE 20\n30 ON ERROR GOTO 0:ON ERROR GOTO 20",
         "100 GO TO 110\n110 IF A GOTO 100 ELSE 110\n120 ON ERROR GOTO 0:ON ERROR GOTO 110"},
        {"RESTORE, RETURN, RESUME, RUN", 100, 1, 10, "10 RESTORE 20:RETURN 20\n20 RESUME 10:RESUME NEXT:RUN 10",
         "100 RESTORE 110:RETURN 110\n110 RESUME 100:RESUME NEXT:RUN 100"},
        {"event traps", 100, 1, 10, "10 ON KEY GOSUB 20,,10\n20 ON TIME$=\"10:00:00\" GOSUB 10:ON PLAY(1,2) GOSUB 20",
         "100 ON KEY GOSUB 110,,100\n110 ON TIME$=\"10:00:00\" GOSUB 100:ON PLAY(1,2) GOSUB 110"},
        {"jumps from lines that keep their numbers", 100, 20, 10, "10 GOTO 20\n20 GOTO 10", "10 GOTO 100\n100 GOTO 10"},
        {"a jump after a comment mark is text", 100, 1, 10, "10 GOTO 10 ' GOTO 10", "100 GOTO 100 ' GOTO 10"},
        {"numbers that are no jumps", 100, 1, 10,
         "10 PRINT \"GOTO 10\";10:X=10\n20 REM GOTO 10\n30 ' GOTO 10\n40 DATA 10,GOTO 10:GOTO 10",
         "100 PRINT \"GOTO 10\";10:X=10\n110 REM GOTO 10\n120 ' GOTO 10\n130 DATA 10,GOTO 10:GOTO 100"},
        {"CHAIN's line is in another list", 100, 1, 10, "10 CHAIN \"F\",10:GOTO 10", "100 CHAIN \"F\",10:GOTO 100"},
        {"RUN of a file", 100, 1, 10, "10 RUN \"F\":RUN F$", "100 RUN \"F\":RUN F$"},
        {"labels, names, hex and file numbers", 100, 1, 10, "10 GOTO *L:PRINT GOTO10;&H10;#10",
         "100 GOTO *L:PRINT GOTO10;&H10;#10"},
        {"a jump to a line the list lacks", 100, 1, 10, "10 GOTO 99", "100 GOTO 99"},
        {"a line number given twice reaches its last line", 100, 1, 10, "10 GOTO 20\n20 A\n20 B",
         "100 GOTO 120\n110 A\n120 B"},
    };
    for (const TRenumberCase& c : cases) expect_renumbered(c);
}

// Every jump statement written with blanks and written as old listings join it, under
// the old-listings setting, which reads both forms as jumps. The list's lines 10 to 70
// become 100 to 160.
TEST(Renumber, JumpsWithAndWithoutBlanksFollowTheirLines)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"GOTO", "GOTO 20:GOTO20:goto20", "GOTO 110:GOTO110:goto110"},
        {"GO TO", "GO TO 20:GO TO20", "GO TO 110:GO TO110"},
        {"GOSUB", "GOSUB 30:GOSUB30", "GOSUB 120:GOSUB120"},
        {"THEN and ELSE", "IF A=1 THEN 40 ELSE 50", "IF A=1 THEN 130 ELSE 140"},
        {"THEN and ELSE joined", "IFA=1THEN40ELSE50", "IFA=1THEN130ELSE140"},
        {"THEN and ELSE joined to names", "IFA=BTHEN40ELSE50", "IFA=BTHEN130ELSE140"},
        {"THEN joined to a name and a statement", "IFATHENRESTORE60", "IFATHENRESTORE150"},
        // A crunched IF finds ELSE inside the name of its branch, as the run reads it.
        {"ELSE joined to a name in the branch", "IFA THENB=CELSE50", "IFA THENB=CELSE140"},
        {"statements of the branches", "IF A THEN GOTO 10 ELSE GOSUB 20", "IF A THEN GOTO 100 ELSE GOSUB 110"},
        {"statements of the branches joined", "IFATHENGOTO10ELSEGOSUB20", "IFATHENGOTO100ELSEGOSUB110"},
        {"a branch's statements after a colon", "IFA THENPRINT:GOTO20", "IFA THENPRINT:GOTO110"},
        {"IF GOTO", "IF A GOTO 10 ELSE 20", "IF A GOTO 100 ELSE 110"},
        {"IF GOTO joined", "IFA=1GOTO10ELSE20:IFX<>YGOTO30", "IFA=1GOTO100ELSE110:IFX<>YGOTO120"},
        {"ON GOTO", "ON A GOTO 10,20", "ON A GOTO 100,110"},
        {"ON GOTO joined", "ONAGOTO10,20", "ONAGOTO100,110"},
        {"ON GOSUB joined, an empty slot", "ONA+1GOSUB10,,20:ONAGOSUB30", "ONA+1GOSUB100,,110:ONAGOSUB120"},
        {"ON ERROR GOTO", "ON ERROR GOTO 60:ONERRORGOTO60:ONERRORGOTO0",
         "ON ERROR GOTO 150:ONERRORGOTO150:ONERRORGOTO0"},
        {"event traps", "ON KEY GOSUB 10,20:ONKEYGOSUB10,20", "ON KEY GOSUB 100,110:ONKEYGOSUB100,110"},
        {"event traps joined after a value", "ONTIME$=\"10:00:00\"GOSUB30:ONPLAY(1,2)GOSUB40",
         "ONTIME$=\"10:00:00\"GOSUB120:ONPLAY(1,2)GOSUB130"},
        {"RESTORE", "RESTORE 60:RESTORE60", "RESTORE 150:RESTORE150"},
        {"RESUME", "RESUME 60:RESUME60:RESUMENEXT:RESUME0", "RESUME 150:RESUME150:RESUMENEXT:RESUME0"},
        {"RUN", "RUN 60:RUN60", "RUN 150:RUN150"},
        {"RETURN to a line", "RETURN 70:RETURN70", "RETURN 160:RETURN160"},
        {"the issue's line", "RESTORE60:RESUME60:RUN60", "RESTORE150:RESUME150:RUN150"},
        {"a comment after a joined jump", "GOTO20'GOTO20", "GOTO110'GOTO20"},
    };
    for (const Case& c : cases) {
        const std::string rest = "\n20 END\n30 END\n40 END\n50 END\n60 END\n70 END";
        const std::string renumbered = "\n110 END\n120 END\n130 END\n140 END\n150 END\n160 END";
        std::string text = std::string("10 ") + c.in + rest;
        const TRenumbered result = Renumber(text, 100, 10, 10, false, true);
        EXPECT_TRUE(result.Done) << c.name;
        EXPECT_EQ(text, std::string("100 ") + c.out + renumbered) << c.name;
        EXPECT_EQ(result.Note, "") << c.name;
    }
}

// A line number compared with ERL alone follows its line, in either order and with
// every comparison, in both settings (ERL gives 0 without the old-listings setting,
// and the number is still a line's). A number that is part of a larger operand is
// left: which line it stands for is not plain. The list's lines 10 to 30 become 100
// to 120.
TEST(Renumber, ALineNumberComparedWithErlFollowsItsLine)
{
    struct Case {
        const char* in;
        const char* out;
        bool crunched;  // read so under the old-listings setting only
    };
    const Case cases[] = {
        {"IF ERL=20 THEN 30", "IF ERL=110 THEN 120", false},
        {"IF 20=ERL THEN 30", "IF 110=ERL THEN 120", false},
        {"X=ERL<>20:Y=ERL<20:Z=ERL>20", "X=ERL<>110:Y=ERL<110:Z=ERL>110", false},
        {"X=ERL<=20:Y=ERL>=20:Z=20<ERL", "X=ERL<=110:Y=ERL>=110:Z=110<ERL", false},
        {"IF ERL = 20 OR ERL = 30 THEN 10", "IF ERL = 110 OR ERL = 120 THEN 100", false},
        {"IF NOT ERL=20 AND 30<>ERL THEN 10", "IF NOT ERL=110 AND 120<>ERL THEN 100", false},
        {"PRINT (ERL=20);-(ERL=30)", "PRINT (ERL=110);-(ERL=120)", false},
        {"IFERL=20THEN30ELSE10", "IFERL=110THEN120ELSE100", true},
        {"IF ERL=20+X THEN 30", "IF ERL=20+X THEN 120", false},
        {"IF ERL=X*20 OR ERL-20=0 OR 20+ERL=40 THEN 30", "IF ERL=X*20 OR ERL-20=0 OR 20+ERL=40 THEN 120", false},
        {"IF ERL=(20) OR ERL*1=20 THEN 30", "IF ERL=(20) OR ERL*1=20 THEN 120", false},
        // A type sign stays with the number, which the run compares with ERL.
        {"IF ERL=20! OR 30#=ERL OR ERL<>20% THEN 30", "IF ERL=110! OR 120#=ERL OR ERL<>110% THEN 120", false},
        {"IFERL=20!THEN30", "IFERL=110!THEN120", true},
        {"IF ERL=&H14 OR ERR=20 THEN 30", "IF ERL=&H14 OR ERR=20 THEN 120", false},
        {"PRINT ERL;20;ERL+20", "PRINT ERL;20;ERL+20", false},
    };
    for (const Case& c : cases) {
        for (const bool oldListings : {false, true}) {
            if (c.crunched && !oldListings) continue;
            std::string text = std::string("10 ") + c.in + "\n20 END\n30 END";
            const TRenumbered result = Renumber(text, 100, 1, 10, false, oldListings);
            EXPECT_TRUE(result.Done) << c.in;
            EXPECT_EQ(text, std::string("100 ") + c.out + "\n110 END\n120 END")
                << c.in << (oldListings ? " under the setting" : " without the setting");
        }
    }
    // A number compared with ERL that no line has is named as a jump is.
    std::string missing = "10 IF ERL=99 THEN END";
    EXPECT_EQ(Renumber(missing, 100, 1, 10, false, true).Note,
              "Jumps to lines the list lacks, left as they are: ERL 99 (line 100).");
    // Nor is a number written otherwise that the run compares with ERL left silently.
    for (const bool oldListings : {false, true}) {
        std::string otherwise = "10 IF ERL=&H14 OR ERL=20.0 THEN END\n20 END";
        EXPECT_EQ(Renumber(otherwise, 100, 1, 10, false, oldListings).Note,
                  "Jump targets that are no line number, left as they are: ERL &H14 (line 100), ERL 20.0 (line 100).");
    }
}

// Text that only looks like a joined jump stays as it is, byte for byte: without the
// old-listings setting each joined word is a name; a remark and DATA joined to what
// follows are read under it.
TEST(Renumber, NamesAndTextThatHoldAJumpWordStay)
{
    const struct {
        const char* line;
        bool oldListings;
    } lines[] = {
        {"PRINT \"GOTO20\";\"IFA=1THEN20\"", true},
        {"REMGOTO20", true},
        {"REM GOTO20", false},
        {"'GOTO20", false},
        {"PRINT 1'GOTO20", true},
        {"DATAGOTO20,GOSUB20", true},
        {"DATA IT'S,GOTO20", true},
        {"DATA \"A:GOTO20\"", false},
        {"GOTO20=5:RUN1(2)=3:RESTORE20 =1", false},
        {"REMAINING=5:PRINT REMAINING", true},
        {"PRINT RUN1;GOTO20;A+GOSUB20", false},
        {"X=THEN20", false},
        {"CHAIN \"F\",20", true},
    };
    for (const auto& [line, oldListings] : lines) {
        std::string text = std::string("10 ") + line + "\n20 END";
        const TRenumbered result = Renumber(text, 100, 1, 10, false, oldListings);
        EXPECT_TRUE(result.Done) << line;
        EXPECT_EQ(text, std::string("100 ") + line + "\n110 END") << line;
        EXPECT_EQ(result.Note, "") << line << ": no target was left";
    }
    // REM joined to a name is a remark, as the run reads it, and so is what follows.
    std::string remark = "10 REMAINING=5:GOTO20\n20 END";
    Renumber(remark, 100, 1, 10, false, true);
    EXPECT_EQ(remark, "100 REMAINING=5:GOTO20\n110 END");
    // A statement after DATA's items, apostrophes and all, is read again.
    std::string data = "10 DATA IT'S:GOTO20\n20 END";
    Renumber(data, 100, 1, 10, false, true);
    EXPECT_EQ(data, "100 DATA IT'S:GOTO110\n110 END");
}

TEST(Renumber, TargetsThatAreNoLineNumberAreLeftAndNamedWithTheirLines)
{
    struct Case {
        const char* name;
        std::string in, out, note;
    };
    const Case cases[] = {
        {"an expression", "10 GOTO A*10\n20 END", "100 GOTO A*10\n110 END", "GOTO A*10 (line 100)"},
        {"an expression beginning with a number", "10 END\n20 GOSUB 10+A", "100 END\n110 GOSUB 10+A",
         "GOSUB 10+A (line 110)"},
        {"one slot of a list", "10 ON X GOTO 10,A(1,2),20\n20 END", "100 ON X GOTO 100,A(1,2),110\n110 END",
         "GOTO A(1,2) (line 100)"},
        {"several lines", "10 RESTORE N\n20 RUN N", "100 RESTORE N\n110 RUN N",
         "RESTORE N (line 100), RUN N (line 110)"},
        {"a joined keyword and a name", "10 GOTOX:GOSUBY1\n20 END", "100 GOTOX:GOSUBY1\n110 END",
         "GOTO X (line 100), GOSUB Y1 (line 100)"},
        {"a long expression is cut short, between characters", "10 GOTO L$+\"あいうえおかきくけこ\"",
         "100 GOTO L$+\"あいうえおかきくけこ\"", "GOTO L$+\"あいうえおかき... (line 100)"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        const TRenumbered result = Renumber(text, 100, 1, 10, false, true);
        EXPECT_TRUE(result.Done) << c.name;
        EXPECT_EQ(text, c.out) << c.name;
        EXPECT_EQ(result.Note, "Jump targets that are no line number, left as they are: " + c.note + ".") << c.name;
    }
    // A line that does not compile has no jumps read, and the note names it.
    std::string faulty = "10 GOTO20X\n20 GOTO 10";
    EXPECT_EQ(Renumber(faulty, 100, 1, 10, false, true).Note,
              "Lines that do not compile, their jumps left as they are: 100.");
    EXPECT_EQ(faulty, "100 GOTO20X\n110 GOTO 100");
    std::string plain = "10 GOTO 10:GOTO*L";
    EXPECT_EQ(Renumber(plain, 100, 1, 10, false).Note, "") << "no note when every target was read";
}

// Where an error stops the compile early, the jumps from its line on are not read:
// they stay as they are, and the note names the error and those lines.
TEST(Renumber, WhereTheCompileStopsEarlyTheNoteNamesTheLinesNotRead)
{
    struct Case {
        const char* name;
        std::string in, out, note;
    };
    const Case cases[] = {
        {"a line without a number", "10 GOTO 40\n20 PRINT \"A\"\nPRINT \"B\":GOTO 10\n40 GOTO 20\n",
         "100 GOTO 130\n110 PRINT \"A\"\n120 PRINT \"B\":GOTO 10\n130 GOTO 20\n",
         "The compile stopped at line 120 (Line without a valid line number), so the jumps of lines 120 to 130 were "
         "not read and are left as they are."},
        {"NEXT without FOR", "10 GOTO 30\n20 NEXT\n30 GOTO 10\n", "100 GOTO 120\n110 NEXT\n120 GOTO 10\n",
         "The compile stopped at line 110 (NEXT without FOR), so the jumps of lines 110 to 120 were not read and are "
         "left as they are."},
        {"on the last line", "10 GOTO 20\n20 NEXT:GOTO 10", "100 GOTO 110\n110 NEXT:GOTO 10",
         "The compile stopped at line 110 (NEXT without FOR), so the jumps of line 110 were not read and are left "
         "as they are."},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        const TRenumbered result = Renumber(text, 100, 1, 10, false, false);
        EXPECT_TRUE(result.Done) << c.name;
        EXPECT_EQ(text, c.out) << c.name;
        EXPECT_EQ(result.Note, c.note) << c.name;
    }
}

// A jump to a line the list lacks stays as it was and is named; one to a line that
// keeps its number, and the 0 of ON ERROR GOTO 0 and RESUME 0, are no such jumps.
TEST(Renumber, JumpsToLinesTheListLacksAreNamedWithTheirLines)
{
    std::string text = "5 END\n10 GOTO 99:ON ERROR GOTO 0:RESUME 0:GOTO 5\n20 IFA=1THEN40ELSE50:RUN A\n50 END";
    const TRenumbered result = Renumber(text, 100, 10, 10, false, true);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(text, "5 END\n100 GOTO 99:ON ERROR GOTO 0:RESUME 0:GOTO 5\n110 IFA=1THEN40ELSE120:RUN A\n120 END");
    EXPECT_EQ(result.Note, "Jump targets that are no line number, left as they are: RUN A (line 110). "
                           "Jumps to lines the list lacks, left as they are: GOTO 99 (line 100), THEN 40 (line 110).");
}

// A list with thousands of jumps to missing lines names the first ten and counts the
// rest, so the status line stays a line or two.
TEST(Renumber, ANoteNamesTenTargetsAndCountsTheRest)
{
    std::string text;
    for (int line = 1; line <= 5000; ++line) text += std::to_string(line) + " GOTO 99999\n";
    const TRenumbered result = Renumber(text, 10, 1, 10, false);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Note, "Jumps to lines the list lacks, left as they are: GOTO 99999 (line 10), GOTO 99999 (line "
                           "20), GOTO 99999 (line 30), GOTO 99999 (line 40), GOTO 99999 (line 50), GOTO 99999 (line "
                           "60), GOTO 99999 (line 70), GOTO 99999 (line 80), GOTO 99999 (line 90), GOTO 99999 (line "
                           "100), and 4990 more.");
}

TEST(Renumber, RefusesNumbersThatCannotStand)
{
    struct Case {
        const char* name;
        int32_t newLine, oldLine, step;
        std::string in;
        const char* alertWord;
    };
    const Case cases[] = {
        {"out of order", 5, 20, 10, "10 A\n20 B\n30 C", "order"},
        {"a kept line's number", 10, 20, 10, "20 B\n10 A\n30 C", "order"},
        {"past the largest line number", 2147483640, 1, 10, "10 A\n20 B", "2147483647"},
        {"a step that goes nowhere", 10, 1, 0, "10 A\n20 B", "order"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        const TRenumbered result = Renumber(text, c.newLine, c.oldLine, c.step, false);
        EXPECT_FALSE(result.Done) << c.name;
        EXPECT_EQ(text, c.in) << c.name << ": the text stays exactly as it was";
        EXPECT_NE(result.Refusal.find(c.alertWord), std::string::npos) << c.name << ": " << result.Refusal;
    }
}

TEST(OffsetFromLineNum, FindsOnlyTheWholeNumberAtALineHead)
{
    const std::string text = "10 A\n20 B\n100 C\n  30 PRINT\n040 D\n50PRINT";
    struct Case {
        int64_t lineNum;
        int64_t offset;
    };
    const Case cases[] = {
        {1, -1}, {10, 0}, {20, 5}, {100, 10}, {30, -1}, {40, -1}, {50, 33}, {0, -1}, {-5, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(OffsetFromLineNum(text, c.lineNum), c.offset) << c.lineNum;
    EXPECT_EQ(OffsetFromLineNum(std::string("10 A\0\n20 B", 10), 20), -1) << "the text ends at its NUL";
}

}  // namespace
