#pragma once
// Runs a list with the machine's value stack filled, before the run starts, to a given
// room below its limit: the program's own pushes then meet the limit where a test wants
// them to, without the million GOSUBs it would take to get there (a second or so each
// run under the sanitizers). The entries below are numbers the program never reaches.

#include <algorithm>
#include <cstddef>
#include <string>

#include "language/Compiler.h"
#include "language/MidCode.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "machine/vm/VMachine.h"
#include "tests/machine/runplan/FusedPlainRun.h"

class TMachineNearStackLimit : public TVMachine {
public:
    using TVMachine::TVMachine;
    ~TMachineNearStackLimit() override { ValueStack.swap(FilledStack()); }
    TMachineNearStackLimit(const TMachineNearStackLimit&) = delete;
    TMachineNearStackLimit& operator=(const TMachineNearStackLimit&) = delete;

    // Fills the stack until `room` more entries fit. The storage, grown to the limit,
    // passes from each machine to the next: fresh storage of that size costs far more
    // under the sanitizers than filling it again.
    void LeaveRoom(std::size_t room)
    {
        ValueStack.swap(FilledStack());
        while (ValueStack.Grow(VALUE_STACK_LIMIT)) {}
        // Down to where no run has been, so that nothing a run left stays below the next.
        while (ValueStack.size() > std::min(UNTOUCHED, VALUE_STACK_LIMIT - room)) ValueStack.pop_back();
        while (ValueStack.size() + room < VALUE_STACK_LIMIT) PushInt(0);
    }

private:
    // Below the most room any test leaves, with room to spare.
    static constexpr std::size_t UNTOUCHED = VALUE_STACK_LIMIT - 256;

    static TValueStack& FilledStack()
    {
        static TValueStack filled;
        return filled;
    }
};

// Compiles `list` and runs it to its end on the calling thread with `room` entries left
// on the value stack, with the fast paths or without.
inline TRunShown run_with_room(const std::string& list, std::size_t room, bool fusion)
{
    TMidCode& mid = cleared_mid_code();
    int32_t mode = 0;
    TCompiler compiler(&mid, nullptr, 0);
    TRunShown shown;
    shown.ended = true;
    if (!compiler.Compile(list.c_str(), &mode)) return shown;
    shown.compiled = true;
    TBasicRsrc rsrc;
    TMachineNearStackLimit machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    machine.SetRuntimeCompatiMode(mode);
    machine.SetFusion(fusion);
    if (!machine.SetStartPos(TRunRequest{})) return shown;
    machine.LeaveRoom(room);
    machine.Execute();
    return shown_after(machine, rsrc, mid);
}
