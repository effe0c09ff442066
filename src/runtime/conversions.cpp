// Numbers to text and back. Everything here is integer work; the only real
// operation is hex_value's last step, a 32-bit integer made a double.
#include "runtime/conversions.h"

#include "runtime/errors.h"

namespace runtime {
namespace {

// The digit's value, or 16 for a byte that is no hexadecimal digit.
std::uint32_t hex_digit(std::uint8_t byte) {
  const std::uint8_t letter = byte | 0x20;
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (letter >= 'a' && letter <= 'f') return letter - 'a' + 10;
  return 16;
}

// A double given as its high and low words. The significand's top 21 bits,
// shifted so that the units bit lands in bit 0, give the magnitude; the bits
// shifted out, with the low word, decide the rounding. Zero and the
// subnormals have the lowest exponent and give 0; infinities and NaNs have
// the highest and overflow. All of it is on 16-bit words: the significand
// is its top 5 bits and the 16 below them, and the shift moves whole words
// first, so no shift takes more than 15.
std::int16_t nearest(std::uint32_t high, std::uint32_t low, const void* caller) {
  const std::uint16_t top = static_cast<std::uint16_t>(high >> 16);
  const int exponent = ((top >> 4) & 0x7FF) - 1023;
  // Below 0.5 in magnitude the nearest is 0.
  if (exponent < -1) return 0;
  std::uint32_t magnitude = 0x10000;
  if (exponent <= 15) {
    const std::uint16_t upper = static_cast<std::uint16_t>((top & 0xF) | 0x10);
    const std::uint16_t lower = static_cast<std::uint16_t>(high);
    const int shift = 20 - exponent;
    // Above half, or half exactly: what decides the rounding.
    bool above = false;
    bool exactly_half = false;
    if (shift >= 16) {
      const int within = shift - 16;
      magnitude = upper >> within;
      if (within == 0) {
        above = lower > 0x8000;
        exactly_half = lower == 0x8000;
      } else {
        const std::uint16_t fraction = upper & ((1u << within) - 1);
        const std::uint16_t half = static_cast<std::uint16_t>(1u << (within - 1));
        above = fraction > half || (fraction == half && lower != 0);
        exactly_half = fraction == half && lower == 0;
      }
    } else {
      magnitude = static_cast<std::uint16_t>(upper << (16 - shift) | lower >> shift);
      const std::uint16_t fraction = lower & ((1u << shift) - 1);
      const std::uint16_t half = static_cast<std::uint16_t>(1u << (shift - 1));
      above = fraction > half;
      exactly_half = fraction == half;
    }
    if (above || (exactly_half && (low != 0 || (magnitude & 1) != 0))) ++magnitude;
  }
  const bool negative = (top >> 15) != 0;
  if (magnitude > (negative ? 0x8000u : 0x7FFFu)) raise_error_from(kOverflow, caller);
  return static_cast<std::int16_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

// The digits come from 16-bit halves: a 16-bit processor shifts a 32-bit
// value one bit at a time.
[[gnu::noinline]] Text hex_text(std::int32_t value) {
  std::uint8_t digits[8];
  int first = sizeof digits;
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  std::uint16_t half = static_cast<std::uint16_t>(bits);
  std::uint16_t upper = static_cast<std::uint16_t>(bits >> 16);
  for (int in_half = 0;; ++in_half) {
    if (in_half == 4) {
      half = upper;
      upper = 0;
      in_half = 0;
    }
    digits[--first] = "0123456789ABCDEF"[half & 0xF];
    half = static_cast<std::uint16_t>(half >> 4);
    if (half == 0 && upper == 0) break;
  }
  Text text = Text::with_length(static_cast<std::int16_t>(sizeof digits - first),
                                __builtin_return_address(0));
  __builtin_memcpy(text.bytes_for_writing(), digits + first, sizeof digits - first);
  return text;
}

// Only the "&H" form is read: any other text, and "&H" without a digit, gives
// 0. Any byte that is no digit ends the number, a type suffix included; more
// digits than 32 bits hold are an overflow.
[[gnu::noinline]] double hex_value(const TextView& text) {
  const std::uint8_t* at = text.bytes;
  const std::uint8_t* const end = at + text.length;
  while (at < end && (*at == ' ' || *at == '\t' || *at == '\n')) ++at;
  // The value in 16-bit halves, each digit shifted in by 4.
  std::uint16_t upper = 0;
  std::uint16_t lower = 0;
  if (end - at >= 2 && at[0] == '&' && (at[1] | 0x20) == 'h') {
    for (at += 2; at < end; ++at) {
      const std::uint32_t digit = hex_digit(*at);
      if (digit == 16) break;
      if (upper >> 12 != 0) raise_error_from(kOverflow, __builtin_return_address(0));
      upper = static_cast<std::uint16_t>(upper << 4 | lower >> 12);
      lower = static_cast<std::uint16_t>(lower << 4 | digit);
    }
  }
  const std::int32_t number = upper == 0
                                  ? static_cast<std::int16_t>(lower)
                                  : static_cast<std::int32_t>(std::uint32_t{upper} << 16 | lower);
  return number;
}

[[gnu::noinline]] std::int16_t round_to_int16(double value) {
  std::uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return nearest(static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits),
                 __builtin_return_address(0));
}

// The single's bits moved into a double's high and low words: its exponent
// rebiased, its fraction below the double's 20 high bits. Zero and the
// subnormals then still lie far below 0.5, and infinities and NaNs far above
// 32767, which is all that the rounding asks of them.
[[gnu::noinline]] std::int16_t round_to_int16(float value) {
  constexpr std::uint32_t kRebias = std::uint32_t{1023 - 127} << 20;
  std::uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const std::uint32_t high = (bits & 0x80000000u) | (((bits & 0x7FFFFFFFu) >> 3) + kRebias);
  return nearest(high, bits << 29, __builtin_return_address(0));
}

}  // namespace runtime
