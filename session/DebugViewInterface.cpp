/*
 * A machine's run number via TDebugControl; null or a non-debugging machine gives 0.
 */
#include "session/DebugViewInterface.h"

#include "debugger/DebugProtocol.h"
#include "machine/vm/VMachine.h"

int64_t debug_run_number(const TVMachine* machine)
{
    const auto* control = dynamic_cast<const TDebugControl*>(machine);
    return control != nullptr ? control->RunNumber() : 0;
}
