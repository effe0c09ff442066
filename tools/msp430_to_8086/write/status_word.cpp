#include "write/status_word.h"

namespace msp430_to_8086 {

unsigned status_reader_for(const FlagState& flags) {
  if (!flags.zero || !flags.negative || !flags.overflow) return 0;
  switch (flags.carry) {
    case Carry::kDirect:
      return kStatusDirect;
    case Carry::kInverted:
      return kStatusInverted;
    case Carry::kNotZero:
      return kStatusNotZero;
    case Carry::kUnknown:
      break;
  }
  return 0;
}

std::vector<StatusBit> status_bits(const FlagState& flags, unsigned demanded) {
  std::vector<StatusBit> bits;
  if (demanded & 1) {
    switch (flags.carry) {
      case Carry::kDirect:
        bits.push_back({"jnc", 1});
        break;
      case Carry::kInverted:
        bits.push_back({"jc", 1});
        break;
      case Carry::kNotZero:
        bits.push_back({"jz", 1});
        break;
      case Carry::kUnknown:
        return {};
    }
  }
  const struct {
    unsigned bit;
    bool known;
    const char* skip;
  } kOthers[] = {
      {2, flags.zero, "jnz"}, {4, flags.negative, "jns"}, {0x100, flags.overflow, "jno"}};
  for (const auto& other : kOthers) {
    if ((demanded & other.bit) == 0) continue;
    if (!other.known) return {};
    bits.push_back({other.skip, other.bit});
  }
  if (bits.size() > 2) return {};
  return bits;
}

const char* status_reader_name(unsigned reader) {
  switch (reader) {
    case kStatusDirect:
      return "msp430_status_direct";
    case kStatusInverted:
      return "msp430_status_inverted";
    default:
      return "msp430_status_not_zero";
  }
}

// Each reader leaves the status word in BX and keeps every other register
// and the flags: the carry to bit 0 as the MSP430 means it, Z (ZF, 8086
// bit 6) to bit 1, N (SF, bit 7) to bit 2, V (OF, bit 11) to bit 8.
std::string status_reader_definitions(unsigned used) {
  if (used == 0) return "";
  constexpr const char* kEntry = "\tpushf\n\tpush ax\n\tpushf\n\tpop ax\n";
  std::string text;
  if (used & kStatusDirect)
    text += std::string("msp430_status_direct:\n") + kEntry + "\tjmp msp430_status_rest\n";
  if (used & kStatusInverted)
    text += std::string("msp430_status_inverted:\n") + kEntry +
            "\txor al, 1\n\tjmp msp430_status_rest\n";
  if (used & kStatusNotZero)
    text += std::string("msp430_status_not_zero:\n") + kEntry +
            "\tand al, 0FEh\n\ttest al, 40h\n\tjnz msp430_status_rest\n\tor al, 1\n";
  // SF and ZF rotate from bits 7 and 6 of the byte to 2 and 1.
  text +=
      "msp430_status_rest:\n"
      "\tmov bl, al\n\tand bl, 0C0h\n\trol bl, 1\n\trol bl, 1\n\trol bl, 1\n"
      "\tand al, 1\n\tor bl, al\n"
      "\tmov bh, ah\n\tand bh, 8\n\tshr bh, 1\n\tshr bh, 1\n\tshr bh, 1\n"
      "\tpop ax\n\tpopf\n\tret\n";
  return text;
}

}  // namespace msp430_to_8086
