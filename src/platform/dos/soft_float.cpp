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

// The significand with its hidden bit, widened; a subnormal counts as
// exponent 1 without the hidden bit, so both kinds line up the same way.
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
  if (count >= 32) return significand != 0 ? 1 : 0;
  const Single lost = significand & ((Single{1} << count) - 1);
  return (significand >> count) | (lost != 0 ? 1 : 0);
}

}  // namespace

// The operand of larger magnitude (larger bit pattern without the sign) sets
// the exponent and the sign, and it is the NaN if there is one; the other is
// aligned to it.
Single single_add(Single a, Single b) {
  if ((a & ~kSingleSign) < (b & ~kSingleSign)) {
    const Single larger = b;
    b = a;
    a = larger;
  }
  // An infinity stays, unless the other is the opposite infinity; a NaN stays
  // a NaN, quiet.
  if (single_exponent(a) == kSingleExponentMax) {
    return (a & kSingleFraction) != 0 || (a ^ b) == kSingleSign ? a | kSingleQuiet : a;
  }
  // A zero needs no case of its own: -0 comes out only when both are -0.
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
  const Single sign = a & kSingleSign;
  if (exponent >= kSingleExponentMax) return sign | kSingleInfinity;
  const Single rest = wide & kExtraMask;
  Single significand = wide >> kExtraBits;
  if (rest > kExtraHalf || (rest == kExtraHalf && (significand & 1) != 0)) ++significand;
  // The hidden bit adds 1 to the exponent field below it, a subnormal has
  // none, and a carry out of the rounding steps into the next binade (or to
  // infinity) by the same addition.
  return sign | ((Single(exponent - 1) << kSingleFractionBits) + significand);
}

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

// With the sign moved into two's complement, the bit patterns of singles
// order as their values do.
bool single_at_most(Single a, Single b) {
  if (single_is_nan(a) || single_is_nan(b)) return false;
  const auto ordered = [](Single value) {
    const auto magnitude = static_cast<std::int32_t>(value & ~kSingleSign);
    return (value & kSingleSign) != 0 ? -magnitude : magnitude;
  };
  return ordered(a) <= ordered(b);
}

}  // namespace soft_float
