// 8086 operands as data: a register (a word or one of its bytes), a memory
// operand {base, displacement, width} or an immediate. The writers decide
// with these which registers an operand occupies, and turn them into NASM
// text only when a line is written.
#pragma once

#include <string>

namespace msp430_to_8086 {

enum class Reg : unsigned char { kAx, kCx, kDx, kBx, kSp, kBp, kSi, kDi, kNone };

// A register's word, its low byte or its high byte. SP, BP, SI and DI have
// no byte halves.
enum class Part : unsigned char { kWord, kLow, kHigh };

enum class Width : unsigned char { kWord, kByte };

struct Operand86 {
  enum class Kind : unsigned char { kRegister, kMemory, kImmediate };
  Kind kind = Kind::kImmediate;
  Reg reg = Reg::kNone;     // a register operand's register; a memory operand's base
  Part part = Part::kWord;  // a register operand's part
  Width width = Width::kWord;
  std::string value;  // a memory operand's displacement, an immediate's value
};

Operand86 register_operand(Reg reg, Part part = Part::kWord);
Operand86 memory_operand(Reg base, const std::string& displacement, Width width);
Operand86 immediate_operand(const std::string& value);

bool is_register(const Operand86& operand);
bool is_memory(const Operand86& operand);
bool is_immediate(const Operand86& operand);
bool has_byte_halves(Reg reg);
// The registers an operand occupies: its register, or its memory base.
bool occupies(const Operand86& operand, Reg reg);

// The same place read or written as a byte: a register's low half, a memory
// operand's first byte. Only for registers with byte halves.
Operand86 low_byte(const Operand86& operand);
// The byte above a register's low half or a memory operand's first byte.
Operand86 high_byte(const Operand86& operand);

// NASM's text: "ax", "bh", "word [bx+2]", "byte [msp430_r8]", "0FFFFh".
std::string nasm(const Operand86& operand);
std::string register_name(Reg reg, Part part = Part::kWord);

}  // namespace msp430_to_8086
