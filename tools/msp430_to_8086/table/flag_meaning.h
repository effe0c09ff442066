// What the 8086 flags mean for the MSP430 flags, after the last instruction
// that set them. The 8086 keeps Z, N (SF) and V (OF) where the MSP430 does,
// after most instructions; the carry is the same after an addition or shift,
// the inverse after a subtraction or comparison (the MSP430 sets it when
// there is no borrow), and after AND, BIT and XOR the MSP430 sets it to
// "not zero" where the 8086 clears it.
#pragma once

namespace msp430_to_8086 {

enum class Carry { kUnknown, kDirect, kInverted, kNotZero };

struct FlagState {
  Carry carry = Carry::kUnknown;
  bool zero = false;
  bool negative = false;
  bool overflow = false;
};

// The 8086 instruction whose flags the MSP430 instruction leaves.
enum class Producer {
  kKept,         // no flag changes (MOV, PUSH; BIS and BIC keep them by PUSHF/POPF)
  kAddition,     // ADD, ADC, SHL by 1
  kSubtraction,  // SUB, SBB, CMP, and TEST x, x standing for CMP #0
  kLogic,        // AND, TEST
  kExclusiveOr,  // XOR: the MSP430 sets V when both operands are negative
  kStep,         // INC or DEC: the carry unchanged
  kDoubleStep,   // INC or DEC twice: the first step's overflow is lost
  kShiftRight,   // SAR by 1
  kRotateCarry,  // RCR by 1: only the carry and the overflow
  kCarryOnly,    // CLC, STC: the carry, the others as they were
  kUnknown,      // a call: the flags are undefined
};

// The meaning of the 8086 flags after `producer`, given their meaning before.
FlagState flags_after(Producer producer, const FlagState& before);

}  // namespace msp430_to_8086
