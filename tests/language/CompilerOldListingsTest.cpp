// The compiler under the old-listings setting: error trapping compiles to working
// codes, numbers may carry an exponent or end in a point, and each compile notes the
// idle statements a program uses, for the note before its run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerTestSupport.h"
#include "language/CompileErrorKeys.h"
#include "language/Compiler.h"
#include "language/DefTypeNote.h"
#include "language/IdleStatements.h"
#include "language/MidCode.h"
#include "language/RunLoopOperand.h"
#include "platform/Locale.h"

namespace {

struct TOldProgram {
    TMidCode mid;
    TRecordingAlertSink alerts;
    std::vector<TIdleUse> idle;
    std::vector<TFailedLine> failed;
    std::vector<TJoinedKeywordUse> retypingDefs;
    bool ok = false;  // compiled, and (under the setting) every line

    TOldProgram(const std::string& text, bool oldListings)
    {
        platform::use_key_identity_catalogue(true);
        TCompiler compiler(&mid, &alerts);
        compiler.SetOldListings(oldListings);
        int32_t mode = 0;
        ok = compiler.Compile(text.c_str(), &mode);
        idle = compiler.IdleUses();
        failed = compiler.FailedLines();
        retypingDefs = compiler.RetypingDefs();
        ok = ok && failed.empty();
    }
    std::string Listing() const { return ListCodes(mid); }
    std::string Note(bool oldListings) const { return idle_note(idle, oldListings); }
};

TEST(CompilerOldListings, ErrorTrappingCompilesOnlyUnderTheSetting)
{
    const std::string program = "10 ON ERROR GOTO 100:ERROR 11:PRINT ERR;ERL\n100 RESUME NEXT\n110 RESUME 10\n"
                                "120 RESUME:RESUME 0:ON ERROR GOTO 0\n";
    const TOldProgram on(program, true);
    ASSERT_TRUE(on.ok) << on.alerts.Last();
    const std::string listing = on.Listing();
    for (const char* code : {"vcOnErrorGoto", "vcError", "vcErr", "vcErl", "vcResume 1", "vcResume 2", "vcResume 0"})
        EXPECT_NE(listing.find(code), std::string::npos) << code << "\n" << listing;
    EXPECT_TRUE(on.idle.empty());

    const TOldProgram off(program, false);
    ASSERT_TRUE(off.ok) << off.alerts.Last();
    for (const char* code : {"vcOnErrorGoto", "vcError", "vcErr", "vcErl", "vcResume"})
        EXPECT_EQ(off.Listing().find(code), std::string::npos) << code;
    EXPECT_EQ(off.Note(false), "ON ERROR GOTO (line 10), ERROR (line 10), ERR (line 10), ERL (line 10) and RESUME "
                               "(line 100) do nothing here; the old-listings setting makes ON ERROR GOTO, ERROR, ERR, "
                               "ERL and RESUME work");
}

TEST(CompilerOldListings, MalformedTrapStatementsAreSyntaxErrors)
{
    for (const char* source : {"10 ON ERROR 100\n", "10 ON ERROR GOSUB 100\n", "10 ON ERROR GOTO\n", "10 ERROR\n",
                               "10 ERROR \"A\"\n", "10 RESUME NEXT 10\n"}) {
        const TOldProgram p(source, true);
        EXPECT_FALSE(p.ok) << source;
    }
}

TEST(CompilerOldListings, NumbersAsListingsWriteThem)
{
    struct TCase {
        const char* source;
        const char* code;  // the constant pushed
    };
    const TCase cases[] = {
        {"A=1E5", "vcBPushFloat 1e+05"},   {"A=8.84361E-04", "vcBPushFloat 0.000884361"},
        {"A=1D-3", "vcBPushDouble 0.001"}, {"A=100000.", "vcBPushFloat 1e+05"},
        {"A=2.5e+3", "vcBPushFloat 2500"}, {"A=3E-2#", "vcBPushDouble 0.03"},
        {"A=1E39", "vcBPushFloat inf"},    {"A=1D-400", "vcBPushDouble 0"},
    };
    for (const TCase& c : cases) {
        const TOldProgram on(std::string("10 ") + c.source + "\n", true);
        ASSERT_TRUE(on.ok) << c.source << ": " << on.alerts.Last();
        EXPECT_NE(on.Listing().find(c.code), std::string::npos) << c.source << "\n" << on.Listing();
        // Without the setting each stays the syntax error it has always been.
        EXPECT_FALSE(TOldProgram(std::string("10 ") + c.source + "\n", false).ok) << c.source;
    }
    // A letter after E that starts no exponent is still a number touching a name.
    for (const char* source : {"10 A=1E\n", "10 A=1EX\n", "10 A=1E+\n", "10 IF A=1ELSE 20\n"})
        EXPECT_FALSE(TOldProgram(source, true).ok) << source;
}

TEST(CompilerOldListings, EachIdleStatementIsNotedOnceWithItsFirstLine)
{
    const char* source = "10 DRAW \"U1\":X=FRE(0)\n20 DRAW \"D1\":KILL \"A\"\n30 ON COM GOSUB 10:LPRINT 1\n";
    // With the setting on, KILL and LPRINT work and only the rest is named.
    const TOldProgram on(source, true);
    ASSERT_TRUE(on.ok) << on.alerts.Last();
    EXPECT_EQ(on.Note(true), "DRAW (line 10), FRE (line 10) and ON COM (line 30) do nothing here");
    const TOldProgram off(source, false);
    ASSERT_TRUE(off.ok) << off.alerts.Last();
    EXPECT_EQ(off.Note(false), "DRAW (line 10), FRE (line 10), KILL (line 20), ON COM (line 30) and LPRINT (line 30) "
                               "do nothing here; the old-listings setting makes KILL and LPRINT work");
    EXPECT_EQ(TOldProgram("10 PRINT 1\n", false).Note(false), "");
    EXPECT_EQ(TOldProgram("10 COPY 1\n", false).Note(false), "COPY (line 10) does nothing here");
    EXPECT_EQ(TOldProgram("10 VIEW (0,0)-(9,9):WINDOW\n", false).Note(false),
              "VIEW (line 10) and WINDOW (line 10) do nothing here; the old-listings setting makes VIEW and WINDOW "
              "work");
}

// A DEF that retypes a letter used before it in the text is where the types, fixed in the
// text's order, may differ from the family's, given in the run's order.
TEST(CompilerOldListings, TheNoteNamesEachDefThatRetypesALetterUsedBefore)
{
    struct TCase {
        const char* source;
        bool oldListings;
        const char* note;
    };
    const TCase cases[] = {
        {"10 DEFINT A:A=7:GOSUB 100\n20 DEFSNG A:A=2.5:GOSUB 100:END\n100 PRINT A:RETURN\n", true,
         "DEFSNG (line 20) retypes a letter that lines before it used: the types follow the text's order, not the "
         "run's"},
        {"10 DEFINT A:A=7:GOSUB 100\n20 DEFSNG A:A=2.5:GOSUB 100:END\n100 PRINT A:RETURN\n", false, ""},
        // Types set before any use, a letter retyped to the type it had, a name with its
        // own mark and a letter nobody used name nothing.
        {"10 DEFINT A-Z:DEFSTR S\n20 K=1:S=\"X\":DEFINT K:B%=2:DEFDBL B,Q\n", true, ""},
        {"10 X=1:Y$=\"A\":DEFDBL X-Y:DEFSTR W\n20 DEFINT X:DEFINT X\n30 Z=1\n40 DEFSTR A-Z\n", true,
         "DEFDBL (line 10), DEFINT (line 20) and DEFSTR (line 40) retype letters that lines before them used: the "
         "types follow the text's order, not the run's"},
    };
    for (const TCase& c : cases) {
        const TOldProgram program(c.source, c.oldListings);
        ASSERT_TRUE(program.ok) << c.source << program.alerts.Last();
        EXPECT_EQ(def_type_note(program.retypingDefs), c.note) << c.source;
    }
}

TEST(CompilerOldListings, ViewAndWindowCompileUnderTheSetting)
{
    struct TCase {
        const char* source;
        const char* code;  // in the listing under the setting; nullptr: the line does not compile
    };
    // clang-format off
    const TCase cases[] = {
        {"10 VIEW\n",                          "vcView 0"},
        {"10 VIEW (1,2)-(30,40)\n",            "vcView 1"},
        {"10 VIEW (1,2)-(30,40),3\n",          "vcView 1"},
        {"10 VIEW (1,2)-(30,40),,5\n",         "vcView 1"},
        {"10 WINDOW\n",                        "vcWindow 0"},
        {"10 WINDOW (-1,-1)-(1,1/4)\n",        "vcWindow 1"},
        {"10 WINDOW (0,0)\n",                  nullptr},
        {"10 WINDOW (0,0)-(1,1),2\n",          nullptr},
        {"10 VIEW (0,0)-(1,1),\n",             nullptr},
        {"10 VIEW (0,0)-(1,1),1,2,3\n",        nullptr},
        {"10 VIEW (0,0),(1,1)\n",              nullptr},
        {"10 VIEW (0,0)-(1,1),\"A\"\n",        nullptr},
    };
    // clang-format on
    for (const TCase& c : cases) {
        const TOldProgram on(c.source, true);
        EXPECT_EQ(on.ok, c.code != nullptr) << c.source << on.alerts.Last();
        if (c.code != nullptr) {
            EXPECT_NE(on.Listing().find(c.code), std::string::npos) << c.source << on.Listing();
        }
        EXPECT_TRUE(on.idle.empty()) << c.source;
        // Without the setting each is skipped whole; a PRINT gives the program its codes.
        const TOldProgram off(std::string(c.source) + "20 PRINT 1\n", false);
        EXPECT_TRUE(off.ok) << c.source << off.alerts.Last();
        EXPECT_EQ(off.Listing().find("vcView"), std::string::npos) << c.source;
        EXPECT_EQ(off.Listing().find("vcWindow"), std::string::npos) << c.source;
    }
}

TEST(CompilerOldListings, EveryIdleRowIsDistinct)
{
    const auto& rows = idle_statements::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(idle_statements::Find(rows[i].Form, rows[i].Code), &rows[i]) << rows[i].Name;
    }
}

// Without the setting the forms of old listings stay syntax errors, each naming the
// setting that reads it and where it is turned on.
TEST(CompilerOldListings, WithoutTheSettingOldFormsNameIt)
{
    struct TCase {
        const char* source;
        const char* form;
    };
    const TCase cases[] = {
        {"A=1E5", "a number with an exponent"},
        {"D=100000.", "a number that ends in a point"},
        {"OPEN \"R\",#1,\"R.DAT\",32", "OPEN with a mode letter"},
        {"OPEN \"R.DAT\" AS #1 LEN=32", "OPEN with LEN"},
        {"OPEN \"R.DAT\" FOR INPUT AS #1 LEN=32", "OPEN with LEN"},
    };
    for (const TCase& c : cases) {
        const std::string source = std::string("10 ") + c.source + "\n";
        const TOldProgram off(source, false);
        EXPECT_FALSE(off.ok) << c.source;
        const std::string message =
            platform::replace_placeholder(platform::get_string(CE_OLD_LISTINGS_ONLY), "%What%", c.form);
        EXPECT_NE(off.alerts.Last().find(message), std::string::npos) << c.source << ": " << off.alerts.Last();
        EXPECT_TRUE(TOldProgram(source, true).ok) << c.source;
    }
}

TEST(CompilerOldListings, ChainPassesVariablesOnlyUnderTheSetting)
{
    const char* source = "10 COMMON A,B$,C%()\n20 CHAIN \"F\",,ALL\n";
    EXPECT_TRUE(TOldProgram(source, true).ok);
    const TOldProgram refused(source, false);
    EXPECT_FALSE(refused.ok) << "the start may be left out only under the setting";
    EXPECT_NE(refused.alerts.Last().find("CHAIN without a line before ALL"), std::string::npos)
        << "the error names the setting: " << refused.alerts.Last();
    const TOldProgram off("10 COMMON A\n20 CHAIN \"F\",10,ALL\n", false);
    ASSERT_TRUE(off.ok) << off.alerts.Last();
    EXPECT_EQ(off.Note(false), "COMMON (line 10) and CHAIN ... ALL (line 20) do nothing here; the old-listings "
                               "setting makes COMMON and CHAIN ... ALL work");
    for (const char* bad : {"10 COMMON\n", "10 COMMON A,\n", "10 COMMON A(\n", "10 COMMON 5\n"})
        EXPECT_FALSE(TOldProgram(bad, true).ok) << bad;
}

}  // namespace

namespace {

struct TFailedCase {
    const char* source;
    const char* line;   // the line that raises
    int32_t number;     // the error it raises
    const char* after;  // a code of a later line, compiled as usual
    // For a NEXT or WEND the text pairs with no loop: the loop record code that raises
    // the error (the listing then runs its loops by records), else none.
    const char* loopCode = nullptr;
};

}  // namespace

TEST(CompilerOldListings, ALineThatDoesNotCompileRaisesItsErrorWhenRun)
{
    const std::string nextError = "vcLoopCheck " + std::to_string(run_loop_operand({-1, false, 0}));
    const std::string wendError = "vcLoopCheck " + std::to_string(run_loop_operand({-1, true, 0}));
    const TFailedCase cases[] = {
        {"10 PRINT \"A\"-C5\"B\"\n20 PRINT 7\n", "10", 13, "vcBPushInt 7"},
        {"10 X=1\n20 PRINT )\n30 GOTO 10\n", "20", 2, "vcBJmp"},
        {"10 FOR I=1 TO 2:PRINT I\n20 PRINT 7\n", "10", 26, "vcBPushInt 7"},
        {"10 NEXT I\n20 PRINT 7\n", "10", 1, "vcBPushInt 7", nextError.c_str()},
        {"10 WEND\n20 PRINT 7\n", "10", 30, "vcBPushInt 7", wendError.c_str()},
        {"10 WHILE 1\n20 PRINT 7\n", "10", 29, "vcBPushInt 7"},
        // The loop's body is the statements after the FOR that has no NEXT, its line
        // numbers and a DEF FN in it with it.
        {"10 FOR I=1 TO 2\n20 DEF FNA(X)=X*2\n30 PRINT FNA(3):GOTO 20\n", "10", 26, "vcBJmp"},
    };
    for (const TFailedCase& c : cases) {
        const TOldProgram on(c.source, true);
        ASSERT_EQ(on.failed.size(), 1u) << c.source << on.alerts.Last();
        EXPECT_EQ(on.failed[0].Line, c.line) << c.source;
        EXPECT_EQ(on.failed[0].ErrorNumber, c.number) << c.source;
        const std::string listing = on.Listing();
        // The code carries the error as the note names it, for the run's alert.
        const std::string raised = "vcError \"" + failed_lines::ErrorText(on.failed[0]) + "\"\n";
        const std::string carried = c.loopCode != nullptr ? std::string(c.loopCode) + "\n"
                                                          : "vcBPushInt " + std::to_string(c.number) + "\n" + raised;
        EXPECT_NE(listing.find(carried), std::string::npos) << c.source << listing;
        EXPECT_NE(listing.find(c.after), std::string::npos) << c.source << listing;
        EXPECT_TRUE(on.alerts.Last().empty()) << c.source;
        // Without the setting the list is refused as before.
        EXPECT_FALSE(TOldProgram(c.source, false).ok) << c.source;
    }
    // Loops without their ends inside one another: each is compiled once more as the
    // statements after it, not once for every loop around it (which would take 2^n).
    std::string nested;
    for (int n = 1; n <= 60; ++n) nested += std::to_string(n * 10) + " FOR I" + std::to_string(n) + "=1 TO 2\n";
    nested += "700 WHILE X\n710 PRINT )\n";
    const TOldProgram deep(nested, true);
    EXPECT_EQ(deep.failed.size(), 62u);
    EXPECT_EQ(deep.failed.back().ErrorNumber, 2);
    // Loops whose NEXT lists no names: each NEXT, paired or not, is a syntax error of its
    // own line, as the family reads it ("A"-1 is no name), and its FOR compiles.
    std::string faultyNexts;
    for (int n = 1; n <= 60; ++n) faultyNexts += std::to_string(n * 10) + " FOR I" + std::to_string(n) + "=1 TO 2\n";
    for (int n = 1; n <= 61; ++n) faultyNexts += std::to_string(1000 + n) + " NEXT \"A\"-1\n";
    const TOldProgram faulty(faultyNexts, true);
    ASSERT_EQ(faulty.failed.size(), 61u);
    for (const auto& line : faulty.failed) {
        EXPECT_EQ(line.ErrorNumber, 2) << line.Line;
        EXPECT_GT(line.Line, "1000") << line.Line;
    }
    const TOldProgram two("10 PRINT \"A\"-1\n20 PRINT )\n", true);
    EXPECT_EQ(failed_lines::Note(two.failed), "Line 10 (Type mismatch) and line 20 (Syntax error at )) do not compile; "
                                              "each raises its error when the run reaches it");
    // A name that begins with ELSE is ELSE joined to what follows: the faulty statement
    // ends before it, and that ELSE, which no IF takes, ends the line; so does one
    // written apart, and an ELSE that stands alone.
    for (const char* line : {"10 IF 0 THEN X=1 ELSE PRINT \"A\"-ELSEWHERE\n",
                             "10 IF 0 THEN X=1 ELSE PRINT \"A\"- ELSE W\n", "10 PRINT \"A\"-1:ELSE PRINT )\n"}) {
        const TOldProgram elseName(std::string(line) + "20 PRINT 7\n", true);
        EXPECT_EQ(elseName.failed.size(), 1u) << line;
        EXPECT_NE(elseName.Listing().find("vcBPushInt 7"), std::string::npos) << line;
    }
    // A line with several faulty statements is named once, with each of its errors once.
    const TOldProgram several("10 IF X THEN A$=5 ELSE PRINT )\n20 PRINT \"A\"-1:PRINT \"B\"-1\n", true);
    EXPECT_EQ(several.failed.size(), 4u);
    EXPECT_EQ(failed_lines::Note(several.failed),
              "Line 10 (Type mismatch, Syntax error at )) and line 20 (Type mismatch) do "
              "not compile; each raises its error when the run reaches it");
}
