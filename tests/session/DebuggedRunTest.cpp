// A run session with Use Debugger on: the machine it makes reports to the debug sink,
// stops at a break point and is ended by Kill; without the switch nothing is reported.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "debugger/Debugger.h"
#include "foundation/AlertSink.h"
#include "foundation/Common.h"
#include "machine/devices/BasicRsrc.h"
#include "session/DebugViewInterface.h"
#include "session/RunSession.h"
#include "tests/debugger/RecordingDebugSink.h"

namespace {

class DebuggedRun : public ::testing::Test {
protected:
    DebuggedRun() : session(TDeviceHost{}, &alerts, TRunSessionSettings{}) {}
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        session.SetDebugSink(&sink);
    }
    void TearDown() override
    {
        session.QuitBasic();
        gExitStates.UseDebugger = false;
        gAppPrivacy.Killed = false;
        gPrefs.BreakAtStart = TPrefs().BreakAtStart.load();
    }

    TRecordingAlertSink alerts;
    TRecordingDebugSink sink;
    TRunSession session;
};

TEST_F(DebuggedRun, UseDebuggerMakesADebuggingMachineThatKillEnds)
{
    gExitStates.UseDebugger = true;
    session.SetList("10 A=1\n20 GOTO 10\n");
    ASSERT_EQ(session.PrepareRun({}), TRunPrepared::Ready) << alerts.Last();
    // As the debug view does, through the session's lock, never holding the machine.
    session.WithMachine([](TVMachine& machine) {
        auto* debugger = dynamic_cast<TDebugger*>(&machine);
        ASSERT_NE(debugger, nullptr);
        debugger->AddBreakPoint(20);
    });
    ASSERT_TRUE(session.RunBasic({}));
    ASSERT_TRUE(sink.WaitFor("dbbr 20"));
    session.KillBasic();
    EXPECT_EQ(session.VMachine(), nullptr);
    // The killed machine ends on its own thread.
    ASSERT_TRUE(sink.WaitFor("dbed killed"));
    EXPECT_EQ(sink.Lines().back(), "dbed killed");
    // A later Pause finds no machine to reach.
    bool reached = false;
    session.WithMachine([&](TVMachine&) { reached = true; });
    EXPECT_FALSE(reached);
}

// Under the old-listings setting the ON ERROR GOTO handler is shown as a GOSUB: a call
// from the failing line when it is entered, and its RESUME removes it.
TEST_F(DebuggedRun, TheErrorHandlerIsShownAsASubroutine)
{
    gExitStates.UseDebugger = true;
    gPrefs.BreakAtStart = false;
    session.SetOldListings(true);
    session.SetList("10 ON ERROR GOTO 100\n20 A=1/0\n30 END\n100 RESUME NEXT\n");
    ASSERT_EQ(session.PrepareRun({}), TRunPrepared::Ready) << alerts.Last();
    ASSERT_TRUE(session.RunBasic({}));
    ASSERT_TRUE(sink.WaitFor("dbed"));
    std::vector<std::string> calls;
    for (const std::string& line : sink.Lines())
        if (line.rfind("acsr", 0) == 0 || line == "rcsr") calls.push_back(line);
    EXPECT_EQ(calls, (std::vector<std::string>{"acsr 20", "rcsr"}));
    EXPECT_EQ(alerts.Count(), 0u) << "a trapped error shows no alert";
}

// The debug view reaches the machine of its own run only, through the protocol's
// control and never through the machine's class.
TEST_F(DebuggedRun, TheDebugControlReachesOnlyTheMachineOfItsRun)
{
    EXPECT_EQ(debug_run_number(nullptr), 0);
    gExitStates.UseDebugger = true;
    session.SetList("10 A=1\n20 GOTO 10\n");
    ASSERT_EQ(session.PrepareRun({}), TRunPrepared::Ready) << alerts.Last();
    const int64_t run = debug_run_number(session.VMachine());
    ASSERT_NE(run, 0);
    int reached = 0;
    session.WithDebugger(run + 1, [&](TDebugControl&) { ++reached; });
    EXPECT_EQ(reached, 0) << "another run's view";
    session.WithDebugger(run, [&](TDebugControl& control) {
        ++reached;
        EXPECT_EQ(control.RunNumber(), run);
        control.AddBreakPoint(20, TBreakPointSet::EVERY_LINE);
    });
    EXPECT_EQ(reached, 1);
    ASSERT_TRUE(session.RunBasic({}));
    ASSERT_TRUE(sink.WaitFor("dbbr 20"));
    session.KillBasic();
    session.WithDebugger(run, [&](TDebugControl&) { ++reached; });
    EXPECT_EQ(reached, 1) << "the killed machine is no longer reached";
}

TEST_F(DebuggedRun, AMachineWithoutTheDebuggerHasNoDebugRun)
{
    session.SetList("10 A=1\n");
    ASSERT_EQ(session.PrepareRun({}), TRunPrepared::Ready);
    ASSERT_NE(session.VMachine(), nullptr);
    EXPECT_EQ(debug_run_number(session.VMachine()), 0);
    bool reached = false;
    session.WithDebugger(0, [&](TDebugControl&) { reached = true; });
    EXPECT_FALSE(reached);
}

TEST_F(DebuggedRun, WithoutUseDebuggerNothingIsReported)
{
    session.SetList("10 A=1\n");
    ASSERT_EQ(session.PrepareRun({}), TRunPrepared::Ready);
    EXPECT_EQ(dynamic_cast<TDebugger*>(session.VMachine()), nullptr);
    ASSERT_TRUE(session.RunBasic({}));
    EXPECT_FALSE(session.WaitForRun(std::chrono::steady_clock::now() + std::chrono::seconds(20)).TimedOut);
    EXPECT_TRUE(sink.Lines().empty());
}

}  // namespace
