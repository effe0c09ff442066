#include "registers.h"

#include "source.h"

namespace msp430_to_8086 {

namespace {

struct Mapping {
  int reg;
  const char* word;
  const char* byte;
};

// Chosen by how often LLVM uses each register at -Oz: r12 (first argument
// and result) most, then r10, r13, r9 and r14; r10 and r9 are callee-saved
// pointers more often than the others, so they get the base registers.
constexpr Mapping kInRegisters[] = {
    {12, "ax", "al"}, {13, "dx", "dl"}, {14, "cx", "cl"}, {10, "si", ""}, {9, "di", ""},
};

constexpr int kInMemory[] = {4, 5, 6, 7, 8, 11, 15};

}  // namespace

RegisterHome home_of(int reg, int line) {
  if (reg == kStackPointer) return {false, "sp", "", false};
  for (const Mapping& mapping : kInRegisters) {
    if (mapping.reg == reg) {
      const std::string word = mapping.word;
      return {false, word, mapping.byte, word == "si" || word == "di"};
    }
  }
  for (int memory : kInMemory) {
    if (memory == reg) {
      const std::string slot = "[msp430_r" + std::to_string(reg) + "]";
      return {true, "word " + slot, "byte " + slot, false};
    }
  }
  throw TranslationError(line, "register r" + std::to_string(reg) + " cannot be an operand here");
}

std::string memory_register_definitions() {
  std::string text;
  for (int reg : kInMemory) text += "msp430_r" + std::to_string(reg) + ":\tresw 1\n";
  return text;
}

}  // namespace msp430_to_8086
