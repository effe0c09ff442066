#include "platform/dos/soft_float.h"

namespace soft_float {
namespace {

constexpr std::uint32_t kSign = 0x80000000u;
// The high half of a double: sign, 11 exponent bits, 20 fraction bits.
constexpr int kDoubleHighFractionBits = 20;
constexpr std::uint32_t kDoubleHighFraction = (std::uint32_t{1} << kDoubleHighFractionBits) - 1;
constexpr int kDoubleBias = 1023;

}  // namespace

// The double is built from 16-bit words, which 16-bit code handles far more
// cheaply than 32- or 64-bit shifts: the magnitude normalised in two words,
// whole words, bytes and nibbles first, then the four words of the double.
Double double_from_int32(std::int32_t value) {
  if (value == 0) return 0;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::uint16_t high = static_cast<std::uint16_t>(magnitude >> 16);
  std::uint16_t low = static_cast<std::uint16_t>(magnitude);
  int top_bit = 31;
  if (high == 0) {
    high = low;
    low = 0;
    top_bit -= 16;
  }
  if ((high >> 8) == 0) {
    high = static_cast<std::uint16_t>(high << 8 | low >> 8);
    low = static_cast<std::uint16_t>(low << 8);
    top_bit -= 8;
  }
  if ((high >> 12) == 0) {
    high = static_cast<std::uint16_t>(high << 4 | low >> 12);
    low = static_cast<std::uint16_t>(low << 4);
    top_bit -= 4;
  }
  while ((high & 0x8000) == 0) {
    high = static_cast<std::uint16_t>(high << 1 | low >> 15);
    low = static_cast<std::uint16_t>(low << 1);
    --top_bit;
  }
  // Below the hidden bit, 15 bits of the high word and 16 of the low one:
  // the double's top word takes the sign, the exponent and 4 of them.
  const std::uint16_t sign = value < 0 ? 0x8000 : 0;
  const std::uint16_t exponent = static_cast<std::uint16_t>(top_bit + kDoubleBias);
  const std::uint16_t word3 =
      static_cast<std::uint16_t>(sign | exponent << 4 | ((high & 0x7FFF) >> 11));
  const std::uint16_t word2 = static_cast<std::uint16_t>(high << 5 | low >> 11);
  const std::uint16_t word1 = static_cast<std::uint16_t>(low << 5);
  return Double{word3} << 48 | Double{word2} << 32 | Double{word1} << 16;
}

// Below 2^31 the value is an int32's. From 2^31 it is normalised already,
// its top bit the hidden bit.
Double double_from_uint32(std::uint32_t value) {
  if ((value & kSign) == 0) return double_from_int32(static_cast<std::int32_t>(value));
  constexpr int kLowBits = 32 - kDoubleHighFractionBits - 1;
  const std::uint32_t high = static_cast<std::uint32_t>(31 + kDoubleBias)
                                 << kDoubleHighFractionBits |
                             (value >> kLowBits & kDoubleHighFraction);
  return Double{high} << 32 | value << (32 - kLowBits);
}

}  // namespace soft_float
