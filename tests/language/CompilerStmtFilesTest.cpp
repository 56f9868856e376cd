// OPEN, CLOSE and FILES.

#include "CompilerStmtTestSupport.h"

#include <gtest/gtest.h>

using namespace compiler_stmt_test;

namespace {

// F is the expected listing of the file-name operand F$, which most OPEN cases share.
const std::string F = R + "vcBLoadArray F$\n";

TEST(CompilerStmtFilesTest, Open)
{
    // The operand after vcOpen encodes the mode: INPUT 10, OUTPUT 11, APPEND 12, and no FOR clause
    // 13. Keywords are case-insensitive. The "#" before the file number is optional, and the
    // number may be any numeric expression, so N+1 compiles to a float add. The name must be a
    // string, and the number must be numeric.
    const TCase cases[] = {
        {"OPEN F$ FOR INPUT AS #1", F + I(1) + "vcOpen 10\n"},
        {"OPEN F$ FOR OUTPUT AS #1", F + I(1) + "vcOpen 11\n"},
        {"OPEN F$ FOR APPEND AS #1", F + I(1) + "vcOpen 12\n"},
        {"OPEN F$ AS #1", F + I(1) + "vcOpen 13\n"},
        {"open f$ for output as #2", F + I(2) + "vcOpen 11\n"},
        {"OPEN F$ AS N+1", F + R + "vcBLoadArray N!\n" + I(1) + "vcBAddFloat\nvcOpen 13\n"},
        {"OPEN \"A\" AS 1:PRINT", "vcBPushString \"A\"\n" + I(1) + "vcOpen 13\nvcPrint true\nvcBUpdateScreen\n"},
        {"OPEN 1 AS #1", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"OPEN AS #1", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"OPEN F$ AS G$", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"OPEN F$ FOR RANDOM AS #1", "error @Compile_Err_Syntax_Err@"},
        {"OPEN F$ FOR \"INPUT\" AS #1", "error @Compile_Err_Syntax_Err@"},
        {"OPEN F$ FOR INPUT #1", "error @Compile_Err_Syntax_Err@"},
        {"OPEN M$,#1,F$", "error @Compile_Err_Old_Listings_Only OPEN with a mode letter@"},
        {"OPEN F$ AS #1 LEN=128", "error @Compile_Err_Old_Listings_Only OPEN with LEN@"},
        {"OPEN F$ FOR", "error @Compile_Err_Syntax_Err@"},
        // The machine takes a file number off the stack: it is due.
        {"OPEN F$ AS", "error @Compile_Err_Missing_Operand@"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Compiled(c.source), c.expected) << c.source;
}

TEST(CompilerStmtFilesTest, CloseAndFiles)
{
    std::string fifteen = "CLOSE 1";
    std::string fifteenCodes = I(1);
    for (int n = 2; n <= 15; ++n) {
        fifteen += "," + std::to_string(n);
        fifteenCodes += I(n);
    }
    // vcClose counts the pushed numbers, so bare CLOSE gives 0. A leading empty place is pushed as
    // an abbreviation. FILES' flag tells whether a drive number was pushed, and FILES takes at
    // most one.
    const TCase cases[] = {
        {"CLOSE", "vcClose 0\n"},
        {"CLOSE #1,#3", I(1) + I(3) + "vcClose 2\n"},
        {"CLOSE ,2", "vcBPushAbbrev\n" + I(2) + "vcClose 2\n"},
        {fifteen.c_str(), fifteenCodes + "vcClose 15\n"},
        {"FILES", "vcFiles false\n"},
        {"FILES 2", I(2) + "vcFiles true\n"},
        {"CLOSE A$", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"FILES D$", "error @Compile_Err_Type_Mismatch_Arg@"},
        {"FILES 1,2", "error @Compile_Err_Too_Many_Operand@"},
        {"CLOSE 1)", "error @Compile_Err_Syntax_Err@"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Compiled(c.source), c.expected) << c.source;
    // Sixteen numbers go one past the limit.
    EXPECT_EQ(Error(fifteen + ",16"), "@Compile_Err_Too_Many_Operand@");
}

}  // namespace
