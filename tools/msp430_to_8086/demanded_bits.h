// Which bits of the status word later instructions use, where the code
// reads it (r2 as a source): LLVM reads the whole word to take one flag
// from it (mov r2, r12; rra r12; and #1, r12 is the zero flag), and a bit
// or two are made in line from the 8086 flags far more cheaply than the
// whole word. A backward analysis over each function's blocks follows each
// register's demanded bits through moves, masks, shifts and byte swaps;
// anything it does not follow (arithmetic's carries aside) demands all.
#pragma once

#include <vector>

#include "source.h"

namespace msp430_to_8086 {

// For each statement that reads the status word, the bits of it that are
// used (0FFFFh where the analysis cannot tell); 0 for any other. `live_flags`
// is live_flags_after's result: an instruction whose flags are read uses
// every bit of its operands.
std::vector<unsigned> demanded_status_bits(const std::vector<Statement>& statements,
                                           const std::vector<unsigned>& live_flags);

}  // namespace msp430_to_8086
