// The debug view's copy of the variables, kept from the machine's snapshots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/DebugProtocol.h"
#include "debugger/DebugVarTable.h"
#include "tests/debugger/DebuggerTestSupport.h"

namespace {

TEST_F(DebuggerTest, VarTableFollowsARunFromItsSnapshots)
{
    Load("10 A%=-5: S$=\"\": X=0.1\n20 DIM X(2,3)\n30 X(2,3)=7: X(0,1)=2000000!\n40 SWAP A%,B%\n");
    TDebugVarTable table;
    table.SetFrom(mid);
    ASSERT_NE(table.Find("A%"), nullptr);
    EXPECT_EQ(table.Find("A%")->RowText(0), "A% : 0");
    Start();
    ASSERT_EQ(WaitEnd(), 0) << alerts.Last();
    for (const platform::Message& message : sink->Messages()) {
        if (message.what == debug_msg::VarsUpdated) table.ApplyUpdate(message);
        if (message.what == debug_msg::VarReset) table.ApplyReset(message);
    }
    EXPECT_EQ(table.Find("A%")->RowText(0), "A% : 0");
    EXPECT_EQ(table.Find("B%")->RowText(0), "B% : -5");
    EXPECT_EQ(table.Find("S$")->RowText(0), "S$ : ");
    const TDebugVar* x = table.Find("X!");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->ElementCount(), 12);
    EXPECT_EQ(x->RowText(0), "X! : 0.1");  // the plain variable of the same name
    EXPECT_EQ(x->RowText(12), "X!(2,3) : 7");
    EXPECT_EQ(x->RowText(2), "X!(0,1) : 2e+06");
    EXPECT_EQ(x->RowText(5), "X!(1,0) : 0");
}

// An old listing's FOR keeps the limit and step it reads once in variables of the
// compiler's own: the list shows the program's variables only, before and after a run.
TEST_F(DebuggerTest, VarTableLeavesOutTheVariablesTheCompilerMakes)
{
    oldListings = true;
    Load("10 N=2:FOR I=1 TO N STEP N/2:N=9:NEXT\n");
    ASSERT_GT(mid.VarInfoMap.size(), 2u) << "the FOR keeps no variable of its own";
    TDebugVarTable table;
    table.SetFrom(mid);
    Start();
    ASSERT_EQ(WaitEnd(), 0) << alerts.Last();
    size_t updates = 0;
    for (const platform::Message& message : sink->Messages()) {
        if (message.what != debug_msg::VarsUpdated) continue;
        debug_msg::for_each_value(message, [&](const std::string& name, int32_t, const std::string&) {
            EXPECT_NE(name.front(), '@') << name << " is sent to the view";
            ++updates;
        });
        table.ApplyUpdate(message);
    }
    EXPECT_GT(updates, 0u);
    std::vector<std::string> shown;
    for (const auto& [name, var] : table.Vars()) shown.push_back(name);
    EXPECT_EQ(shown, (std::vector<std::string>{"I!", "N!"}));
    EXPECT_EQ(table.Find("I!")->RowText(0), "I! : 3");
}

// Under the setting a line that does not compile raises its error when the run reaches
// it: the names only its readings made are no variables of the program, whatever the
// readings tried (a statement, an IF, a loop with a name made whole).
TEST_F(DebuggerTest, VarTableLeavesOutTheNamesOfLinesThatDoNotCompile)
{
    oldListings = true;
    Load("10 A=1\n20 PRNT% A\n30 IF TOTAL%=1 PRINT 2\n40 FORM=1TOVECTOR\n");
    TDebugVarTable table;
    table.SetFrom(mid);
    std::vector<std::string> shown;
    for (const auto& [name, var] : table.Vars()) shown.push_back(name);
    EXPECT_EQ(shown, (std::vector<std::string>{"A!"}));
}

// A line whose statement does not compile is left out whole: the variables only it
// names are none of the program's, those of the statements after the faulty one too.
TEST_F(DebuggerTest, VarTableShowsOnlyTheVariablesOfLinesThatCompile)
{
    oldListings = true;
    // clang-format off
    const struct { const char* program; std::vector<std::string> shown; } cases[] = {
        {"10 A=1\n20 VEC=2:B=3\n30 FORI=1TOVECTOR:PRNT%=4\n40 PRINT \"END\"\n", {"A!", "B!", "VEC!"}},
        {"20 IF A=1 THEN PRNT 2\n30 FORI=1TOVECTOR:PRINT I:NEXT\n", {}},
        // A name that a line which compiles names too is the program's.
        {"10 FORI=1TOVECTOR:PRNT%=4:Q=1\n20 PRNT%=PRNT%+1\n", {"PRNT%"}},
        {"10 Q=1\n20 FORI=1TOVECTOR:PRNT%=4:Q=2\n", {"Q!"}},
        // A loop that finds no NEXT does not compile; its body's lines do.
        {"10 FOR J=1 TO 2:K=1\n20 L=2\n", {"L!"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        machine.reset();
        mid.Clear();
        Load(c.program);
        TDebugVarTable table;
        table.SetFrom(mid);
        std::vector<std::string> shown;
        for (const auto& [name, var] : table.Vars()) shown.push_back(name);
        EXPECT_EQ(shown, c.shown) << c.program;
    }
}

TEST(DebugVarTable, MalformedOrForeignSnapshotsChangeNothing)
{
    TDebugVarTable table;
    platform::Message reset(debug_msg::VarReset);
    reset.AddString(debug_msg::VarName, "A!");
    EXPECT_EQ(table.ApplyReset(reset), "");  // no type, no value
    reset.AddInt32(debug_msg::VarType, tkSingle);
    reset.AddInt32(debug_msg::DimSize, 3);
    reset.AddString(debug_msg::Value, "1");
    EXPECT_EQ(table.ApplyReset(reset), "A!");

    platform::Message update(debug_msg::VarsUpdated);
    for (const auto& [name, element] : {std::pair<const char*, int32_t>{"A!", 4}, {"A!", -1}, {"Q!", 0}, {"A!", 3}}) {
        update.AddString(debug_msg::VarName, name);
        update.AddInt32(debug_msg::DimIdx, element);
        update.AddString(debug_msg::Value, "9");
    }
    const auto changed = table.ApplyUpdate(update);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (std::pair<std::string, int32_t>{"A!", 3}));
    EXPECT_EQ(table.Find("A!")->RowText(3), "A!(2) : 9");
}

}  // namespace
