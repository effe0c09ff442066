// The engines that run the program on a simulated PC.
#pragma once

#include "sim/machine.h"

namespace pcsim {

// Runs the native build of the program on `machine`, whose PSP already holds
// the command tail (sim::build_psp). Returns once the program has ended (the
// machine's DOS says how); throws sim::Failure when the run cannot go on.
void run_native(sim::Machine& machine);

}  // namespace pcsim
