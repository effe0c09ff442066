#include "table/flag_meaning.h"

namespace msp430_to_8086 {

FlagState flags_after(Producer producer, const FlagState& before) {
  switch (producer) {
    case Producer::kKept:
      return before;
    case Producer::kAddition:
    case Producer::kShiftRight:
      return {Carry::kDirect, true, true, true};
    case Producer::kSubtraction:
      return {Carry::kInverted, true, true, true};
    case Producer::kLogic:
      return {Carry::kNotZero, true, true, true};
    case Producer::kExclusiveOr:
      return {Carry::kNotZero, true, true, false};
    case Producer::kStep:
      return {Carry::kUnknown, true, true, true};
    case Producer::kDoubleStep:
      return {Carry::kUnknown, true, true, false};
    case Producer::kRotateCarry:
      return {Carry::kDirect, false, false, false};
    case Producer::kCarryOnly: {
      FlagState after = before;
      after.carry = Carry::kDirect;
      return after;
    }
    case Producer::kUnknown:
      break;
  }
  return {};
}

}  // namespace msp430_to_8086
