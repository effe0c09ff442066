#include "registers.h"

#include <array>

namespace msp430_to_8086 {

namespace {

struct Mapping {
  int reg;
  const char* word;
  const char* byte;
};

constexpr Mapping kArgumentRegisters[] = {{12, "ax", "al"}, {13, "dx", "dl"}, {14, "cx", "cl"}};
constexpr int kFirstCalleeSaved = 4;
constexpr int kLastCalleeSaved = 10;
constexpr int kInMemory[] = {4, 5, 6, 7, 8, 9, 10, 11, 15};

bool is_callee_saved(int reg) {
  return reg >= kFirstCalleeSaved && reg <= kLastCalleeSaved;
}

RegisterHome in_memory(int reg) {
  const std::string slot = "[msp430_r" + std::to_string(reg) + "]";
  return {true, "word " + slot, "byte " + slot, false};
}

}  // namespace

RegisterHome home_of(int reg, const RegisterMap& map, int line) {
  if (reg == kStackPointer) return {false, "sp", "", false};
  for (const Mapping& mapping : kArgumentRegisters)
    if (mapping.reg == reg) return {false, mapping.word, mapping.byte, false};
  if (reg == map.in_si) return {false, "si", "", true};
  if (reg == map.in_di) return {false, "di", "", true};
  for (int memory : kInMemory)
    if (memory == reg) return in_memory(reg);
  throw TranslationError(line, "register r" + std::to_string(reg) + " cannot be an operand here");
}

RegisterMap choose_registers(const std::vector<Statement>& function) {
  std::array<int, kLastCalleeSaved + 1> score{};
  for (const Statement& statement : function) {
    if (statement.kind != StatementKind::kInstruction) continue;
    for (const Operand& operand : statement.operands) {
      if (operand.reg < 0 || !is_callee_saved(operand.reg)) continue;
      const bool base = operand.mode != Mode::kRegister;
      score[operand.reg] += base ? 3 : statement.byte ? 0 : 2;
    }
  }
  RegisterMap map;
  int best = -1;
  int second = -1;
  for (int reg = kLastCalleeSaved; reg >= kFirstCalleeSaved; --reg) {
    if (best < 0 || score[reg] > score[best]) {
      second = best;
      best = reg;
    } else if (second < 0 || score[reg] > score[second]) {
      second = reg;
    }
  }
  map.in_si = best;
  map.in_di = second;
  return map;
}

std::string memory_register_definitions() {
  std::string text;
  for (int reg : kInMemory) text += "msp430_r" + std::to_string(reg) + ":\tresw 1\n";
  return text;
}

}  // namespace msp430_to_8086
