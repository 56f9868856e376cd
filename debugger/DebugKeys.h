#pragma once
// The debugger's keys. While a debugged run is on, they are the debugger's in every
// window of the application, the run window included: none of them ever reaches the
// program (as a function key of the emulated machine) or does what it does elsewhere
// (F10 opening the main window's menus, F11 the run window's full screen). A key
// whose command cannot act now is refused, with a word that says why; without a
// debugged run the keys are the windows' own again.

#include <cstdint>
#include <optional>
#include <string_view>

enum class TDebugCommand {
    Run,
    StepOver,
    StepIn,
    StepOut,
    Kill,
    BreakPoint,  // sets or clears the break point of the current line
};

inline constexpr TDebugCommand kDebugCommands[] = {
    TDebugCommand::Run,     TDebugCommand::StepOver, TDebugCommand::StepIn,
    TDebugCommand::StepOut, TDebugCommand::Kill,     TDebugCommand::BreakPoint,
};

// Where the debugged run stands.
enum class TDebugStand {
    None,     // no debugged run: the keys are not the debugger's
    Running,  // the program runs
    Break,    // it waits in a break point, a step's end or a pause
    Input,    // it waits for keys typed in the run window (INPUT, LINE INPUT, INPUT$)
};

// The command of a key as Qt's portable text names it ("F5", "Shift+F11"); none for
// another key.
std::optional<TDebugCommand> debug_command_of_key(std::string_view keys);
// The key of a command, in the same form.
const char* debug_key_of_command(TDebugCommand command);

// What a press of a command's key does where the run stands.
struct TDebugKeyVerdict {
    bool Taken = false;             // the key is the debugger's: it goes nowhere else
    bool Acts = false;              // the command acts now
    const char* Refusal = nullptr;  // else why not: a text of the locale kit
};
TDebugKeyVerdict debug_key_verdict(TDebugCommand command, TDebugStand stand);
