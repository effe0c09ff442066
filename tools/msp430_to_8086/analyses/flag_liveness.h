// Which MSP430 flags are still to be read after each statement. The 8086
// has the same four flags, but its instructions set them in other places
// (the carry after a subtraction, the flags of AND/OR/INC), so the
// translator must know where a flag is still wanted.
#pragma once

#include <vector>

#include "read/source.h"

namespace msp430_to_8086 {

// For each statement, the flags that a later instruction reads before any
// instruction writes them, by the rows of the table of forms. Throws where
// flags would be read across a label (a block must set the flags it tests)
// and at an instruction no row takes.
std::vector<unsigned> live_flags_after(const std::vector<Statement>& statements);

}  // namespace msp430_to_8086
