#include "platform/dos/soft_float.h"

namespace soft_float {
namespace {

constexpr std::uint32_t kSign = 0x80000000u;
// The high half of a double: sign, 11 exponent bits, 20 fraction bits.
constexpr int kDoubleHighFractionBits = 20;
constexpr std::uint32_t kDoubleHighFraction = (std::uint32_t{1} << kDoubleHighFractionBits) - 1;
constexpr int kDoubleBias = 1023;

}  // namespace

// The magnitude's leading 1 is found on a 16-bit half and the magnitude
// shifted once, by a count, to bring it to bit 31; the double is then built
// from 16-bit words, which 16-bit code handles far more cheaply than 32- or
// 64-bit shifts.
Double double_from_int32(std::int32_t value) {
  if (value == 0) return 0;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::uint16_t upper = static_cast<std::uint16_t>(magnitude >> 16);
  int top_bit = upper != 0 ? 16 : 0;
  for (std::uint16_t rest = upper != 0 ? upper : static_cast<std::uint16_t>(magnitude); rest > 1;
       rest = static_cast<std::uint16_t>(rest >> 1)) {
    ++top_bit;
  }
  const std::uint32_t normalised = magnitude << (31 - top_bit);
  const std::uint16_t high = static_cast<std::uint16_t>(normalised >> 16);
  const std::uint16_t low = static_cast<std::uint16_t>(normalised);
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
