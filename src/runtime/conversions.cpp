// Numbers to text and back. Everything here is integer work; the only real
// operation is hex_value's last step, a 32-bit integer made a double.
#include "runtime/conversions.h"

#include "runtime/errors.h"
#include "runtime/inlining.h"

namespace runtime {
namespace {

// The digit's value, or 16 for a byte that is no hexadecimal digit.
std::uint8_t hex_digit(std::uint8_t byte) {
  const std::uint8_t letter = byte | 0x20;
  if (byte >= '0' && byte <= '9') return static_cast<std::uint8_t>(byte - '0');
  if (letter >= 'a' && letter <= 'f') return static_cast<std::uint8_t>(letter - 'a' + 10);
  return 16;
}

// The nearest integer to a real given as its sign, its power of two and its
// significand from the leading 1 down: `window` the top 16 bits, `below` the
// 16 after them, with bit 0 also set when any bit further down is. The value
// is window x 2^(exponent - 15) and more. Zero and the subnormals have the
// lowest exponent and give 0; infinities and NaNs have the highest and
// overflow.
std::int16_t nearest(bool negative, int exponent, std::uint16_t window, std::uint16_t below,
                     const void* caller) {
  // Below 0.5 in magnitude the nearest is 0.
  if (exponent < -1) return 0;
  if (exponent > 15) raise_error_from(kOverflow, caller);
  // The whole part: the window shifted down to the units, a whole byte first
  // where it can, as a 16-bit processor shifts one bit at a time.
  int shift = 15 - exponent;
  std::uint16_t whole = window;
  if (shift >= 8) {
    whole = static_cast<std::uint16_t>(whole >> 8);
    shift -= 8;
  }
  whole = static_cast<std::uint16_t>(whole >> shift);
  // The bits below the units, shifted up to the top: the half bit first.
  const std::uint32_t fraction = (std::uint32_t{window} << 16 | below) << (exponent + 1);
  const std::uint16_t top = static_cast<std::uint16_t>(fraction >> 16);
  // Above half, or half exactly and odd: up, to the even one on a tie.
  std::uint16_t up = 0;
  if (top > 0x8000 ||
      (top == 0x8000 && (static_cast<std::uint16_t>(fraction) != 0 || (whole & 1) != 0))) {
    up = 1;
  }
  if (whole > (negative ? 0x8000u : 0x7FFFu) - up) raise_error_from(kOverflow, caller);
  whole = static_cast<std::uint16_t>(whole + up);
  return static_cast<std::int16_t>(negative ? 0u - whole : whole);
}

}  // namespace

// The digits come from 16-bit halves: a 16-bit processor shifts a 32-bit
// value one bit at a time.
QUORVANE_REPORTS_CALLER Text hex_text(std::int32_t value) {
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
QUORVANE_REPORTS_CALLER double hex_value(const TextView& text) {
  const std::uint8_t* at = text.bytes;
  const std::uint8_t* const end = at + text.length;
  while (at < end && (*at == ' ' || *at == '\t' || *at == '\n')) ++at;
  // The value in 16-bit halves, each digit shifted in by 4.
  std::uint16_t upper = 0;
  std::uint16_t lower = 0;
  if (end - at >= 2 && at[0] == '&' && (at[1] | 0x20) == 'h') {
    for (at += 2; at < end; ++at) {
      const std::uint8_t digit = hex_digit(*at);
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

// A double's top word holds the sign, 11 exponent bits and 4 of the
// fraction; the 16 bits of the window below the leading 1 are those 4 and 11
// of the next word.
QUORVANE_REPORTS_CALLER std::int16_t round_to_int16(double value) {
  std::uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const std::uint16_t top = static_cast<std::uint16_t>(bits >> 48);
  const std::uint16_t second = static_cast<std::uint16_t>(bits >> 32);
  const std::uint16_t third = static_cast<std::uint16_t>(bits >> 16);
  std::uint16_t below = static_cast<std::uint16_t>(second << 11 | third >> 5);
  if (((third & 0x1F) | static_cast<std::uint16_t>(bits)) != 0) below |= 1;
  return nearest((top & 0x8000) != 0, static_cast<int>((top >> 4) & 0x7FF) - 1023,
                 static_cast<std::uint16_t>(0x8000 | (top & 0xF) << 11 | second >> 5), below,
                 __builtin_return_address(0));
}

// A single's top word holds the sign, 8 exponent bits and 7 of the fraction;
// the low word the other 16.
QUORVANE_REPORTS_CALLER std::int16_t round_to_int16(float value) {
  std::uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const std::uint16_t top = static_cast<std::uint16_t>(bits >> 16);
  const std::uint16_t low = static_cast<std::uint16_t>(bits);
  return nearest((top & 0x8000) != 0, static_cast<int>((top >> 7) & 0xFF) - 127,
                 static_cast<std::uint16_t>(0x8000 | (top & 0x7F) << 8 | low >> 8),
                 static_cast<std::uint16_t>(low << 8), __builtin_return_address(0));
}

}  // namespace runtime
