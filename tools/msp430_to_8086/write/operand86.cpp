/*
 * Builds 8086 operands as plain values, answers questions about them and turns them into NASM
 * text. The three constructors fill only the fields their kind uses, and the rest keep their
 * defaults. The byte helpers derive a new operand and leave the one given alone, so a word and its
 * two halves can be used side by side. All register text comes from one table, also for the bases
 * inside addresses.
 */
#include "write/operand86.h"

#include <stdexcept>

namespace msp430_to_8086 {

namespace {

struct RegisterName {
  Reg reg;
  Part part;
  const char* name;
};

// The one table of 8086 register names.
constexpr RegisterName kRegisterNames[] = {
    {Reg::kAx, Part::kWord, "ax"}, {Reg::kAx, Part::kLow, "al"},  {Reg::kAx, Part::kHigh, "ah"},
    {Reg::kCx, Part::kWord, "cx"}, {Reg::kCx, Part::kLow, "cl"},  {Reg::kCx, Part::kHigh, "ch"},
    {Reg::kDx, Part::kWord, "dx"}, {Reg::kDx, Part::kLow, "dl"},  {Reg::kDx, Part::kHigh, "dh"},
    {Reg::kBx, Part::kWord, "bx"}, {Reg::kBx, Part::kLow, "bl"},  {Reg::kBx, Part::kHigh, "bh"},
    {Reg::kSp, Part::kWord, "sp"}, {Reg::kBp, Part::kWord, "bp"}, {Reg::kSi, Part::kWord, "si"},
    {Reg::kDi, Part::kWord, "di"},
};

std::string address_text(const Operand86& operand) {
  const std::string& displacement = operand.value;
  // Without a base the displacement is the whole address, as in "[msp430_r8]".
  if (operand.reg == Reg::kNone) return "[" + displacement + "]";
  const std::string base = register_name(operand.reg);
  if (displacement.empty() || displacement == "0") return "[" + base + "]";
  // A negative displacement brings its own sign: BX with "-2" gives "[bx-2]", with "2" it gives
  // "[bx+2]".
  if (displacement[0] == '-') return "[" + base + displacement + "]";
  return "[" + base + "+" + displacement + "]";
}

}  // namespace

Operand86 register_operand(Reg reg, Part part) {
  Operand86 operand;
  operand.kind = Operand86::Kind::kRegister;
  operand.reg = reg;
  operand.part = part;
  operand.width = part == Part::kWord ? Width::kWord : Width::kByte;
  return operand;
}

Operand86 memory_operand(Reg base, const std::string& displacement, Width width) {
  Operand86 operand;
  operand.kind = Operand86::Kind::kMemory;
  operand.reg = base;
  operand.width = width;
  operand.value = displacement;
  return operand;
}

Operand86 immediate_operand(const std::string& value) {
  Operand86 operand;
  operand.kind = Operand86::Kind::kImmediate;
  operand.value = value;
  return operand;
}

bool is_register(const Operand86& operand) {
  return operand.kind == Operand86::Kind::kRegister;
}

bool is_memory(const Operand86& operand) {
  return operand.kind == Operand86::Kind::kMemory;
}

bool is_immediate(const Operand86& operand) {
  return operand.kind == Operand86::Kind::kImmediate;
}

bool has_byte_halves(Reg reg) {
  return reg == Reg::kAx || reg == Reg::kBx || reg == Reg::kCx || reg == Reg::kDx;
}

bool occupies(const Operand86& operand, Reg reg) {
  // A memory operand counts through its base, so writing BX while [bx+2] is still to be read would
  // change the address.
  return !is_immediate(operand) && operand.reg == reg;
}

Operand86 low_byte(const Operand86& operand) {
  if (is_register(operand)) {
    if (!has_byte_halves(operand.reg)) throw std::logic_error("no byte half");
    return register_operand(operand.reg, Part::kLow);
  }
  // The 8086 stores the low byte first, so the word's own address is that of its low byte and only
  // the width changes.
  Operand86 byte = operand;
  byte.width = Width::kByte;
  return byte;
}

Operand86 high_byte(const Operand86& operand) {
  if (is_register(operand)) {
    if (!has_byte_halves(operand.reg)) throw std::logic_error("no byte half");
    return register_operand(operand.reg, Part::kHigh);
  }
  Operand86 byte = operand;
  byte.width = Width::kByte;
  // The sum stays text for NASM to work out, since the displacement may be a symbol: "2" becomes
  // "2+1", and an empty one, which means 0, becomes "1".
  byte.value = operand.value.empty() ? "1" : operand.value + "+1";
  return byte;
}

std::string register_name(Reg reg, Part part) {
  for (const RegisterName& entry : kRegisterNames)
    if (entry.reg == reg && entry.part == part) return entry.name;
  // Reached for a pair the table lacks, such as SI with Part::kLow, or for kNone.
  throw std::logic_error("no such 8086 register");
}

std::string nasm(const Operand86& operand) {
  switch (operand.kind) {
    case Operand86::Kind::kRegister:
      return register_name(operand.reg, operand.part);
    case Operand86::Kind::kMemory:
      // The size is written each time because a line such as "mov [bx], 0" would not tell NASM how
      // much to store.
      return (operand.width == Width::kByte ? "byte " : "word ") + address_text(operand);
    case Operand86::Kind::kImmediate:
      break;
  }
  return operand.value;
}

}  // namespace msp430_to_8086
