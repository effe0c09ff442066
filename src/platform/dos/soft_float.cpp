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

constexpr Double kDoubleSign = Double{1} << 63;
constexpr int kDoubleFractionBits = 52;
constexpr Double kDoubleExponentMax = 0x7FF;
constexpr Double kDoubleInfinity = kDoubleExponentMax << kDoubleFractionBits;
constexpr Double kDoubleQuiet = Double{1} << (kDoubleFractionBits - 1);
constexpr int kDoubleBias = 1023;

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

Single add_finite(Single a, Single b) {
  int exponent_a = effective_exponent(a);
  int exponent_b = effective_exponent(b);
  Single significand_a = wide_significand(a);
  Single significand_b = wide_significand(b);
  if (exponent_a < exponent_b || (exponent_a == exponent_b && significand_a < significand_b)) {
    const Single swapped = a;
    a = b;
    b = swapped;
    const int swapped_exponent = exponent_a;
    exponent_a = exponent_b;
    exponent_b = swapped_exponent;
    const Single swapped_significand = significand_a;
    significand_a = significand_b;
    significand_b = swapped_significand;
  }
  significand_b = shift_right_sticky(significand_b, exponent_a - exponent_b);

  const Single sign = a & kSingleSign;
  int exponent = exponent_a;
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
  return pack_single(sign, exponent, wide);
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

Double double_from_single(Single value) {
  const Double sign = Double{value & kSingleSign} << 32;
  const int exponent = single_exponent(value);
  Double fraction = value & kSingleFraction;
  constexpr int kWidening = kDoubleFractionBits - kSingleFractionBits;
  if (exponent == kSingleExponentMax) {
    const Double quiet = fraction != 0 ? kDoubleQuiet : 0;
    return sign | kDoubleInfinity | fraction << kWidening | quiet;
  }
  if (exponent == 0) {
    if (fraction == 0) return sign;
    // A subnormal single is a normal double: move its top bit to the hidden place.
    int normal_exponent = 1 - kSingleBias + kDoubleBias;
    while ((fraction & kSingleHidden) == 0) {
      fraction <<= 1;
      --normal_exponent;
    }
    return sign | Double(normal_exponent) << kDoubleFractionBits |
           (fraction & kSingleFraction) << kWidening;
  }
  return sign | Double(exponent - kSingleBias + kDoubleBias) << kDoubleFractionBits |
         fraction << kWidening;
}

Double double_from_int32(std::int32_t value) {
  if (value == 0) return 0;
  const Double sign = value < 0 ? kDoubleSign : 0;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  int top_bit = 31;
  while ((magnitude >> top_bit) == 0) --top_bit;
  const Double fraction = (Double{magnitude} << (kDoubleFractionBits - top_bit)) &
                          ((Double{1} << kDoubleFractionBits) - 1);
  return sign | Double(top_bit + kDoubleBias) << kDoubleFractionBits | fraction;
}

Order double_compare(Double a, Double b) {
  const Double magnitude_a = a & ~kDoubleSign;
  const Double magnitude_b = b & ~kDoubleSign;
  if (magnitude_a > kDoubleInfinity || magnitude_b > kDoubleInfinity) return Order::unordered;
  if (magnitude_a == 0 && magnitude_b == 0) return Order::equal;
  if (a == b) return Order::equal;
  const bool negative_a = (a & kDoubleSign) != 0;
  const bool negative_b = (b & kDoubleSign) != 0;
  if (negative_a != negative_b) return negative_a ? Order::less : Order::greater;
  const bool larger_magnitude = magnitude_a > magnitude_b;
  return larger_magnitude != negative_a ? Order::greater : Order::less;
}

}  // namespace soft_float
