// The debugger's keys: which key is which command, and what a press does where a
// debugged run stands.

#include <gtest/gtest.h>

#include <string>

#include "debugger/DebugKeys.h"

namespace {

TEST(DebugKeyTable, EachKeyNamesOneCommandAndBack)
{
    // Each command must survive the round trip from command to key and back to the same command.
    for (const TDebugCommand command : kDebugCommands)
        EXPECT_EQ(debug_command_of_key(debug_key_of_command(command)), command) << debug_key_of_command(command);
    // Function keys outside the table, modified keys and the empty string must all name no
    // command.
    for (const char* other : {"F1", "F6", "Shift+F10", "Ctrl+F5", "F12", ""})
        EXPECT_FALSE(debug_command_of_key(other)) << other;
}

TEST(DebugKeyTable, APressActsOrIsRefusedWhileADebuggedRunIsOnAndIsNotTakenWithoutOne)
{
    using C = TDebugCommand;
    using S = TDebugStand;
    // One row gives a command, the stand of the run, and the expected Taken and Acts flags.
    struct Case {
        C command;
        S stand;
        bool taken, acts;
    };
    // clang-format off
    const Case cases[] = {
        {C::Run,        S::None,    false, false},
        {C::StepOver,   S::None,    false, false},
        {C::Kill,       S::None,    false, false},
        {C::BreakPoint, S::None,    false, false},
        {C::Run,        S::Break,   true,  true},
        {C::StepOver,   S::Break,   true,  true},
        {C::StepIn,     S::Break,   true,  true},
        {C::StepOut,    S::Break,   true,  true},
        {C::Kill,       S::Break,   true,  true},
        {C::BreakPoint, S::Break,   true,  true},
        {C::Run,        S::Input,   true,  false},
        {C::StepOver,   S::Input,   true,  false},
        {C::StepIn,     S::Input,   true,  false},
        {C::StepOut,    S::Input,   true,  false},
        {C::Kill,       S::Input,   true,  true},
        {C::BreakPoint, S::Input,   true,  true},
        {C::Run,        S::Running, true,  false},
        {C::StepOut,    S::Running, true,  false},
        {C::Kill,       S::Running, true,  true},
        {C::BreakPoint, S::Running, true,  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each failure is labelled with the key's name and the stand's number.
        SCOPED_TRACE(std::string(debug_key_of_command(c.command)) + " in stand " +
                     std::to_string(static_cast<int>(c.stand)));
        const TDebugKeyVerdict verdict = debug_key_verdict(c.command, c.stand);
        EXPECT_EQ(verdict.Taken, c.taken);
        EXPECT_EQ(verdict.Acts, c.acts);
        // A refusal text must exist exactly for keys that are taken but do not act, such as Run
        // during Input. Untaken keys and acting keys carry none.
        EXPECT_EQ(verdict.Refusal != nullptr, c.taken && !c.acts) << "a refused key says why";
    }
}

}  // namespace
