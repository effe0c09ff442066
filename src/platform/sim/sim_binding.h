// Binds the platform interface to a simulated PC, for the native build.
#pragma once

#include <bitset>

#include "sim/machine.h"

namespace platform {

// Thrown once the program has ended on the machine (DOS terminate), so that
// the native run returns to whoever started it.
struct ProgramEnded {};

// The machine the platform operations act on; must be set before a run.
void bind_machine(sim::Machine* machine);

// The PSP offsets that psp_byte has read since the machine was bound, so a
// test can tell whether the program kept to the command tail's area.
const std::bitset<256>& psp_offsets_read();

}  // namespace platform
