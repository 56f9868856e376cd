// Statements that can take long on texts of megabytes ask for the stop request as
// they go, so Kill and the time-out end the run without waiting for them: the
// machine is told to stop before the statement runs, and the statement gives up
// part of the way, which ends the run there.

#include <gtest/gtest.h>

#include <string>

#include "tests/machine/vm/MachineTestSupport.h"

namespace {

using S = TStackData;

constexpr std::size_t MB = std::size_t{1} << 20;

class LongStatementsStop : public ::testing::Test {
protected:
    LongStatementsStop() : machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr)
    {
        TCodeBuilder(mid).Finish();
    }

    TMidCode mid;
    TBasicRsrc rsrc;
    TTestMachine machine;
};

TEST_F(LongStatementsStop, AJoinOfLongTextsGivesUpAndEndsTheRun)
{
    // Both the join that moves the left text to larger storage and the one that
    // appends in place. What it would have given is never left for the rest of the
    // statement to use.
    for (const bool roomy : {false, true}) {
        SCOPED_TRACE(roomy ? "in place" : "moved");
        machine.ValueStack.clear();
        std::string left(3 * MB, 'L');
        if (roomy) left.reserve(16 * MB);
        machine.Push(S::OwnedText(std::move(left)));
        machine.Push(S::OwnedText(std::string(5 * MB, 'R')));
        machine.Terminate();
        EXPECT_THROW(machine.Run(MakeCode(vcBAddString)), TVMachine::TGaveUpForStop);
    }
}

// The stop waits for the statement's end: a join short enough to need no question
// runs whole, never leaving its left text as if nothing had been joined.
TEST_F(LongStatementsStop, AShortJoinRunsWholeThoughTheRunIsStopping)
{
    machine.Push(S::OwnedText(std::string(3 * MB, 'L')));
    machine.Push(S::OwnedText("R"));
    machine.Terminate();
    machine.Run(MakeCode(vcBAddString));
    ASSERT_EQ(machine.ValueStack.size(), 1u);
    const std::string joined(machine.Pop().CString());
    EXPECT_EQ(joined.size(), 3 * MB + 1);
    EXPECT_EQ(joined.back(), 'R');
}

TEST_F(LongStatementsStop, AStoppedSearchEndsTheRun)
{
    machine.Terminate();
    machine.Push(S::OwnedText(std::string(4 * MB, 'X') + "Y"));
    machine.Push(S::OwnedText("Y"));
    EXPECT_THROW(machine.Run(MakeCode(vcInstr, false)), TVMachine::TGaveUpForStop);
}

TEST_F(LongStatementsStop, ASearchThatIsNotStoppedFindsTheEnd)
{
    machine.Push(S::OwnedText(std::string(4 * MB, 'X') + "Y"));
    machine.Push(S::OwnedText("Y"));
    machine.Run(MakeCode(vcInstr, false));
    ASSERT_EQ(machine.ValueStack.size(), 1u);
    EXPECT_EQ(machine.StackInt(machine.Pop()), static_cast<int32_t>(4 * MB + 1));
}

}  // namespace
