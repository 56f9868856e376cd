// The dispatch loop of the runs without the old-listings setting (VMachineRunCodes.h):
// one for a machine that watches assignments, one for the others.

#include "machine/vm/runloop/VMachineRunCodes.h"

template void TVMachine::RunLoopAs<TVMachine::TLoopMode<false, false>>();
template void TVMachine::RunLoopAs<TVMachine::TLoopMode<false, true>>();
