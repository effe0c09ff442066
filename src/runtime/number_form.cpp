// The console number forms. A number is expanded exactly from its binary form
// into decimal digits, one byte a digit, with no real operation and no
// multiply or divide: a 16-bit processor has neither for 32 bits.
#include "runtime/number_form.h"

namespace runtime {

namespace {

// A single is m x 2^e with m below 2^24: at most 112 decimal digits, for
// m x 5^149, the smallest reals; 39 for the largest.
constexpr int kExpansionDigits = 112;
constexpr int kShownDigits = 7;
// Stands before the most significant digit.
constexpr std::uint8_t kTop = 0xFF;

// The digits of the expansion, most significant first, after kTop and up to
// kLeastDigit; the bytes after that stay zero, so the digits read on past
// the last one as zeros.
std::uint8_t expansion[1 + kExpansionDigits + kShownDigits + 1];
std::uint8_t* const kLeastDigit = expansion + kExpansionDigits;

// The expansion doubled, or times five.
void scale(bool by_five) {
  std::uint8_t carry = 0;
  std::uint8_t* digit = kLeastDigit;
  for (; *digit != kTop; --digit) {
    const std::uint8_t was = *digit;
    if (by_five) {
      // 5d ends in 5 for an odd d and in 0 for an even one; d / 2 is carried.
      *digit = carry;
      if ((was & 1) != 0) *digit = static_cast<std::uint8_t>(carry + 5);
      carry = was >> 1;
    } else {
      std::uint8_t doubled = static_cast<std::uint8_t>(was + was + carry);
      carry = 0;
      if (doubled >= 10) {
        doubled = static_cast<std::uint8_t>(doubled - 10);
        carry = 1;
      }
      *digit = doubled;
    }
  }
  if (carry != 0) *digit-- = carry;
  *digit = kTop;
}

// The bits of `word` after the expansion's, from the top: each bit doubles
// the digits, which leaves the last one even, and a set bit adds 1 to it.
void add_bits(std::uint16_t word) {
  for (std::uint16_t bit = 0x8000; bit != 0; bit >>= 1) {
    scale(false);
    if ((word & bit) != 0) ++*kLeastDigit;
  }
}

// The form of `magnitude` x 2^exponent after the sign position. Rounding the
// expansion to 16 digits first never moves the eighth digit of a single
// (checked over every value), so the eighth digit of the exact expansion
// decides.
std::uint8_t* write_magnitude(std::uint32_t magnitude, int exponent, std::uint8_t* out) {
  kLeastDigit[-1] = kTop;
  *kLeastDigit = 0;
  add_bits(static_cast<std::uint16_t>(magnitude >> 16));
  add_bits(static_cast<std::uint16_t>(magnitude));
  // m x 2^e, or for e = -k m x 5^k, which is m x 2^-k x 10^k: the digits read
  // as 0.d1d2... x 10^point.
  int point = 0;
  for (; exponent > 0; --exponent) scale(false);
  for (; exponent < 0; ++exponent, --point) scale(true);
  std::uint8_t* digits = kLeastDigit;
  while (digits[-1] != kTop) --digits;
  point += static_cast<int>(kLeastDigit + 1 - digits);

  // Seven digits, rounded by the eighth; the carry turns nines into zeros.
  if (digits[kShownDigits] >= 5) {
    int i = kShownDigits;
    while (--i >= 0 && ++digits[i] == 10) digits[i] = 0;
    if (i < 0) {
      digits[0] = 1;
      ++point;
    }
  }
  int n = kShownDigits;
  while (n > 1 && digits[n - 1] == 0) --n;

  // E notation: the first digit, the others after a point, then the power of
  // ten, which is never 0 there.
  int shown_point = point;
  if (point > kShownDigits) shown_point = 1;
  if (point - n < -kShownDigits) shown_point = 1;
  for (int i = shown_point < 0 ? shown_point : 0; i < n || i < shown_point; ++i) {
    if (i == shown_point) *out++ = '.';
    *out++ = static_cast<std::uint8_t>('0' + (i < 0 ? 0 : digits[i]));
  }
  if (shown_point != point) {
    *out++ = 'E';
    *out++ = point < 1 ? '-' : '+';
    // The power's two digits, expanded where the digits were, from 00.
    kLeastDigit[-2] = kTop;
    kLeastDigit[-1] = 0;
    *kLeastDigit = 0;
    add_bits(static_cast<std::uint16_t>(point < 1 ? 1 - point : point - 1));
    *out++ = static_cast<std::uint8_t>('0' + kLeastDigit[-1]);
    *out++ = static_cast<std::uint8_t>('0' + *kLeastDigit);
  }
  return out;
}

int finish(std::uint8_t* out, std::uint8_t* end) {
  *end++ = ' ';
  return static_cast<int>(end - out);
}

}  // namespace

// An integer is its own expansion, and seven digits show it whole.
int integer_form(std::int16_t value, std::uint8_t* out) {
  std::uint16_t magnitude = static_cast<std::uint16_t>(value);
  if (value < 0) magnitude = static_cast<std::uint16_t>(0u - magnitude);
  out[0] = value < 0 ? '-' : ' ';
  return finish(out, write_magnitude(magnitude, 0, out + 1));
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
  } else if (mantissa == 0) {
    out[0] = ' ';
    binary_exponent = 0;
  }
  return finish(out, write_magnitude(mantissa, binary_exponent, out + 1));
}

}  // namespace runtime
