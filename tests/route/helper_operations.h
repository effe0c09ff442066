// The MSP430 EABI's run-time helpers as the tests hold them against the
// host's own arithmetic: each helper's name, how it takes its operands and
// gives its result, and the host's result; edge values and seeded random
// operands for them. The 8086 helpers (arithmetic_test.cpp) and the MSP430
// ones of the whole-program tests (tests/programs) are both tested on them.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace route {

// How a helper takes its operands and gives its result, in the MSP430's
// registers.
enum class Shape {
  kWords,        // r12 (AX) and r13 (DX); the result in r12
  kLongs,        // r12:r13 (DX:AX) and r14:r15 ([msp430_r15]:CX); the result in r12:r13
  kLongByCount,  // r12:r13 (DX:AX) shifted by r14 (CX); the result in r12:r13
  // As kLongs, with a third argument on the stack: a pointer to the int
  // that the helper sets to 1 when the result overflowed, to 0 when not.
  kLongsWithOverflow,
};

struct Helper {
  const char* name;
  Shape shape;
  bool divides;  // the second operand is a divisor
  std::uint32_t (*host)(std::uint32_t a, std::uint32_t b);
  // For kLongsWithOverflow: whether the host's exact result is out of range.
  bool (*overflows)(std::uint32_t a, std::uint32_t b) = nullptr;
};

inline std::int32_t as_signed16(std::uint32_t value) {
  return static_cast<std::int16_t>(value);
}
inline std::int64_t as_signed32(std::uint32_t value) {
  return static_cast<std::int32_t>(value);
}

// The host's results; the signed ones are computed wider, so that the
// most negative value divided by -1 wraps as two's complement does instead
// of overflowing.
inline constexpr Helper kHelpers[] = {
    {"__mspabi_mpyi", Shape::kWords, false, [](std::uint32_t a, std::uint32_t b) { return a * b; }},
    {"__mspabi_divi", Shape::kWords, true,
     [](std::uint32_t a, std::uint32_t b) {
       return static_cast<std::uint32_t>(as_signed16(a) / as_signed16(b));
     }},
    {"__mspabi_remi", Shape::kWords, true,
     [](std::uint32_t a, std::uint32_t b) {
       return static_cast<std::uint32_t>(as_signed16(a) % as_signed16(b));
     }},
    {"__mspabi_divu", Shape::kWords, true, [](std::uint32_t a, std::uint32_t b) { return a / b; }},
    {"__mspabi_remu", Shape::kWords, true, [](std::uint32_t a, std::uint32_t b) { return a % b; }},
    {"__mspabi_mpyl", Shape::kLongs, false, [](std::uint32_t a, std::uint32_t b) { return a * b; }},
    {"__mulosi4", Shape::kLongsWithOverflow, false,
     [](std::uint32_t a, std::uint32_t b) { return a * b; },
     [](std::uint32_t a, std::uint32_t b) {
       const std::int64_t product = as_signed32(a) * as_signed32(b);
       return product < INT32_MIN || product > INT32_MAX;
     }},
    {"__mspabi_divli", Shape::kLongs, true,
     [](std::uint32_t a, std::uint32_t b) {
       return static_cast<std::uint32_t>(as_signed32(a) / as_signed32(b));
     }},
    {"__mspabi_remli", Shape::kLongs, true,
     [](std::uint32_t a, std::uint32_t b) {
       return static_cast<std::uint32_t>(as_signed32(a) % as_signed32(b));
     }},
    {"__mspabi_divul", Shape::kLongs, true, [](std::uint32_t a, std::uint32_t b) { return a / b; }},
    {"__mspabi_remul", Shape::kLongs, true, [](std::uint32_t a, std::uint32_t b) { return a % b; }},
    {"__mspabi_slll", Shape::kLongByCount, false,
     [](std::uint32_t a, std::uint32_t count) { return count < 32 ? a << count : 0; }},
    {"__mspabi_srll", Shape::kLongByCount, false,
     [](std::uint32_t a, std::uint32_t count) { return count < 32 ? a >> count : 0; }},
    {"__mspabi_sral", Shape::kLongByCount, false,
     [](std::uint32_t a, std::uint32_t count) {
       return static_cast<std::uint32_t>(as_signed32(a) >> std::min<std::uint32_t>(count, 31));
     }},
};

// The helper's name stands for it in the tests' names and messages.
void PrintTo(const Helper& helper, std::ostream* out);

// The name without its prefix: __mspabi_mpyi is mpyi, __mulosi4 mulosi4.
std::string short_name(const Helper& helper);

unsigned first_operand_bits(const Helper& helper);
unsigned second_operand_bits(const Helper& helper);
std::uint32_t mask(unsigned bits);

// 0, 1, small numbers, every power of two and its neighbours, their
// negations and the ends of the signed and unsigned ranges, cut to the
// operand's width.
std::vector<std::uint32_t> edge_values(unsigned bits);

// The second operands tried with every edge value: edge values, or, for
// a shift, every count up to past 32 and larger ones.
std::vector<std::uint32_t> edge_second_operands(const Helper& helper);

struct Operands {
  std::uint32_t a;
  std::uint32_t b;
};

// Random operands for the helper: of random significant lengths, a divisor
// never 0, and a third of the dividends a multiple of the divisor or one
// off it.
Operands random_operands(std::mt19937& random, const Helper& helper);

}  // namespace route
