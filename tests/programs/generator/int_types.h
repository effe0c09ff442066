// The integer types the programs compute in, all of <stdint.h>'s fixed
// widths, and how a value of each is written so that it means the same where
// int has 16 bits (the MSP430) and where it has 32 (the host).
#pragma once

#include <cstdint>
#include <string>

#include "random.h"

namespace program_generator {

enum class IntType { u8, i8, u16, i16, u32, i32 };

const char* type_name(IntType type);
unsigned bit_width(IntType type);
bool is_signed(IntType type);
IntType unsigned_type(IntType type);
// What the arithmetic of `type` is done in: unsigned, and at least as wide as
// int on both machines, so that no operand is promoted to a signed int (where
// int has 16 bits, uint8_t * uint8_t would be, and overflow it). `unsigned`
// for 8 and 16 bits, whose results are cut back to their width;
// uint32_t for 32.
const char* working_type(IntType type);
// Whether every value of `from` is a value of `to`, so that a cast keeps it.
bool holds_every_value(IntType to, IntType from);

// The low bit_width(type) bits of `bits`.
uint32_t value_bits(IntType type, uint32_t bits);
// A literal of `type` whose bits are the low bit_width(type) bits of `bits`.
std::string literal(IntType type, uint32_t bits);
// Bits worth trying: 0, 1, all ones, the sign bit, powers of two and their
// neighbours, or any.
uint32_t interesting_bits(Random& random, IntType type);
// As interesting_bits, but never the type's least or greatest value, which a
// comparison would make always true or always false.
uint32_t comparable_bits(Random& random, IntType type);

}  // namespace program_generator
