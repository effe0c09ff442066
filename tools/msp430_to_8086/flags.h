// The MSP430 condition flags: which instruction reads and writes which, and
// which flags are still to be read after each statement. The 8086 has the
// same four flags, but its instructions set them in other places (the carry
// after a subtraction, the flags of AND/OR/INC), so the translator must know
// where a flag is still wanted.
#pragma once

#include <string>
#include <vector>

#include "source.h"

namespace msp430_to_8086 {

enum Flag : unsigned {
  kCarry = 1,
  kZero = 2,
  kNegative = 4,
  kOverflow = 8,
  kAllFlags = 15,
};

struct InstructionInfo {
  const char* mnemonic;
  int operands;
  unsigned reads;
  unsigned writes;
  bool ends_block;  // control never falls through to the next statement
};

// The instruction's entry, or nullptr for a mnemonic the translator does not know.
const InstructionInfo* instruction_info(const std::string& mnemonic);

// For each statement, the flags that a later instruction reads before any
// instruction writes them. Throws where flags would be read across a label:
// a block must set the flags it tests.
std::vector<unsigned> live_flags_after(const std::vector<Statement>& statements);

}  // namespace msp430_to_8086
