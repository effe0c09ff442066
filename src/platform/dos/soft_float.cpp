#include "platform/dos/soft_float.h"

namespace soft_float {
namespace {

constexpr Single kSingleSign = 0x80000000u;
constexpr int kSingleFractionBits = 23;
constexpr Single kSingleFraction = (Single{1} << kSingleFractionBits) - 1;
constexpr Single kSingleHidden = Single{1} << kSingleFractionBits;
constexpr int kSingleExponentMax = 0xFF;  // infinities and NaNs

// The high half of a double: sign, 11 exponent bits, 20 fraction bits.
constexpr int kDoubleHighFractionBits = 20;
constexpr std::uint32_t kDoubleHighFraction = (std::uint32_t{1} << kDoubleHighFractionBits) - 1;
constexpr int kDoubleExponentMax = 0x7FF;
constexpr int kDoubleBias = 1023;
// A single's exponent field becomes a double's by this much.
constexpr int kRebias = kDoubleBias - 127;
// A single's 23 fraction bits: the top 20 in the high half, 3 in the low one.
constexpr int kHighShift = kSingleFractionBits - kDoubleHighFractionBits;

Double join(std::uint32_t high, std::uint32_t low) {
  return Double{high} << 32 | low;
}

int single_exponent(Single value) {
  return static_cast<int>((value >> kSingleFractionBits) & kSingleExponentMax);
}

}  // namespace

// Doubles are built from two 32-bit halves, which 16-bit code handles far
// more cheaply than 64-bit shifts. An infinity or a NaN keeps its fraction,
// so a NaN stays a NaN.
Double double_from_single(Single value) {
  const std::uint32_t sign = value & kSingleSign;
  int exponent = single_exponent(value);
  std::uint32_t fraction = value & kSingleFraction;
  if (exponent == kSingleExponentMax) {
    exponent = kDoubleExponentMax - kRebias;
  } else if (exponent == 0) {
    if (fraction == 0) return join(sign, 0);
    // A subnormal single is a normal double: its top bit becomes the hidden one.
    exponent = 1;
    while ((fraction & kSingleHidden) == 0) {
      fraction <<= 1;
      --exponent;
    }
    fraction &= kSingleFraction;
  }
  const std::uint32_t high =
      sign | static_cast<std::uint32_t>(exponent + kRebias) << kDoubleHighFractionBits |
      fraction >> kHighShift;
  return join(high, fraction << (32 - kHighShift));
}

Double double_from_int32(std::int32_t value) {
  if (value == 0) return 0;
  const std::uint32_t sign = value < 0 ? kSingleSign : 0;
  std::uint32_t normalised =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  int top_bit = 31;
  while ((normalised & kSingleSign) == 0) {
    normalised <<= 1;
    --top_bit;
  }
  // Below the hidden bit 31: 20 bits for the high half, 11 for the low one.
  constexpr int kLowBits = 32 - kDoubleHighFractionBits - 1;
  const std::uint32_t high =
      sign | static_cast<std::uint32_t>(top_bit + kDoubleBias) << kDoubleHighFractionBits |
      (normalised >> kLowBits & kDoubleHighFraction);
  return join(high, normalised << (32 - kLowBits));
}

}  // namespace soft_float
