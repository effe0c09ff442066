// The console number forms. A real is expanded exactly from its bit pattern
// with integer arithmetic only, so no real operation is needed.
#include "runtime/number_form.h"

namespace runtime {

namespace {

// A single is m x 2^e with m below 2^24: at most 113 decimal digits, for
// 2^24 x 5^149, the smallest reals; 39 for the largest.
constexpr int kExpansionDigits = 116;
constexpr int kShownDigits = 7;
constexpr std::uint32_t kLeastShown = 1000000;  // 10^(kShownDigits - 1)
// Rounding the expansion to 16 digits first never moves the eighth digit of a
// single (checked over every value), so the eighth digit of the exact
// expansion decides.
constexpr int kKeptDigits = kShownDigits + 1;

// The decimal digits, most significant first, without leading zeros.
std::uint8_t* write_digits(std::uint32_t magnitude, std::uint8_t* out) {
  if (magnitude >= 10) out = write_digits(magnitude / 10, out);
  *out++ = static_cast<std::uint8_t>('0' + magnitude % 10);
  return out;
}

int finish(std::uint8_t* out, std::uint8_t* end) {
  *end++ = ' ';
  return static_cast<int>(end - out);
}

// Decimal digits, least significant first, times `factor` plus `carry`;
// returns the new digit count.
int multiply_add(std::uint8_t* digits, int count, std::uint32_t factor, std::uint32_t carry) {
  for (int i = 0; i < count; ++i) {
    carry += digits[i] * factor;
    digits[i] = static_cast<std::uint8_t>(carry % 10);
    carry /= 10;
  }
  for (; carry != 0; carry /= 10) digits[count++] = static_cast<std::uint8_t>(carry % 10);
  return count;
}

// `digits` (n of them, no trailing zero) read as 0.d1d2...dn x 10^point.
std::uint8_t* write_fixed(const std::uint8_t* digits, int n, int point, std::uint8_t* out) {
  if (point <= 0) {
    *out++ = '.';
    for (int i = point; i < 0; ++i) *out++ = '0';
  }
  for (int i = 0; i < n || i < point; ++i) {
    if (i == point && point > 0) *out++ = '.';
    *out++ = i < n ? digits[i] : '0';
  }
  return out;
}

// "E", the sign and two digits.
std::uint8_t* write_exponent(int exponent, std::uint8_t* out) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  *out++ = static_cast<std::uint8_t>('0' + magnitude / 10);
  *out++ = static_cast<std::uint8_t>('0' + magnitude % 10);
  return out;
}

}  // namespace

int integer_form(std::int16_t value, std::uint8_t* out) {
  std::uint16_t magnitude = static_cast<std::uint16_t>(value);
  if (value < 0) magnitude = static_cast<std::uint16_t>(0u - magnitude);
  out[0] = value < 0 ? '-' : ' ';
  return finish(out, write_digits(magnitude, out + 1));
}

// Infinities show as "INF" after their sign position; a NaN shows as " NAN ",
// whatever its sign bit. Negative zero shows as zero.
int single_form(float value, std::uint8_t* out) {
  std::uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  out[0] = (bits >> 31) != 0 ? '-' : ' ';
  if (biased_exponent == 0xFF) {
    if (mantissa != 0) out[0] = ' ';
    __builtin_memcpy(out + 1, mantissa != 0 ? "NAN" : "INF", 3);
    return finish(out, out + 4);
  }
  int binary_exponent = -149;
  if (biased_exponent != 0) {
    mantissa |= 0x800000;
    binary_exponent = biased_exponent - 150;
  }
  if (mantissa == 0) {
    out[0] = ' ';
    out[1] = '0';
    return finish(out, out + 2);
  }

  // The digits of m x 2^e, or for e = -k of m x 5^k, which is m x 2^-k x 10^k.
  // They stand in the program's data, which keeps the stack small.
  static std::uint8_t expansion[kExpansionDigits];
  int count = multiply_add(expansion, 0, 0, mantissa);
  for (int step = binary_exponent; step > 0; --step) count = multiply_add(expansion, count, 2, 0);
  for (int step = binary_exponent; step < 0; ++step) count = multiply_add(expansion, count, 5, 0);
  int point = count + (binary_exponent < 0 ? binary_exponent : 0);

  std::uint32_t kept = 0;
  for (int i = 1; i <= kKeptDigits; ++i) kept = kept * 10 + (i <= count ? expansion[count - i] : 0);
  std::uint32_t shown = (kept + 5) / 10;
  if (shown >= kLeastShown * 10) {
    shown /= 10;
    ++point;
  }
  int n = kShownDigits;
  for (; shown % 10 == 0; --n) shown /= 10;
  std::uint8_t digits[kShownDigits];
  write_digits(shown, digits);

  // E notation: the first digit, the others after a point, then the power of ten.
  const bool fixed = point <= kShownDigits && point - n >= -kShownDigits;
  std::uint8_t* end = write_fixed(digits, n, fixed ? point : 1, out + 1);
  if (!fixed) end = write_exponent(point - 1, end);
  return finish(out, end);
}

}  // namespace runtime
