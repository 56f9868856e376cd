// The file and printer statements under the old-listings setting: what each form
// compiles to, the forms refused, and that without the setting they compile as before.

#include "CompilerStmtTestSupport.h"

#include <gtest/gtest.h>

using namespace compiler_stmt_test;

namespace {

// F is the expected load of F$, shared by the file cases.
const std::string F = Load("F$");

TEST(CompilerStmtOldFilesTest, FileForms)
{
    // The mode-letter OPEN pushes the letter, number, name and record length, with an omitted
    // length pushed as A. OPEN with LEN uses vcOpenRecords. FIELD pushes each width and target and
    // then counts the fields. GET and PUT's flag tells whether a record number was pushed. MKI$
    // gives a string and CVI a number, so adding them is refused. CVS plus LOF adds as double.
    const TCase cases[] = {
        {"KILL F$", F + "vcKill\n"},
        {"NAME \"A\" AS \"B\"", "vcBPushString \"A\"\nvcBPushString \"B\"\nvcName\n"},
        {"OPEN \"R\",#1,F$,32", "vcBPushString \"R\"\n" + I(1) + F + I(32) + "vcOpenLetter\n"},
        {"OPEN \"I\",2,F$", "vcBPushString \"I\"\n" + I(2) + F + "vcBPushAbbrev\nvcOpenLetter\n"},
        {"OPEN F$ AS #1 LEN=64", F + I(1) + I(64) + "vcOpenRecords\n"},
        {"OPEN F$ AS 3", F + I(3) + "vcBPushAbbrev\nvcOpenRecords\n"},
        // GW-BASIC's buffer size of a sequential file changes nothing.
        {"OPEN F$ FOR INPUT AS #1 LEN=256", F + I(1) + "vcOpen 10\n"},
        {"FIELD #1, 2 AS A$, 8 AS B$(3)", I(1) + I(2) + Ref("A$") + I(8) + R + I(3) + "vcBPushVar B$\nvcField 2\n"},
        {"LSET A$=\"X\"", Ref("A$") + "vcBPushString \"X\"\nvcLset\n"},
        {"RSET B$(1)=C$", R + I(1) + "vcBPushVar B$\n" + Load("C$") + "vcRset\n"},
        {"GET #1", I(1) + "vcGet false\n"},
        {"GET #1, R", I(1) + Load("R!") + "vcGet true\n"},
        {"PUT 2, 5", I(2) + I(5) + "vcPut true\n"},
        // The graphics form stays GET@.
        {"GET (0,0)-(1,1),A", I(0) + I(0) + I(1) + I(1) + Ref("A!") + "vcGetAt false\n"},
        {"X$=MKI$(1)+CVI(X$)", "error @Compile_Err_Type_Mismatch_Calc@"},
        {"A=CVS(X$)+LOF(1)", Ref("A!") + Load("X$") + "vcCvs\n" + I(1) + "vcLof\nvcBAddDouble\nvcBAssignArray\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(CompiledOld(c.source), c.expected) << c.source;
}

TEST(CompilerStmtOldFilesTest, PrinterForms)
{
    // Each LPRINT item gets its own vcLprint false record, and a trailing comma pushes special 17
    // before another vcLprint false. Bare LPRINT gives flag true. "PRINT #2, USING" pushes the
    // file number before the format. LLIST embeds the listed text, with "\x0A" as the newline, and
    // a range with no lines gives "".
    const TCase cases[] = {
        {"LPRINT A;B$,",
         Load("A!") + "vcLprint false\n" + Load("B$") + "vcLprint false\nvcBPushSpecial 17\n" + "vcLprint false\n"},
        {"LPRINT", "vcLprint true\n"},
        {"LPRINT USING \"##\";5", "vcBPushString \"##\"\n" + I(0) + I(5) + "vcLprintUsingItem\nvcLprintUsing true\n"},
        // PRINT #n, USING: the file number first, then as PRINT USING.
        {"PRINT #2, USING \"##\";5;",
         I(2) + "vcBPushString \"##\"\n" + I(0) + I(5) + "vcPrintShUsingItem\nvcPrintShUsing false\n"},
        {"A=LPOS(0)", Ref("A!") + I(0) + "vcLpos\nvcBAssignArray\n"},
        // LLIST carries the lines it prints: here the program's one line.
        {"LLIST", "vcLlist \"10 LLIST\\x0A\"\n"},
        {"LLIST 20-", "vcLlist \"\"\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(CompiledOld(c.source), c.expected) << c.source;
}

TEST(CompilerStmtOldFilesTest, RefusedForms)
{
    // File names and FIELD targets must be strings, and PUT's record number must be numeric. FIELD
    // needs at least one field. LSET needs "=". OPEN's LEN needs "=". The mode-letter form needs
    // its comma. LPRINT takes no "#", and LLIST takes no variable.
    const TCase cases[] = {
        {"KILL 1", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"NAME A$", "error @Compile_Err_Syntax_Err@"},
        {"NAME A$ AS 2", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"FIELD #1, 2 AS A", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"FIELD #1, 2 AS 3", "error @Compile_Err_Syntax_Err@"},
        {"FIELD #1", "error @Compile_Err_Missing_Operand@"},
        {"LSET A$ B$", "error @Compile_Err_No_Equal@"},
        {"LSET A=1", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"OPEN F$ AS #1 LEN 5", "error @Compile_Err_No_Equal@"},
        {"OPEN \"R\",#1", "error @Compile_Err_No_Comma@"},
        {"LPRINT #1, A", "error @Compile_Err_Syntax_Err@"},
        {"GET #1,", "error @Compile_Err_Missing_Operand@"},
        {"PUT #1, A$", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"LLIST A", "error @Compile_Err_Syntax_Err@"},
    };
    for (const TCase& c : cases) EXPECT_EQ(CompiledOld(c.source), c.expected) << c.source;
}

TEST(CompilerStmtOldFilesTest, WithoutTheSettingTheyCompileAsBefore)
{
    // Without the setting the old statements compile to nothing. CVI yields 0 and MKD$ yields "".
    // Only the two OPEN forms are errors, and each message names what needs the setting.
    const TCase cases[] = {
        {"KILL F$", ""},
        {"FIELD #1, 2 AS A$", ""},
        {"LSET A$=\"X\"", ""},
        {"GET #1, 2", ""},
        {"LPRINT A", ""},
        {"LLIST", ""},
        {"A=CVI(X$)", Ref("A!") + I(0) + "vcBAssignArray\n"},
        {"X$=MKD$(1)", Ref("X$") + "vcBPushString \"\"\nvcBAssignArray\n"},
        {"NAME \"A\" AS \"B\"", ""},
        {"OPEN \"R\",#1,F$", "error @Compile_Err_Old_Listings_Only OPEN with a mode letter@"},
        {"OPEN F$ AS #1 LEN=64", "error @Compile_Err_Old_Listings_Only OPEN with LEN@"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Compiled(c.source), c.expected) << c.source;
}

}  // namespace
