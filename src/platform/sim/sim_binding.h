// Binds the platform interface to a simulated PC, for the native build.
#pragma once

#include "sim/machine.h"

namespace platform {

// Thrown once the program has ended on the machine (DOS terminate), so that
// the native run returns to whoever started it.
struct ProgramEnded {};

// The machine the platform operations act on; must be set before a run.
void bind_machine(sim::Machine* machine);

}  // namespace platform
