// Small functions that exercise what the translator must get right, built
// twice: natively into the test, and through clang's MSP430 code and the
// translator into 8086 code that runs on the CPU emulator. Each sample reads
// its operands from sample_in and writes its results to sample_out, so the
// compiler on each side passes arguments and results its own way, and the
// test compares the two sides' sample_out. Every sample is defined for
// every input (divisors made nonzero, shift counts masked), so the two sides
// must agree exactly.
#include <cstdint>

// The harness writes sample_in and reads sample_out: [[gnu::used]] keeps
// the optimiser from taking their contents for known, as it keeps the
// samples that only the harness calls.
extern "C" {
[[gnu::used]] std::uint16_t sample_in[8];
[[gnu::used]] std::uint16_t sample_out[8];
}

namespace {

using std::int16_t;
using std::int32_t;
using std::int64_t;
using std::int8_t;
using std::uint16_t;
using std::uint32_t;
using std::uint64_t;
using std::uint8_t;

uint16_t word(int index) {
  return sample_in[index];
}
uint32_t long_at(int index) {
  return uint32_t{sample_in[index]} | uint32_t{sample_in[index + 1]} << 16;
}
void put(int index, uint16_t value) {
  sample_out[index] = value;
}
void put_long(int index, uint32_t value) {
  sample_out[index] = static_cast<uint16_t>(value);
  sample_out[index + 1] = static_cast<uint16_t>(value >> 16);
}
void put_double(int index, double value) {
  __builtin_memcpy(sample_out + index, &value, sizeof value);
}

// Kept out of line, so each call passes its arguments for real.
template <typename T>
[[gnu::noinline]] T nonzero(T value) {
  return value == 0 ? T{1} : value;
}

// A divisor that keeps the most negative dividend from dividing by -1.
template <typename T>
[[gnu::noinline]] T safe_divisor(T dividend, T divisor) {
  if (divisor == 0) return 1;
  if (divisor == T(-1) && dividend == T(T(1) << (sizeof(T) * 8 - 1))) return 1;
  return divisor;
}

[[gnu::noinline]] int32_t many_arguments(int8_t a, int16_t b, int32_t c, uint8_t d, uint16_t e,
                                         int32_t f, int16_t g, uint8_t h) {
  // Widened first: with a 16-bit int, a * 3 + b and d * e alone would wrap;
  // summed without a sign, which wraps where a signed sum would overflow.
  const uint32_t sum = static_cast<uint32_t>(int32_t{a} * 3 + b) - static_cast<uint32_t>(c) +
                       static_cast<uint32_t>(int32_t{d} * e) - static_cast<uint32_t>(f) +
                       static_cast<uint32_t>(g ^ h);
  return static_cast<int32_t>(sum);
}

struct Mixed {
  int16_t small;
  uint8_t tiny;
  int32_t large;
  uint16_t flags;
};

[[gnu::noinline]] Mixed make_mixed(uint16_t seed, uint32_t other) {
  Mixed mixed{};
  mixed.small = static_cast<int16_t>(seed * 7);
  mixed.tiny = static_cast<uint8_t>(seed >> 3);
  mixed.large = static_cast<int32_t>(other - seed);
  mixed.flags = static_cast<uint16_t>((seed & 1) | (other >> 31) << 1);
  return mixed;
}

[[gnu::noinline]] uint16_t classify(uint16_t value) {
  switch (value % 11) {
    case 0:
      return 17;
    case 1:
      return value + 3;
    case 2:
      return value ^ 0x5555;
    case 3:
      return static_cast<uint16_t>(value << 2);
    case 4:
      return value >> 1;
    case 5:
      return 0xFFFF;
    case 6:
      return static_cast<uint16_t>(-value);
    case 7:
      return value & 0x0F0F;
    case 8:
      return 88;
    default:
      return value | 0x8000;
  }
}

uint16_t twice(uint16_t x) {
  return static_cast<uint16_t>(x * 2);
}
uint16_t halve(uint16_t x) {
  return x / 2;
}
uint16_t negate(uint16_t x) {
  return static_cast<uint16_t>(-x);
}
uint16_t swap_halves(uint16_t x) {
  return static_cast<uint16_t>(x << 8 | x >> 8);
}
uint16_t (*const kOperations[])(uint16_t) = {twice, halve, negate, swap_halves};

[[gnu::noinline]] uint16_t apply(uint16_t (*operation)(uint16_t), uint16_t value) {
  return operation(value);
}

// Walks words and bytes with a pointer that steps on (autoincrement).
[[gnu::noinline]] uint32_t walk(const uint16_t* words, int count) {
  uint32_t sum = 0;
  for (const uint16_t* end = words + count; words != end;) sum = sum * 3 + *words++;
  return sum;
}

// Calls through a pointer and uses the result, so the call is no jump.
[[gnu::noinline]] uint16_t apply_twice(uint16_t (*operation)(uint16_t), uint16_t value) {
  const uint16_t once = operation(value);
  return static_cast<uint16_t>(operation(static_cast<uint16_t>(once + 1)) ^ once);
}

[[gnu::noinline]] uint8_t byte_sum(const uint8_t* bytes, int count) {
  uint8_t sum = 0;
  for (int i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i] * (i + 1));
  return sum;
}

}  // namespace

extern "C" {

// ---- 8 bits ----
[[gnu::used]] void sample_bytes() {
  const uint8_t a = static_cast<uint8_t>(word(0));
  const uint8_t b = static_cast<uint8_t>(word(1));
  const int8_t sa = static_cast<int8_t>(a);
  const int8_t sb = static_cast<int8_t>(b);
  put(0, static_cast<uint8_t>(a + b));
  put(1, static_cast<uint8_t>(a - b));
  put(2, static_cast<uint8_t>(a * b));
  put(3, static_cast<uint16_t>(a / nonzero(b) | (a % nonzero(b)) << 8));
  put(4, static_cast<uint16_t>(sa / safe_divisor(sa, sb)));
  put(5, static_cast<uint16_t>(sa % safe_divisor(sa, sb)));
  put(6, static_cast<uint16_t>((a < b) | (sa < sb) << 1 | (a == b) << 2 | (sa >= sb) << 3));
  put(7, static_cast<uint16_t>(static_cast<uint8_t>(a << (b & 7)) |
                               static_cast<uint8_t>(sa >> (b & 7)) << 8));
}

[[gnu::used]] void sample_byte_arrays() {
  uint8_t bytes[6];
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(word(i / 2) >> (i % 2 * 8));
  put(0, byte_sum(bytes, 6));
  put(1, byte_sum(bytes + 1, word(3) % 6));
  uint8_t high = 0;
  for (uint8_t byte : bytes) high = byte > high ? byte : high;
  put(2, high);
  put(3, static_cast<uint16_t>(static_cast<int8_t>(bytes[0]) * static_cast<int8_t>(bytes[1])));
}

// ---- 16 bits ----
[[gnu::used]] void sample_words_arithmetic() {
  const uint16_t a = word(0);
  const uint16_t b = word(1);
  const int16_t sa = static_cast<int16_t>(a);
  const int16_t sb = static_cast<int16_t>(b);
  put(0, static_cast<uint16_t>(a + b));
  put(1, static_cast<uint16_t>(a - b));
  put(2, static_cast<uint16_t>(uint32_t{a} * b));
  put(3, a / nonzero(b));
  put(4, a % nonzero(b));
  put(5, static_cast<uint16_t>(sa / safe_divisor(sa, sb)));
  put(6, static_cast<uint16_t>(sa % safe_divisor(sa, sb)));
  put(7, static_cast<uint16_t>(~a & (b | 0x1234)));
}

[[gnu::used]] void sample_words_shifts() {
  const uint16_t a = word(0);
  const int16_t sa = static_cast<int16_t>(a);
  const unsigned count = word(1) & 15;
  put(0, static_cast<uint16_t>(a << count));
  put(1, static_cast<uint16_t>(a >> count));
  put(2, static_cast<uint16_t>(sa >> count));
  put(3, static_cast<uint16_t>(a << 1 | a >> 15));
  put(4, static_cast<uint16_t>(a >> 3));
  put(5, static_cast<uint16_t>(sa >> 5));
  put(6, static_cast<uint16_t>(a << 9));
  put(7, static_cast<uint16_t>(a >> 8 | a << 8));
}

[[gnu::used]] void sample_words_comparisons() {
  const uint16_t a = word(0);
  const uint16_t b = word(1);
  const int16_t sa = static_cast<int16_t>(a);
  const int16_t sb = static_cast<int16_t>(b);
  put(0, static_cast<uint16_t>((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |
                               (a == b) << 4 | (a != b) << 5));
  put(1, static_cast<uint16_t>((sa < sb) | (sa <= sb) << 1 | (sa > sb) << 2 | (sa >= sb) << 3));
  put(2, a < b ? a : b);
  put(3, static_cast<uint16_t>(sa > sb ? sa : sb));
  put(4, static_cast<uint16_t>(sa < 0));
  put(5, static_cast<uint16_t>(a > 1000 && a < 50000));
  put(6, static_cast<uint16_t>(sa == -1 || sb == 7));
  put(7, static_cast<uint16_t>((a & 0x100) != 0));
}

// ---- 32 bits ----
[[gnu::used]] void sample_longs_arithmetic() {
  const uint32_t a = long_at(0);
  const uint32_t b = long_at(2);
  const int32_t sa = static_cast<int32_t>(a);
  const int32_t sb = static_cast<int32_t>(b);
  put_long(0, a + b);
  put_long(2, a - b);
  put_long(4, a * b);
  put_long(6, a / nonzero(b) ^ static_cast<uint32_t>(sa / safe_divisor(sa, sb)));
}

[[gnu::used]] void sample_longs_remainders() {
  const uint32_t a = long_at(0);
  const uint32_t b = long_at(2);
  const int32_t sa = static_cast<int32_t>(a);
  const int32_t sb = static_cast<int32_t>(b);
  put_long(0, a % nonzero(b));
  put_long(2, static_cast<uint32_t>(sa % safe_divisor(sa, sb)));
  put_long(4, a / nonzero(b >> 16));
  put_long(6, 0u - a);
}

[[gnu::used]] void sample_longs_shifts() {
  const uint32_t a = long_at(0);
  const int32_t sa = static_cast<int32_t>(a);
  const unsigned count = word(2) & 31;
  put_long(0, a << count);
  put_long(2, a >> count);
  put_long(4, static_cast<uint32_t>(sa >> count));
  put_long(6, (a << 4) ^ (a >> 28) ^ (a << 16) ^ static_cast<uint32_t>(sa >> 20));
}

[[gnu::used]] void sample_longs_comparisons() {
  const uint32_t a = long_at(0);
  const uint32_t b = long_at(2);
  const int32_t sa = static_cast<int32_t>(a);
  const int32_t sb = static_cast<int32_t>(b);
  put(0, static_cast<uint16_t>((a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 |
                               (a == b) << 4 | (a != b) << 5));
  put(1, static_cast<uint16_t>((sa < sb) | (sa <= sb) << 1 | (sa > sb) << 2 | (sa >= sb) << 3));
  put_long(2, a < b ? a : b);
  put_long(4, static_cast<uint32_t>(sa > sb ? sa : sb));
  put(6, static_cast<uint16_t>(a + b < a));  // the carry out of a 32-bit sum
  put(7, static_cast<uint16_t>(sa < 0 ? 1 : a == 0 ? 2 : 3));
}

[[gnu::used]] void sample_wide() {
  const uint64_t a = uint64_t{long_at(0)} << 32 | long_at(2);
  put_long(0, static_cast<uint32_t>(a >> 32) ^ static_cast<uint32_t>(a));
  put_long(2, static_cast<uint32_t>(a >> 12));
  put_long(4, static_cast<uint32_t>((a << 3) >> 35));
  put(6, static_cast<uint16_t>(a >> 48));
  put(7, static_cast<uint16_t>(static_cast<int64_t>(a) < 0));
}

// ---- calls, structures, switches, function pointers ----
[[gnu::used]] void sample_calls() {
  const int32_t result = many_arguments(
      static_cast<int8_t>(word(0)), static_cast<int16_t>(word(1)), static_cast<int32_t>(long_at(2)),
      static_cast<uint8_t>(word(4)), word(5), static_cast<int32_t>(long_at(4)),
      static_cast<int16_t>(word(6)), static_cast<uint8_t>(word(7)));
  put_long(0, static_cast<uint32_t>(result));
  const Mixed mixed = make_mixed(word(0), long_at(1));
  put(2, static_cast<uint16_t>(mixed.small));
  put(3, mixed.tiny);
  put_long(4, static_cast<uint32_t>(mixed.large));
  put(6, mixed.flags);
}

[[gnu::used]] void sample_switches() {
  put(0, classify(word(0)));
  put(1, classify(word(1)));
  put(2, apply(kOperations[word(2) % 4], word(3)));
  put(3, apply(kOperations[word(3) % 4], word(0)));
}

// ---- pointers that step, calls through pointers, bit tests made values ----
[[gnu::used]] void sample_pointers() {
  const uint16_t a = word(0);
  const uint16_t b = word(1);
  put_long(0, walk(sample_in, 1 + word(2) % 8));
  put(2, apply_twice(kOperations[word(3) % 4], word(4)));
  put(3, static_cast<uint16_t>((a & 0x80) != 0 && (a & 3) != 0));
  put(4, static_cast<uint16_t>((a & b) == 0));
  put(5, static_cast<uint16_t>(((a ^ b) & 0x8001) != 0));
  put(6, byte_sum(reinterpret_cast<const uint8_t*>(sample_in) + word(5) % 4, 1 + word(6) % 9));
}

// ---- integers made doubles: signed ones through __mspabi_fltlid, unsigned
// ones, widened from 16 bits too, through __mspabi_fltuld ----
[[gnu::used]] void sample_int_to_double() {
  put_double(0, static_cast<double>(static_cast<int32_t>(long_at(0))));
  put_double(4, static_cast<double>(static_cast<int16_t>(word(2))));
}

[[gnu::used]] void sample_uint_to_double() {
  put_double(0, static_cast<double>(long_at(0)));
  put_double(4, static_cast<double>(word(2)));
}

// ---- multiplies checked for overflow, which LLVM hands to __mulosi4 with a
// pointer on the stack: 32-bit ones, and 16-bit ones into an unsigned
// result, checked in 32 bits ----
[[gnu::used]] void sample_multiply_overflow() {
  int32_t product;
  put(0, __builtin_mul_overflow(static_cast<int32_t>(long_at(0)), static_cast<int32_t>(long_at(2)),
                                &product));
  put_long(1, static_cast<uint32_t>(product));
  uint16_t narrow;
  put(3, __builtin_mul_overflow(static_cast<int16_t>(word(4)), static_cast<int16_t>(word(5)),
                                &narrow));
  put(4, narrow);
}

// ---- copies and fills, which the compiler hands to the C library ----
[[gnu::used]] void sample_memory() {
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(word(i / 2) >> (i % 2 * 8));
  const int shift = 1 + word(0) % 5;
  const int count = word(1) % 10;
  __builtin_memmove(bytes + shift, bytes, count);          // overlapping, forwards
  __builtin_memmove(bytes, bytes + 1 + shift, count / 2);  // overlapping, backwards
  __builtin_memset(bytes + 12, static_cast<int>(word(2)), word(3) % 4);
  Mixed copy = make_mixed(word(4), long_at(5));
  Mixed other;
  __builtin_memcpy(&other, &copy, sizeof other);
  for (int i = 0; i < 8; ++i) put(i, static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
  put(7, static_cast<uint16_t>(sample_out[7] ^ other.small ^ other.flags));
}

}  // extern "C"
