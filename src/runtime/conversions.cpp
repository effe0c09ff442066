// Numbers to text and back. Everything here is integer work; the only real
// operation is hex_value's last step, a 32-bit integer made a double.
#include "runtime/conversions.h"

#include "runtime/errors.h"

namespace runtime {
namespace {

struct Reader {
  const std::uint8_t* at;
  const std::uint8_t* end;
};

bool at_end(const Reader& reader) {
  return reader.at == reader.end;
}

bool next_is(const Reader& reader, std::uint8_t byte) {
  return !at_end(reader) && *reader.at == byte;
}

bool next_is_letter(const Reader& reader, std::uint8_t lower) {
  return !at_end(reader) && (*reader.at | 0x20) == lower;
}

// The digit's value in `base` (8, 10 or 16), or `base` itself for a byte that
// is no such digit.
std::uint32_t digit_value(std::uint8_t byte, std::uint32_t base) {
  std::uint32_t value = base;
  if (byte >= '0' && byte <= '9') value = byte - '0';
  if (base == 16 && (byte | 0x20) >= 'a' && (byte | 0x20) <= 'f') value = (byte | 0x20) - 'a' + 10;
  return value < base ? value : base;
}

// Reads digits of `base` into a 32-bit value; false when they go beyond 32
// bits. Any other byte ends the number, a type suffix included.
bool read_digits(Reader& reader, std::uint32_t base, std::uint32_t* value) {
  std::uint32_t total = 0;
  for (; !at_end(reader); ++reader.at) {
    const std::uint32_t digit = digit_value(*reader.at, base);
    if (digit == base) break;
    if (total > (0xFFFFFFFFu - digit) / base) return false;
    total = total * base + digit;
  }
  *value = total;
  return true;
}

}  // namespace

[[gnu::noinline]] Text hex_text(std::int32_t value) {
  std::uint8_t digits[8];
  int first = sizeof digits;
  std::uint32_t rest = static_cast<std::uint32_t>(value);
  do {
    digits[--first] = "0123456789ABCDEF"[rest & 0xF];
    rest >>= 4;
  } while (rest != 0);
  Text text = Text::with_length(static_cast<std::int16_t>(sizeof digits - first),
                                __builtin_return_address(0));
  __builtin_memcpy(text.bytes_for_writing(), digits + first, sizeof digits - first);
  return text;
}

// Beyond "&H": "&O" or "&" alone reads octal digits, and a text without "&"
// reads a decimal integer with an optional sign, which must fit in 32 signed
// bits. No digit at all gives 0; a number too large is an overflow.
[[gnu::noinline]] double hex_value(const TextView& text) {
  Reader reader = {text.bytes, text.bytes + text.length};
  while (next_is(reader, ' ') || next_is(reader, '\t') || next_is(reader, '\n')) ++reader.at;
  std::uint32_t base = 10;
  bool negative = false;
  if (next_is(reader, '&')) {
    ++reader.at;
    base = next_is_letter(reader, 'h') ? 16 : 8;
    if (base == 16 || next_is_letter(reader, 'o')) ++reader.at;
  } else {
    negative = next_is(reader, '-');
    if (negative || next_is(reader, '+')) ++reader.at;
  }
  std::uint32_t value = 0;
  bool fits = read_digits(reader, base, &value);
  std::int32_t number = static_cast<std::int32_t>(negative ? 0u - value : value);
  if (base == 10) {
    fits = fits && value <= 0x7FFFFFFFu + negative;
  } else if (value <= 0xFFFF) {
    number = static_cast<std::int16_t>(value);
  }
  if (!fits) raise_error_from(kOverflow, __builtin_return_address(0));
  return number;
}

// Works on the IEEE 754 bit pattern: the significand's top word, shifted so
// that the units bit lands in bit 0, gives the magnitude; the bits shifted
// out, with the low word, decide the rounding.
[[gnu::noinline]] std::int16_t round_to_int16(double value) {
  std::uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const std::uint32_t high = static_cast<std::uint32_t>(bits >> 32);
  const std::uint32_t low = static_cast<std::uint32_t>(bits);
  const int exponent = static_cast<int>((high >> 20) & 0x7FF) - 1023;
  // Below 0.5 in magnitude, and for zero and the subnormals, the nearest is 0.
  if (exponent < -1) return 0;
  std::uint32_t magnitude = 0x10000;
  if (exponent <= 15) {
    const std::uint32_t significand = (high & 0xFFFFF) | 0x100000;
    const int shift = 20 - exponent;
    const std::uint32_t fraction = significand & ((1u << shift) - 1);
    const std::uint32_t half = 1u << (shift - 1);
    magnitude = significand >> shift;
    if (fraction > half || (fraction == half && (low != 0 || (magnitude & 1) != 0))) ++magnitude;
  }
  const bool negative = (high >> 31) != 0;
  // Infinities and NaNs have the largest exponent and overflow here too.
  if (magnitude > (negative ? 0x8000u : 0x7FFFu)) {
    raise_error_from(kOverflow, __builtin_return_address(0));
  }
  return static_cast<std::int16_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace runtime
