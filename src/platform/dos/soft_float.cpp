#include "platform/dos/soft_float.h"

namespace soft_float {
namespace {

constexpr Single kSingleSign = 0x80000000u;
constexpr int kSingleFractionBits = 23;
constexpr Single kSingleFraction = (Single{1} << kSingleFractionBits) - 1;
constexpr Single kSingleHidden = Single{1} << kSingleFractionBits;
constexpr int kSingleExponentMax = 0xFF;  // infinities and NaNs
constexpr Single kSingleInfinity = Single{kSingleExponentMax} << kSingleFractionBits;
constexpr Single kSingleQuiet = Single{1} << (kSingleFractionBits - 1);
constexpr Single kSingleDefaultNan = kSingleSign | kSingleInfinity | kSingleQuiet;
constexpr int kSingleBias = 127;

// The high half of a double: sign, 11 exponent bits, 20 fraction bits.
constexpr int kDoubleHighFractionBits = 20;
constexpr std::uint32_t kDoubleHighFraction = (std::uint32_t{1} << kDoubleHighFractionBits) - 1;
constexpr std::uint32_t kDoubleHighInfinity = std::uint32_t{0x7FF} << kDoubleHighFractionBits;
constexpr std::uint32_t kDoubleHighQuiet = std::uint32_t{1} << (kDoubleHighFractionBits - 1);
constexpr int kDoubleBias = 1023;
// A single's 23 fraction bits: the top 20 in the high half, 3 in the low one.
constexpr int kHighShift = kSingleFractionBits - kDoubleHighFractionBits;

Double join(std::uint32_t high, std::uint32_t low) {
  return Double{high} << 32 | low;
}

// Sums keep 7 bits below the significand's last one: the guard bit, the
// round bit and a sticky bit, with room to spare; the hidden bit sits at
// bit 30, so a carry still fits in 32 bits.
constexpr int kExtraBits = 7;
constexpr Single kExtraHalf = Single{1} << (kExtraBits - 1);
constexpr Single kExtraMask = (Single{1} << kExtraBits) - 1;
constexpr Single kWideHidden = kSingleHidden << kExtraBits;

int single_exponent(Single value) {
  return static_cast<int>((value >> kSingleFractionBits) & kSingleExponentMax);
}

bool single_is_nan(Single value) {
  return (value & ~kSingleSign) > kSingleInfinity;
}

// The significand with its hidden bit, widened; subnormals count as exponent
// 1 without the hidden bit, so both kinds line up the same way.
Single wide_significand(Single value) {
  const Single fraction = value & kSingleFraction;
  return (single_exponent(value) == 0 ? fraction : fraction | kSingleHidden) << kExtraBits;
}

int effective_exponent(Single value) {
  const int exponent = single_exponent(value);
  return exponent == 0 ? 1 : exponent;
}

// Shifts right, folding every bit shifted out into bit 0 (sticky).
Single shift_right_sticky(Single significand, int count) {
  if (count == 0) return significand;
  if (count >= 32) return significand != 0 ? 1 : 0;
  const Single lost = significand & ((Single{1} << count) - 1);
  return (significand >> count) | (lost != 0 ? 1 : 0);
}

// Rounds a wide significand with its exponent and packs it: an exponent of 1
// without the hidden bit is a subnormal, a carry out of the top gives the
// next binade, and too large an exponent gives infinity.
Single pack_single(Single sign, int exponent, Single wide) {
  const Single rest = wide & kExtraMask;
  Single significand = wide >> kExtraBits;
  if (rest > kExtraHalf || (rest == kExtraHalf && (significand & 1) != 0)) ++significand;
  if (significand > (kSingleHidden | kSingleFraction)) {
    significand >>= 1;
    ++exponent;
  }
  if (exponent >= kSingleExponentMax) return sign | kSingleInfinity;
  const Single exponent_field = (significand & kSingleHidden) != 0 ? Single(exponent) : 0;
  return sign | exponent_field << kSingleFractionBits | (significand & kSingleFraction);
}

// The operand of larger magnitude (larger bit pattern without the sign) sets
// the exponent and the sign; the other is aligned to it.
Single add_finite(Single a, Single b) {
  if ((a & ~kSingleSign) < (b & ~kSingleSign)) {
    const Single larger = b;
    b = a;
    a = larger;
  }
  int exponent = effective_exponent(a);
  const Single significand_a = wide_significand(a);
  const Single significand_b =
      shift_right_sticky(wide_significand(b), exponent - effective_exponent(b));
  Single wide;
  if (((a ^ b) & kSingleSign) == 0) {
    wide = significand_a + significand_b;
    if (wide >= kWideHidden << 1) {
      wide = shift_right_sticky(wide, 1);
      ++exponent;
    }
  } else {
    wide = significand_a - significand_b;
    // An exact cancellation is +0 when rounding to nearest.
    if (wide == 0) return 0;
    while (wide < kWideHidden && exponent > 1) {
      wide <<= 1;
      --exponent;
    }
  }
  return pack_single(a & kSingleSign, exponent, wide);
}

}  // namespace

Single single_add(Single a, Single b) {
  if (single_is_nan(a)) return a | kSingleQuiet;
  if (single_is_nan(b)) return b | kSingleQuiet;
  const bool a_infinite = (a & ~kSingleSign) == kSingleInfinity;
  const bool b_infinite = (b & ~kSingleSign) == kSingleInfinity;
  if (a_infinite && b_infinite && a != b) return kSingleDefaultNan;
  if (a_infinite) return a;
  if (b_infinite) return b;
  // Zeros: -0 only when both are -0; otherwise a zero leaves the other as is.
  if ((a & ~kSingleSign) == 0 && (b & ~kSingleSign) == 0) return a & b;
  if ((a & ~kSingleSign) == 0) return b;
  if ((b & ~kSingleSign) == 0) return a;
  return add_finite(a, b);
}

Single single_subtract(Single a, Single b) {
  return single_add(a, single_is_nan(b) ? b : b ^ kSingleSign);
}

// Doubles are built and taken apart as two 32-bit halves, which 16-bit code
// handles far more cheaply than 64-bit shifts.
Double double_from_single(Single value) {
  const std::uint32_t sign = value & kSingleSign;
  const int exponent = single_exponent(value);
  std::uint32_t fraction = value & kSingleFraction;
  std::uint32_t high;
  if (exponent == kSingleExponentMax) {
    const std::uint32_t quiet = fraction != 0 ? kDoubleHighQuiet : 0;
    high = sign | kDoubleHighInfinity | fraction >> kHighShift | quiet;
  } else if (exponent == 0 && fraction == 0) {
    high = sign;
  } else {
    int double_exponent = exponent - kSingleBias + kDoubleBias;
    if (exponent == 0) {
      // A subnormal single is a normal double: its top bit becomes the hidden one.
      double_exponent = 1 - kSingleBias + kDoubleBias;
      while ((fraction & kSingleHidden) == 0) {
        fraction <<= 1;
        --double_exponent;
      }
      fraction &= kSingleFraction;
    }
    high = sign | static_cast<std::uint32_t>(double_exponent) << kDoubleHighFractionBits |
           fraction >> kHighShift;
  }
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

Order double_compare(Double a, Double b) {
  const std::uint32_t high_a = static_cast<std::uint32_t>(a >> 32);
  const std::uint32_t high_b = static_cast<std::uint32_t>(b >> 32);
  const std::uint32_t low_a = static_cast<std::uint32_t>(a);
  const std::uint32_t low_b = static_cast<std::uint32_t>(b);
  const std::uint32_t magnitude_a = high_a & ~kSingleSign;
  const std::uint32_t magnitude_b = high_b & ~kSingleSign;
  const auto is_nan = [](std::uint32_t magnitude, std::uint32_t low) {
    return magnitude > kDoubleHighInfinity || (magnitude == kDoubleHighInfinity && low != 0);
  };
  if (is_nan(magnitude_a, low_a) || is_nan(magnitude_b, low_b)) return Order::unordered;
  const bool zero_a = (magnitude_a | low_a) == 0;
  const bool zero_b = (magnitude_b | low_b) == 0;
  if ((zero_a && zero_b) || a == b) return Order::equal;
  const bool negative_a = (high_a & kSingleSign) != 0;
  const bool negative_b = (high_b & kSingleSign) != 0;
  if (negative_a != negative_b) return negative_a ? Order::less : Order::greater;
  const bool larger_magnitude =
      magnitude_a != magnitude_b ? magnitude_a > magnitude_b : low_a > low_b;
  return larger_magnitude != negative_a ? Order::greater : Order::less;
}

}  // namespace soft_float
