/*
 * Maps key texts to debugger commands through one table read in both directions, and decides for
 * each command and run stand whether a press is taken and acts.
 */
#include "debugger/DebugKeys.h"

namespace {

struct TDebugKeyRow {
    TDebugCommand command;
    const char* keys;
};

// clang-format off
constexpr TDebugKeyRow kDebugKeys[] = {
    {TDebugCommand::Run,        "F5"},
    {TDebugCommand::StepOver,   "F10"},
    {TDebugCommand::StepIn,     "F11"},
    {TDebugCommand::StepOut,    "Shift+F11"},
    {TDebugCommand::Kill,       "Shift+F5"},
    {TDebugCommand::BreakPoint, "F9"},
};
// clang-format on

}  // namespace

std::optional<TDebugCommand> debug_command_of_key(std::string_view keys)
{
    for (const TDebugKeyRow& row : kDebugKeys)
        if (keys == row.keys) return row.command;
    return std::nullopt;
}

const char* debug_key_of_command(TDebugCommand command)
{
    for (const TDebugKeyRow& row : kDebugKeys)
        if (row.command == command) return row.keys;
    return "";
}

TDebugKeyVerdict debug_key_verdict(TDebugCommand command, TDebugStand stand)
{
    // Without a debugged run the verdict keeps its defaults: not taken, so the key goes to the
    // window.
    if (stand == TDebugStand::None) return {};
    switch (command) {
    case TDebugCommand::Kill:
    // Kill and the break point toggle act in every stand of a run; the stepping commands and Run
    // act only in a break.
    case TDebugCommand::BreakPoint: return {true, true, nullptr};
    case TDebugCommand::Run:
    case TDebugCommand::StepOver:
    case TDebugCommand::StepIn:
    case TDebugCommand::StepOut: break;
    }
    switch (stand) {
    case TDebugStand::Break: return {true, true, nullptr};
    case TDebugStand::Input: return {true, false, "The program waits for input in the run window."};
    case TDebugStand::Running: return {true, false, "The program runs: Pause stops it first."};
    case TDebugStand::None: break;
    }
    return {};
}
