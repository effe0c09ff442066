/*
 * Values of the IntTypes are handled here as raw bit patterns in a uint32_t, with the IntType
 * saying how wide they are and whether the top bit is a sign. The masks and bounds all derive from
 * bit_width and is_signed, so those two decide how a type behaves. Patterns may carry stray high
 * bits until value_bits cuts them, which literal and comparable_bits do before they look at a
 * value.
 */
#include "int_types.h"

namespace program_generator {
namespace {

// The 32-bit case stands apart because shifting a 32-bit 1u by 32 is undefined; for 16 bits, (1u
// << 16) - 1 gives 0xFFFF.
uint32_t width_mask(IntType type) {
  return bit_width(type) == 32 ? 0xFFFFFFFFu : (1u << bit_width(type)) - 1;
}

uint32_t sign_bit(IntType type) {
  return 1u << (bit_width(type) - 1);
}

uint32_t least_bits(IntType type) {
  return is_signed(type) ? sign_bit(type) : 0;
}

uint32_t greatest_bits(IntType type) {
  return is_signed(type) ? sign_bit(type) - 1 : width_mask(type);
}

}  // namespace

const char* type_name(IntType type) {
  switch (type) {
    case IntType::u8:
      return "uint8_t";
    case IntType::i8:
      return "int8_t";
    case IntType::u16:
      return "uint16_t";
    case IntType::i16:
      return "int16_t";
    case IntType::u32:
      return "uint32_t";
    case IntType::i32:
      return "int32_t";
  }
  return "";
}

unsigned bit_width(IntType type) {
  switch (type) {
    case IntType::u8:
    case IntType::i8:
      return 8;
    case IntType::u16:
    case IntType::i16:
      return 16;
    case IntType::u32:
    case IntType::i32:
      return 32;
  }
  return 0;
}

bool is_signed(IntType type) {
  return type == IntType::i8 || type == IntType::i16 || type == IntType::i32;
}

IntType unsigned_type(IntType type) {
  switch (bit_width(type)) {
    case 8:
      return IntType::u8;
    case 16:
      return IntType::u16;
    default:
      return IntType::u32;
  }
}

const char* working_type(IntType type) {
  return bit_width(type) == 32 ? "uint32_t" : "unsigned";
}

// Across signs only a strictly wider signed type will do: i16 holds every u8 but not every u16,
// and no unsigned type holds negatives.
bool holds_every_value(IntType to, IntType from) {
  if (is_signed(to) == is_signed(from)) return bit_width(to) >= bit_width(from);
  return is_signed(to) && bit_width(to) > bit_width(from);
}

uint32_t value_bits(IntType type, uint32_t bits) {
  return bits & width_mask(type);
}

// For i8, the bits 0xFB are 251, and (255 - 251 + 1) & 255 is 5, so the text is int8_t(-5).
std::string literal(IntType type, uint32_t bits) {
  bits = value_bits(type, bits);
  const std::string name = type_name(type);
  if (!is_signed(type)) return name + "(" + std::to_string(bits) + "u)";
  if (bits == sign_bit(type)) return name + "(INT" + std::to_string(bit_width(type)) + "_MIN)";
  // Negative values are written as the negation of their magnitude, which
  // int (or long, for more than 16 bits) holds on both machines.
  if (bits & sign_bit(type))
    return name + "(-" + std::to_string((width_mask(type) - bits + 1) & width_mask(type)) + ")";
  return name + "(" + std::to_string(bits) + ")";
}

// The result may have bits above the type's width, so a caller that compares it must cut it first.
uint32_t interesting_bits(Random& random, IntType type) {
  const unsigned width = bit_width(type);
  const uint32_t power = 1u << below(random, width);
  switch (below(random, 8)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return width_mask(type);
    case 3:
      return sign_bit(type);
    case 4:
      return power;
    case 5:
      return power - 1;
    case 6:
      return power + 1;
    default:
      return static_cast<uint32_t>(next_bits(random));
  }
}

// For i8 this redraws on 0x80 and 0x7F, for u8 on 0 and 0xFF; each redraw advances the random
// sequence.
uint32_t comparable_bits(Random& random, IntType type) {
  for (;;) {
    const uint32_t bits = value_bits(type, interesting_bits(random, type));
    if (bits != least_bits(type) && bits != greatest_bits(type)) return bits;
  }
}

}  // namespace program_generator
