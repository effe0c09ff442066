// One MSP430 instruction as 8086 instructions.
#pragma once

#include <string>
#include <vector>

#include "registers.h"
#include "source.h"

namespace msp430_to_8086 {

// What the 8086 flags mean for the MSP430 flags, after the last instruction
// that set them. The 8086 keeps Z, N (SF) and V (OF) where the MSP430 does,
// after most instructions; the carry is the same after an addition or shift,
// the inverse after a subtraction or comparison (the MSP430 sets it when
// there is no borrow), and after AND, BIT and XOR the MSP430 sets it to
// "not zero" where the 8086 clears it.
enum class Carry { kUnknown, kDirect, kInverted, kNotZero };

struct FlagState {
  Carry carry = Carry::kUnknown;
  bool zero = false;
  bool negative = false;
  bool overflow = false;
};

// The status word as data: one routine for each meaning of the carry, which
// the output defines when it uses them.
enum StatusReader : unsigned {
  kStatusDirect = 1,
  kStatusInverted = 2,
  kStatusNotZero = 4,
};

struct CodeState {
  std::vector<std::string> lines;
  // Where the callee-saved registers live in the function being translated.
  RegisterMap registers;
  // BP holds the value of SP, so a stack operand x(r1) is [bp+x].
  bool bp_holds_sp = false;
  // The register the last instruction set to 1 (mov #1, rN), or -1.
  int holds_one = -1;
  FlagState flags;
  unsigned status_readers = 0;
};

// Appends the 8086 form of `instruction`; `live_after` are the flags that
// later instructions read (see live_flags_after).
void translate_instruction(const Statement& instruction, unsigned live_after, CodeState& code);

// At a label: nothing is known of BP, of the flags or of register values.
void enter_block(CodeState& code);

// The routines for the status word, for the readers in `used`.
std::string status_reader_definitions(unsigned used);

}  // namespace msp430_to_8086
