#include "platform/dos/soft_float.h"

namespace soft_float {
namespace {

constexpr std::uint32_t kSign = 0x80000000u;
// The high half of a double: sign, 11 exponent bits, 20 fraction bits.
constexpr int kDoubleHighFractionBits = 20;
constexpr std::uint32_t kDoubleHighFraction = (std::uint32_t{1} << kDoubleHighFractionBits) - 1;
constexpr int kDoubleBias = 1023;

}  // namespace

// The double is built from two 32-bit halves, which 16-bit code handles far
// more cheaply than 64-bit shifts.
Double double_from_int32(std::int32_t value) {
  if (value == 0) return 0;
  const std::uint32_t sign = value < 0 ? kSign : 0;
  std::uint32_t normalised =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Whole bytes and nibbles first: a 16-bit processor shifts 32 bits one
  // bit at a time.
  int top_bit = 31;
  for (int step = 16; step >= 4; step /= 2) {
    if ((normalised >> (32 - step)) == 0) {
      normalised <<= step;
      top_bit -= step;
    }
  }
  while ((normalised & kSign) == 0) {
    normalised <<= 1;
    --top_bit;
  }
  // Below the hidden bit 31: 20 bits for the high half, 11 for the low one.
  constexpr int kLowBits = 32 - kDoubleHighFractionBits - 1;
  const std::uint32_t high =
      sign | static_cast<std::uint32_t>(top_bit + kDoubleBias) << kDoubleHighFractionBits |
      (normalised >> kLowBits & kDoubleHighFraction);
  return Double{high} << 32 | normalised << (32 - kLowBits);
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
