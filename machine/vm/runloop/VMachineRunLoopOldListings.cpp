// The dispatch loop of the runs under the old-listings setting (VMachineRunCodes.h): one
// for a machine that watches assignments, one for the others.

#include "machine/vm/runloop/VMachineRunCodes.h"

template void TVMachine::RunLoopAs<TVMachine::TLoopMode<true, false>>();
template void TVMachine::RunLoopAs<TVMachine::TLoopMode<true, true>>();
