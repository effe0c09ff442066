// Which MSP430 flags are still to be read after each statement. The 8086
// has the same four flags, but its instructions set them in other places
// (the carry after a subtraction, the flags of AND/OR/INC), so the
// translator must know where a flag is still wanted.
#pragma once

#include <vector>

#include "picture/module.h"

namespace msp430_to_8086 {

// For each statement of the module, the flags that a later instruction
// reads before any instruction writes them, by the rows of the table of
// forms, over each function's graph; for a label, those read after it.
// Refuses a label that something outside the graph may reach (the entry,
// a label whose address is taken) where flags are read that were set
// before it, and an instruction that no row takes.
std::vector<unsigned> flags_read_after(const Module& module);

}  // namespace msp430_to_8086
