// Which bits of a value later instructions use. Where the code reads the
// status word (r2 as a source), LLVM reads the whole word to take one flag
// from it (mov r2, r12; rra r12; and #1, r12 is the zero flag), and a bit
// or two are made in line from the 8086 flags far more cheaply than the
// whole word; and a byte instruction's result often goes where its high
// byte, which the MSP430 clears, is never read. A backward analysis over
// each function's graph follows each register's demanded bits through
// moves, masks, shifts and byte swaps; anything it does not follow
// (arithmetic's carries aside) demands all. Calls join the functions: a
// callee's arguments are what its entry demands, its results what its
// direct callers use, and all of them where it escapes.
#pragma once

#include <array>
#include <vector>

#include "picture/module.h"

namespace msp430_to_8086 {

struct DemandedBits {
  // For each statement that reads the status word, the bits of it that are
  // used (0FFFFh where the analysis cannot tell); 0 for any other.
  std::vector<unsigned> status;
  // For each statement that writes a register, the bits of its result that
  // are used: a byte instruction's clearing of the high byte is needed only
  // where they reach above bit 7. 0FFFFh for any other statement.
  std::vector<unsigned> result;
  // For each statement, the registers whose values later instructions use
  // (bit N for rN, r4-r15).
  std::vector<unsigned> registers_live_after;
};

// `flags_read_after` is flags_read_after's result: an instruction whose
// flags are read uses every bit of its operands.
DemandedBits demanded_bits(const Module& module, const std::vector<unsigned>& flags_read_after);

// By register number, r0-r15: the bits of each that are used.
using RegisterDemand = std::array<unsigned, 16>;

// What an instruction other than a call, return or branch demands before
// it, from what is demanded after it: of each register, of the status word
// (r2 as its source) and of its register result. `flags_read` are the
// flags read after it; `known_destination` the number its register
// destination holds before it, or -1.
struct InstructionDemand {
  RegisterDemand before;
  unsigned status = 0;
  unsigned result = 0;
};
InstructionDemand instruction_demand(const Statement& instruction, const RegisterDemand& after,
                                     unsigned flags_read, long known_destination);

}  // namespace msp430_to_8086
