// Whole runs of hand-built code vectors on the machine thread: the start position,
// the end of a run, run-time errors, jumps and subroutines, and stopping.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "foundation/Common.h"
#include "language/Compiler.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "platform/Locale.h"
#include "tests/machine/vm/MachineTestSupport.h"

namespace {

class MachineRun : public ::testing::Test {
protected:
    // The expected texts below show each message as its key between @ signs, which this setting
    // gives; TearDown turns it off again so that the real catalogue is back for what runs next.
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }

    // Runs the program from the start position to its end; -1 when it did not start.
    long RunProgram(const TRunRequest& start = {})
    {
        // Each call builds a new machine over the shared `mid` and `rsrc`, so the code stays but
        // the screen keeps what earlier runs printed unless a test clears it.
        TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
        // SetStartPos fails when the start line or label is not in the code; the run never begins
        // and -1 tells that apart from every exit value.
        if (!machine.SetStartPos(start)) return -1;
        machine.Resume();
        // -2 stays only if Wait writes no value; the tests expect 0 for a normal end and 1 for an
        // error or a break.
        int32_t exitValue = -2;
        // Blocks until the machine's thread has ended the run.
        machine.Wait(&exitValue);
        return exitValue;
    }

    // Waits (at most ten seconds, so that a fault cannot hang the tests) until the
    // screen shows `text`.
    bool WaitForScreen(const std::string& text)
    {
        // 1000 tries of 10 ms each give the ten seconds.
        for (int i = 0; i < 1000; ++i) {
            if (shown_screen_text(rsrc).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Starts the program, waits until the screen shows `text`, lets `act` act on the
    // running machine and returns the exit value; -3 when `text` never showed.
    template <typename Act>
    long RunUntilScreenShows(const std::string& text, Act act)
    {
        // As RunProgram but always from the first code, since `act` needs the machine while it
        // still runs.
        TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
        if (!machine.SetStartPos({})) return -1;
        machine.Resume();
        // On -3 the machine is destroyed while it may still be running;
        // MachineDeletedWhileRunningStopsFirst shows that destruction stops it first.
        if (!WaitForScreen(text)) return -3;
        // `act` runs on the test's thread while the machine's thread keeps running the program.
        act(machine);
        int32_t exitValue = -2;
        machine.Wait(&exitValue);
        return exitValue;
    }

    // Holds the code each run executes; `code` and the builders made in tests write into it.
    TMidCode mid;
    // Declared after `mid` so that `mid` is built before the builder that refers to it.
    TCodeBuilder code{mid};
    TBasicRsrc rsrc;
    // Records each alert text, so tests can count them and read the last one.
    TRecordingAlertSink alerts;
    // Records the run requests the machine makes, read by the repeat-mode test.
    TRecordingRunRequests requests;
};

// Finish alone gives a program with only its exit: the run ends normally, prints Ok and raises no
// alert.
TEST_F(MachineRun, ProgramWithOnlyItsExitPrintsOk)
{
    code.Finish();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(shown_screen_text(rsrc), "Ok\n");
    EXPECT_EQ(alerts.Count(), 0u);
}

TEST_F(MachineRun, PrintWithCommaZones)
{
    // A comma moves printing to the next zone: " 1" takes 2 columns and 12 spaces fill to column
    // 14, where "-2" begins; the positive number carries a leading space and the negative one does
    // not.
    code.Line(10).Int(1).PrintItem().Comma().PrintItem().Int(-2).PrintItem().PrintEnd().Op(vcBUpdateScreen);
    code.Finish();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(shown_screen_text(rsrc), " 1" + std::string(12, ' ') + "-2\nOk\n");
}

TEST_F(MachineRun, StartPositions)
{
    code.Line(10).Text("ten").PrintItem().PrintEnd();
    code.Label("*SUB").Line(100).Text("hundred").PrintItem().PrintEnd();
    code.Finish();

    struct Case {
        const char* name;
        TRunRequest start;
        std::string screen;
    };
    TRunRequest atLine;
    atLine.LineNum = 100;
    TRunRequest atLabel;
    atLabel.Label = "*SUB";
    const Case cases[] = {
        {"from the first code", {}, "ten\nhundred\nOk\n"},
        {"at line 100", atLine, "hundred\nOk\n"},
        {"at a label", atLabel, "hundred\nOk\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the shared screen so each case compares only its own run's text.
        rsrc.ClearTxtBuf(0, 25);
        EXPECT_EQ(RunProgram(c.start), 0);
        EXPECT_EQ(shown_screen_text(rsrc), c.screen);
    }
}

TEST_F(MachineRun, StartAtMissingLineDoesNotRun)
{
    code.Line(10).Text("ten").PrintItem().PrintEnd();
    code.Finish();
    TRunRequest start;
    start.LineNum = 55;
    EXPECT_EQ(RunProgram(start), -1);
    // The screen shows the error as it shows every other, with no line: no line has begun.
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Undefined_Line_Number@\nOk\n");
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(alerts.Last(), "Runtime Error\n\n@Runtime_Err_Undefined_Line_Number@.\n\n");
}

TEST_F(MachineRun, AMissingStartNamesTheLineThatAskedForIt)
{
    code.Line(10).Text("ten").PrintItem().PrintEnd();
    code.Finish();
    TRunRequest start;
    start.Label = "*NOWHERE";
    start.AskedIn = 40;
    EXPECT_EQ(RunProgram(start), -1);
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Undefined_Label@ in 40\nOk\n");
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(alerts.Last(), "Runtime Error\n\n@Runtime_Err_Undefined_Label@.\n\nLine: 40\n");
}

TEST_F(MachineRun, RuntimeErrorShowsAlertThenMessageLineAndOk)
{
    code.Line(110).Text("before").PrintItem().PrintEnd();
    code.Line(120).Single(1).Single(0).Op(vcBDivFloat).PrintItem();
    code.Line(130).Text("after").PrintItem().PrintEnd();
    code.Finish();
    EXPECT_EQ(RunProgram(), 1);
    ASSERT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(alerts.Last(), "Runtime Error\n\n@Runtime_Err_Div_By_Zero@.\n\nLine: 120\n");
    EXPECT_EQ(shown_screen_text(rsrc), "before\n@Runtime_Err_Div_By_Zero@ in 120\nOk\n");
}

TEST_F(MachineRun, TheRealCatalogueGivesTheMessages)
{
    // Switches to the real catalogue for this test only; TearDown sets the same value afterwards.
    platform::use_key_identity_catalogue(false);
    code.Line(30).Op(vcStop);
    code.Finish();
    EXPECT_EQ(RunProgram(), 1);
    // The message is looked up through the same key the machine uses, so the test holds whatever
    // the catalogue's text is.
    EXPECT_EQ(shown_screen_text(rsrc), platform::get_string(RTE_STOP_BREAK) + " in 30\nOk\n");
}

TEST_F(MachineRun, GosubAndReturn)
{
    code.Line(10).Gosub(100).Text("back").PrintItem().PrintEnd().End();
    code.Line(100).Text("sub").PrintItem().PrintEnd().Return();
    code.Finish();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(shown_screen_text(rsrc), "sub\nback\nOk\n");
}

TEST_F(MachineRun, RunTimeErrorsOfJumps)
{
    struct Case {
        const char* name;
        void (*build)(TCodeBuilder&);
        std::string screen;
    };
    const Case cases[] = {
        {"RETURN without GOSUB", [](TCodeBuilder& c) { c.Line(10).Return(); },
         "@Runtime_Err_Return_Without_Gosub@ in 10\nOk\n"},
        {"GOTO a missing line", [](TCodeBuilder& c) { c.Line(20).Goto(999); },
         "@Runtime_Err_Undefined_Line_Number@ in 20\nOk\n"},
        {"GOSUB a missing label", [](TCodeBuilder& c) { c.Line(30).Text("*NOWHERE").Op(vcBCall); },
         "@Runtime_Err_Undefined_Label@ in 30\nOk\n"},
        {"ON -1 GOTO", [](TCodeBuilder& c) { c.Line(40).Int(-1).Int(40).Add(MakeCode(vcOnGoto, int32_t{1})); },
         "@Runtime_Err_Ill_Func_Call@ in 40\nOk\n"},
        {"a code without a handler",
         [](TCodeBuilder& c) {
             c.Line(50).Add(MakeCode(static_cast<TVMCodeCmd>(0xFFFE), false)); /* no instruction has this number */
         },
         "@Runtime_Err_Internal_Error@ in 50\nOk\n"},
        {"an operand the code did not leave", [](TCodeBuilder& c) { c.Line(60).PrintItem(); },
         "@Runtime_Err_Internal_Error@ in 60\nOk\n"},
    };
    // Each case writes its own code through a new builder and runs it with the screen and the
    // alerts cleared, so one alert is counted per case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCodeBuilder fresh(mid);
        c.build(fresh);
        fresh.Finish();
        rsrc.ClearTxtBuf(0, 25);
        alerts.Clear();
        EXPECT_EQ(RunProgram(), 1);
        EXPECT_EQ(shown_screen_text(rsrc), c.screen);
        EXPECT_EQ(alerts.Count(), 1u);
    }
}

TEST_F(MachineRun, JumpWithoutTargetGoesOn)
{
    // The first jump is given an omitted operand and the second a boolean in place of a line;
    // neither moves the run, which goes on to print "next".
    code.Line(10).Op(vcBPushAbbrev).Op(vcBJmp).Add(MakeCode(vcBPushBool, true)).Op(vcBJmp);
    code.Text("next").PrintItem().PrintEnd();
    code.Finish();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(shown_screen_text(rsrc), "next\nOk\n");
}

TEST_F(MachineRun, OnGotoAndOnGosub)
{
    struct Case {
        const char* name;
        TVMCodeCmd cmd;
        double index;
        std::string screen;
    };
    // An index of 0 or one past the list falls through; 1.5 picks the second target, so the index
    // is rounded rather than cut down to 1.
    const Case cases[] = {
        {"ON 0 falls through", vcOnGoto, 0, "through\nOk\n"},
        {"ON 3 of two falls through", vcOnGoto, 3, "through\nOk\n"},
        {"ON 1.5 goes to the second", vcOnGoto, 1.5, "two\nOk\n"},
        {"ON 2 with an empty place falls through", vcOnGosub, 2, "through\nOk\n"},
        {"ON 3 GOSUB returns after the ON", vcOnGosub, 3, "three\nthrough\nOk\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCodeBuilder b(mid);
        // Pushes the index as a double, then the targets in order, and the count rides on the ON
        // code itself.
        b.Line(10).Double(c.index).Int(100);
        if (c.cmd == vcOnGosub)
            b.Op(vcBPushAbbrev).Int(300).Add(MakeCode(c.cmd, int32_t{3}));  // ON e GOSUB 100,,300
        else
            b.Int(200).Add(MakeCode(c.cmd, int32_t{2}));  // ON e GOTO 100,200
        b.Text("through").PrintItem().PrintEnd().End();
        b.Line(100).Text("one").PrintItem().PrintEnd().End();
        b.Line(200).Text("two").PrintItem().PrintEnd().End();
        // The RETURN comes back to the statement after the ON, which prints "through".
        b.Line(300).Text("three").PrintItem().PrintEnd().Return();
        b.Finish();
        rsrc.ClearTxtBuf(0, 25);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(shown_screen_text(rsrc), c.screen);
    }
}

TEST_F(MachineRun, TerminateEndsAnEndlessLoopWithTheBreakText)
{
    code.Line(10).Text("looping").PrintItem().PrintEnd();
    code.Line(20).Goto(20);
    code.Finish();
    // Terminate gives exit 1 and the break text, and a break raises no alert.
    EXPECT_EQ(RunUntilScreenShows("looping", [](TVMachine& m) { m.Terminate(); }), 1);
    EXPECT_EQ(shown_screen_text(rsrc), "looping\n@Runtime_Err_Stop_Break@ in 20\nOk\n");
    EXPECT_EQ(alerts.Count(), 0u);
}

// A stop that comes while the run loops in the middle of a line that a RETURN came
// back to names that line, not the RETURN's.
TEST_F(MachineRun, TerminateAfterAReturnNamesTheLineTheRunIsIn)
{
    // Replaces the builder's code with the compiled program.
    mid.Clear();  // the compiler's program in place of the builder's
    int32_t compatMode = 0;
    TCompiler compiler(&mid, &alerts);
    ASSERT_TRUE(compiler.Compile("10 GOSUB 70:PRINT \"looping\":WHILE 1:WEND\n60 END\n70 RETURN\n", &compatMode))
        << alerts.Last();
    EXPECT_EQ(RunUntilScreenShows("looping", [](TVMachine& m) { m.Terminate(); }), 1);
    EXPECT_EQ(shown_screen_text(rsrc), "looping\n@Runtime_Err_Stop_Break@ in 10\nOk\n");
    EXPECT_EQ(alerts.Count(), 0u);
}

TEST_F(MachineRun, StopKeyWithoutTrapEndsTheRun)
{
    code.Line(10).Text("looping").PrintItem().PrintEnd();
    code.Line(20).Goto(20);
    code.Finish();
    // Without a trap the STOP key ends the run as Terminate does.
    EXPECT_EQ(RunUntilScreenShows("looping", [](TVMachine& m) { m.HappenInterrupt(IR_STOP_KEY); }), 1);
    EXPECT_EQ(shown_screen_text(rsrc), "looping\n@Runtime_Err_Stop_Break@ in 20\nOk\n");
}

TEST_F(MachineRun, StopKeyWithTrapRunsTheSubroutine)
{
    // ON STOP GOSUB 100: STOP ON
    code.Line(10).Int(100).Add(MakeCode(vcSetIrTgt, int32_t{IR_STOP_KEY}));
    code.Statement().Int(IR_STOP_KEY).Int(IR_STATE_ON).Op(vcSetIrState);
    code.Statement().Text("ready").PrintItem().PrintEnd();
    code.Line(20).Goto(20);
    code.Line(100).Text("trapped").PrintItem().PrintEnd().End();
    code.Finish();
    // The trapped subroutine ends with End, so the run exits 0 rather than with a break.
    EXPECT_EQ(RunUntilScreenShows("ready", [](TVMachine& m) { m.HappenInterrupt(IR_STOP_KEY); }), 0);
    EXPECT_EQ(shown_screen_text(rsrc), "ready\ntrapped\nOk\n");
}

// STOP ends the run as the STOP key does: a break on the screen, with no error alert.
TEST_F(MachineRun, StopStatementIsABreakWithoutAlert)
{
    code.Line(70).Op(vcStop);
    code.Finish();
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Stop_Break@ in 70\nOk\n");
    EXPECT_EQ(alerts.Count(), 0u);
}

// A stop that comes before the run starts ends it in its preparation, before the
// tables of the code are made (nothing is taken from the budget), with a break that
// names no line: the run was in none.
TEST_F(MachineRun, TerminateBeforeTheStartEndsThePreparationWithABreakInNoLine)
{
    code.Line(10).Text("never").PrintItem().PrintEnd();
    code.Finish();
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
    // Terminate comes before Resume, so the stop is already waiting when the machine's thread
    // starts.
    machine.Terminate();
    machine.Resume();
    machine.Wait(nullptr);
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Stop_Break@\nOk\n");
    // Wait was given no place for the exit value, so it is read from the machine instead.
    EXPECT_EQ(machine.ExitStatusValue(), 1);
    EXPECT_EQ(machine.MemoryUsed(), 0u);
}

// A machine whose debugger hook fails with an exception of the standard library.
class TFailingHookMachine : public TVMachine {
public:
    using TVMachine::TVMachine;
    void ExeBasicOnGosubGotoGosubInvoked() override { throw std::runtime_error("fault"); }
};

TEST_F(MachineRun, ForeignExceptionIsAnInternalErrorNotACrash)
{
    code.Line(10).Int(1).Int(100).Add(MakeCode(vcOnGosub, int32_t{1}));
    code.Line(100).Return();
    code.Finish();
    // No SetStartPos here: Resume runs from the first code, as the expected screen shows.
    TFailingHookMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
    machine.Resume();
    int32_t exitValue = 0;
    machine.Wait(&exitValue);
    EXPECT_EQ(exitValue, 1);
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Internal_Error@ in 10\nOk\n");
    EXPECT_EQ(alerts.Count(), 1u);
}

TEST_F(MachineRun, EndlessGosubRunsOutOfMemoryInsteadOfExhaustingTheHost)
{
    code.Line(10).Gosub(10);
    code.Finish();
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(shown_screen_text(rsrc), "@Runtime_Err_Out_Of_Memory@ in 10\nOk\n");
}

TEST_F(MachineRun, MachineDeletedWhileRunningStopsFirst)
{
    code.Line(10).Text("looping").PrintItem().PrintEnd();
    code.Line(20).Goto(20);
    code.Finish();
    {
        // The machine is destroyed at the closing brace while its loop still runs; the destructor
        // stops the run, which prints the break.
        TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
        ASSERT_TRUE(machine.SetStartPos({}));
        machine.Resume();
        ASSERT_TRUE(WaitForScreen("looping"));
    }
    EXPECT_EQ(shown_screen_text(rsrc), "looping\n@Runtime_Err_Stop_Break@ in 20\nOk\n");
}

TEST_F(MachineRun, MachineDeletedBeforeItRanIsHarmless)
{
    code.Finish();
    {
        // Never resumed, the machine runs nothing and prints nothing, not even Ok, when destroyed.
        TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &requests, &alerts);
    }
    EXPECT_EQ(shown_screen_text(rsrc), "");
}

TEST_F(MachineRun, RepeatModeAsksForTheNextRunOnlyAfterANormalEnd)
{
    struct Case {
        const char* name;
        bool error, killed, quitting;
        size_t requests;
        std::string screen;
    };
    const Case cases[] = {
        {"normal end", false, false, false, 1, "Ok\n"},
        {"run-time error", true, false, false, 0, "@Runtime_Err_Stop_Break@ in 10\nOk\n"},
        {"killed", false, true, false, 0, "Ok\n"},
        {"quitting", false, false, true, 0, ""},
    };
    // Repeat mode is global state, so it and both flags are reset after the cases.
    gExitStates.RepeatRun = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCodeBuilder b(mid);
        if (c.error) b.Line(10).Op(vcStop);
        b.Finish();
        rsrc.ClearTxtBuf(0, 25);
        // Killed and Quitting are global flags the machine reads when the run ends; a quitting run
        // prints no Ok.
        gAppPrivacy.Killed = c.killed;
        gAppPrivacy.Quitting = c.quitting;
        // A new recorder per case, so the count holds only this run's requests.
        TRecordingRunRequests fresh;
        TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, &fresh, &alerts);
        machine.Resume();
        machine.Wait(nullptr);
        EXPECT_EQ(shown_screen_text(rsrc), c.screen);
        ASSERT_EQ(fresh.Requests().size(), c.requests);
        if (c.requests == 1) {
            // The repeat request starts the next run from the beginning, with no line number and
            // with NotFore set.
            EXPECT_TRUE(fresh.Requests()[0].NotFore);
            EXPECT_FALSE(fresh.Requests()[0].LineNum.has_value());
        }
    }
    gExitStates.RepeatRun = false;
    gAppPrivacy.Killed = false;
    gAppPrivacy.Quitting = false;
}

}  // namespace
