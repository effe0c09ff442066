// The console number forms. A real is expanded exactly from its bit pattern
// with integer arithmetic only, so no real operation is needed.
#include "runtime/number_form.h"

namespace runtime {

namespace {

// An exact expansion has at most 113 digits: 2^24 times 5^149 for the
// smallest reals, 39 digits for the largest.
constexpr int kExpansionDigits = 116;
constexpr int kShownDigits = 7;
// The shown digits and the one that rounds them. Rounding the expansion to 16
// digits first never moves the eighth digit of a single (checked over every
// value), so the eighth digit of the exact expansion decides.
constexpr int kKeptDigits = kShownDigits + 1;

// The most steps of 2 or 5 one pass may take: a digit times the factor, plus
// the carry, stays below 2^32.
constexpr int kMostDoublings = 28;
constexpr int kMostQuintuplings = 12;

std::uint8_t* write_digits(std::uint32_t magnitude, std::uint8_t* out) {
  std::uint8_t reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<std::uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *out++ = reversed[--count];
  return out;
}

int finish(std::uint8_t* out, std::uint8_t* end) {
  *end++ = ' ';
  return static_cast<int>(end - out);
}

// A decimal integer, least significant digit first.
struct Expansion {
  std::uint8_t digits[kExpansionDigits];
  int length;
};

void multiply(Expansion& number, std::uint32_t factor) {
  std::uint32_t carry = 0;
  for (int i = 0; i < number.length; ++i) {
    const std::uint32_t product = number.digits[i] * factor + carry;
    number.digits[i] = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  while (carry != 0) {
    number.digits[number.length++] = static_cast<std::uint8_t>(carry % 10);
    carry /= 10;
  }
}

// Multiplies by base^exponent, in as few passes as cannot overflow.
void multiply_by_power(Expansion& number, std::uint32_t base, int exponent, int most_steps) {
  while (exponent > 0) {
    const int steps = exponent < most_steps ? exponent : most_steps;
    std::uint32_t factor = 1;
    for (int i = 0; i < steps; ++i) factor *= base;
    multiply(number, factor);
    exponent -= steps;
  }
}

// Rounds to the shown digits, half up by the next one. Returns true when the
// carry ran out in front: the digits then read 1000000.
bool round_to_shown(std::uint8_t* digits) {
  bool carry = digits[kShownDigits] >= 5;
  for (int i = kShownDigits - 1; carry && i >= 0; --i) {
    carry = ++digits[i] == 10;
    if (carry) digits[i] = 0;
  }
  if (carry) digits[0] = 1;
  return carry;
}

// `digits` (n of them, no trailing zero) read as 0.d1d2...dn x 10^point.
std::uint8_t* write_fixed(const std::uint8_t* digits, int n, int point, std::uint8_t* out) {
  if (point <= 0) {
    *out++ = '.';
    for (int i = point; i < 0; ++i) *out++ = '0';
  }
  for (int i = 0; i < n || i < point; ++i) {
    if (i == point && point > 0) *out++ = '.';
    *out++ = static_cast<std::uint8_t>('0' + (i < n ? digits[i] : 0));
  }
  return out;
}

// The first digit, the others after a point, then the power of ten.
std::uint8_t* write_scientific(const std::uint8_t* digits, int n, int point, std::uint8_t* out) {
  out = write_fixed(digits, n, 1, out);
  const int exponent = point - 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  *out++ = static_cast<std::uint8_t>('0' + magnitude / 10);
  *out++ = static_cast<std::uint8_t>('0' + magnitude % 10);
  return out;
}

// The exact decimal expansion of mantissa x 2^binary_exponent: returns the
// power of ten that the expansion's digits are to be scaled by, since
// m x 2^-k is m x 5^k x 10^-k.
int expand(std::uint32_t mantissa, int binary_exponent, Expansion& number) {
  number.length = 0;
  for (; mantissa != 0; mantissa /= 10) {
    number.digits[number.length++] = static_cast<std::uint8_t>(mantissa % 10);
  }
  if (binary_exponent >= 0) {
    multiply_by_power(number, 2, binary_exponent, kMostDoublings);
    return 0;
  }
  multiply_by_power(number, 5, -binary_exponent, kMostQuintuplings);
  return binary_exponent;
}

std::uint8_t* write_word(const char* word, std::uint8_t* out) {
  while (*word != 0) *out++ = static_cast<std::uint8_t>(*word++);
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
  const bool negative = (bits >> 31) != 0;
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;

  if (biased_exponent == 0xFF) {
    out[0] = negative && mantissa == 0 ? '-' : ' ';
    return finish(out, write_word(mantissa == 0 ? "INF" : "NAN", out + 1));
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
  while ((mantissa & 1) == 0 && binary_exponent < 0) {
    mantissa >>= 1;
    ++binary_exponent;
  }

  Expansion number;
  const int decimal_exponent = expand(mantissa, binary_exponent, number);

  std::uint8_t digits[kKeptDigits];
  for (int i = 0; i < kKeptDigits; ++i) {
    const int index = number.length - 1 - i;
    digits[i] = index >= 0 ? number.digits[index] : 0;
  }
  int point = number.length + decimal_exponent;
  if (round_to_shown(digits)) ++point;
  int n = kShownDigits;
  while (digits[n - 1] == 0) --n;

  out[0] = negative ? '-' : ' ';
  const bool fixed = point <= kShownDigits && point - n >= -kShownDigits;
  std::uint8_t* const end =
      fixed ? write_fixed(digits, n, point, out + 1) : write_scientific(digits, n, point, out + 1);
  return finish(out, end);
}

}  // namespace runtime
