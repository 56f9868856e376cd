// PRINT, WRITE, their file forms and PRINT USING: source in, code listing or
// compile-error key out.

#include "CompilerStmtTestSupport.h"

#include <gtest/gtest.h>

using namespace compiler_stmt_test;

namespace {

// Every screen form in the table ends with this record, after its end-of-line record or alone
// after a trailing separator; no file form (#n) has it, as "PRINT #1,A;B" shows.
const std::string U = "vcBUpdateScreen\n";
// The load of an unsuffixed variable, which with no DEF statement is listed with "!", as the
// header's Load("A!") builds it.
const std::string A = "vcBPushSpecial 4\nvcBLoadArray A!\n";
const std::string B = "vcBPushSpecial 4\nvcBLoadArray B!\n";
// In the file forms the number is pushed again before every record: "PRINT #1,A;B" gives F1 A PS
// F1 B PS F1 PSEnd, three pushes for two items and the end.
const std::string F1 = "vcBPushInt 1\n";
const std::string F2 = "vcBPushInt 2\n";
// "false" follows each printed item and "true" closes the line; a trailing ; or , leaves the
// closing record out, so "PRINT A;" is A P U.
const std::string P = "vcPrint false\n";
const std::string PEnd = "vcPrint true\n";
const std::string W = "vcWrite false\n";
const std::string WEnd = "vcWrite true\n";
const std::string PS = "vcPrintSh false\n";
const std::string PSEnd = "vcPrintSh true\n";
const std::string WS = "vcWriteSh false\n";
const std::string WSEnd = "vcWriteSh true\n";
// A comma is printed as an item of its own in both PRINT and WRITE, followed by its print record;
// a semicolon is pushed only by WRITE, while in PRINT it, like a blank between items, just lets
// the next item follow.
const std::string Comma = "vcBPushSpecial 17\n";
const std::string Semi = "vcBPushSpecial 18\n";

TEST(CompilerStmtPrintTest, ScreenAndFileForms)
{
    // "PRINT #1,;" lists nothing at all, not even the file number, and "PRINT #1.5,A" pushes the
    // file number as the integer 1.
    const TCase cases[] = {
        {"PRINT", PEnd + U},
        {"PRINT A;B", A + P + B + P + PEnd + U},
        {"PRINT A,B", A + P + Comma + P + B + P + PEnd + U},
        {"PRINT A;", A + P + U},
        {"PRINT A,", A + P + Comma + P + U},
        {"PRINT A B", A + P + B + P + PEnd + U},
        {"PRINT \"X\"A", "vcBPushString \"X\"\n" + P + A + P + PEnd + U},
        {"PRINT ;", U},
        {"PRINT ,A", Comma + P + A + P + PEnd + U},
        {"WRITE", WEnd + U},
        {"WRITE A;B", A + W + Semi + W + B + W + WEnd + U},
        {"WRITE A,B", A + W + Comma + W + B + W + WEnd + U},
        {"PRINT #1,A;B", F1 + A + PS + F1 + B + PS + F1 + PSEnd},
        {"PRINT #1,", F1 + PSEnd},
        {"PRINT #1,;", ""},
        {"PRINT #1.5,A", F1 + A + PS + F1 + PSEnd},
        {"WRITE #2,A,B", F2 + A + WS + F2 + Comma + WS + F2 + B + WS + F2 + WSEnd},
        {"PRINT TAB(5);A", "vcBPushInt 5\nvcTab\n" + P + A + P + PEnd + U},
        {"PRINT -A", A + "vcBNegaFloat\n" + P + PEnd + U},
        // A string that reads USING is printed, not taken for the word.
        {"PRINT \"USING\"", "vcBPushString \"USING\"\n" + P + PEnd + U},
        {"PRINT A:PRINT B", A + P + PEnd + U + B + P + PEnd + U},
    };
    // The source streamed after a failure names the row that broke.
    for (const TCase& c : cases) EXPECT_EQ(Compiled(c.source), c.expected) << c.source;
}

TEST(CompilerStmtPrintTest, UsingForm)
{
    // The format and its place, each value printed as it is reckoned, then the end.
    const std::string fmt = "vcBPushSpecial 4\nvcBLoadArray F$\nvcBPushInt 0\n";
    // Each value is followed by this record; the closing vcPrintUsing carries false only after a
    // trailing semicolon, a trailing comma still gives true, and a leading comma prints an
    // abbreviation as an empty item.
    const std::string item = "vcPrintUsingItem\n";
    const TCase cases[] = {
        {"PRINT USING F$;A", fmt + A + item + "vcPrintUsing true\n"},
        {"PRINT USING F$;A;", fmt + A + item + "vcPrintUsing false\n"},
        {"PRINT USING F$;A,", fmt + A + item + "vcPrintUsing true\n"},
        {"PRINT USING F$;,A", fmt + "vcBPushAbbrev\n" + item + A + item + "vcPrintUsing true\n"},
        {"PRINT USING \"##\";A;B",
         "vcBPushString \"##\"\nvcBPushInt 0\n" + A + item + B + item + "vcPrintUsing true\n"},
        {"print using F$;A", fmt + A + item + "vcPrintUsing true\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Compiled(c.source), c.expected) << c.source;
}

TEST(CompilerStmtPrintTest, Errors)
{
    // WRITE refuses a trailing separator that PRINT allows, a file number needs a comma after it
    // and must be a number, and a PRINT USING format must be a string followed by a semicolon and
    // at least one value.
    const TCase cases[] = {
        {"WRITE USING F$;A", "@Compile_Err_Syntax_Err@"},
        {"WRITE A;", "@Compile_Err_Syntax_Err@"},
        {"WRITE #1,A,", "@Compile_Err_Syntax_Err@"},
        {"PRINT #1", "@Compile_Err_No_Comma@"},
        {"PRINT #1 A", "@Compile_Err_No_Comma@"},
        {"PRINT A,#1", "@Compile_Err_Syntax_Err@"},
        {"PRINT #F,A", "@Compile_Err_Syntax_Err@"},
        {"PRINT A)", "@Compile_Err_Syntax_Err@"},
        {"PRINT USING", "@Compile_Err_Type_Mismatch_Arg@"},
        {"PRINT USING 5;A", "@Compile_Err_Type_Mismatch_Arg@"},
        {"PRINT USING F$,A", "@Compile_Err_No_Semi_Colon@"},
        {"PRINT USING F$;", "@Compile_Err_Ill_Func_Call@"},
        {"PRINT USING F$;A TO", "@Compile_Err_Syntax_Err@"},
        // USING is never a variable, and PRINT USING has no file form.
        {"PRINT #1,USING F$;A", "@Compile_Err_Syntax_Err@"},
        {"PRINT A;USING", "@Compile_Err_Syntax_Err@"},
        // The joined keywords PRINT# and WRITE# have no generator of their own.
        {"PRINT# 1,A", "@Compile_Err_Syntax_Err@"},
        {"WRITE# 1,A", "@Compile_Err_Syntax_Err@"},
    };
    // Error gives the bare key, without the "error " prefix that Compiled adds.
    for (const TCase& c : cases) EXPECT_EQ(Error(c.source), c.expected) << c.source;
}

TEST(CompilerStmtPrintTest, StopsAtElseInsideIf)
{
    const TStatement s("IF X THEN PRINT A ELSE PRINT B");
    // ASSERT stops here so the searches below never run on an error text.
    ASSERT_EQ(s.error, "");
    // Both branches print: the first PRINT ended at ELSE.
    EXPECT_NE(s.listing.find(A + P + PEnd + U), std::string::npos) << s.listing;
    EXPECT_NE(s.listing.find(B + P + PEnd + U), std::string::npos) << s.listing;
}

}  // namespace
