/*
 * Decides where each MSP430 register lives in a function and gives that place as an operand.
 * choose_registers counts the uses in the statements and fills the SI and DI fields of a
 * RegisterMap; home_of then answers from that map and the current stack depth. The slots and r11
 * in BP keep their defaults here, so a caller that wants them sets them before it asks.
 */
#include "write/registers.h"

#include <array>

namespace msp430_to_8086 {

namespace {

struct Mapping {
  int reg;
  Reg home;
};

constexpr Mapping kArgumentRegisters[] = {{12, Reg::kAx}, {13, Reg::kDx}, {14, Reg::kCx}};
constexpr int kFirstCalleeSaved = 4;
constexpr int kLastCalleeSaved = 10;
constexpr int kInMemory[] = {4, 5, 6, 7, 8, 9, 10, 11, 15};

bool is_callee_saved(int reg) {
  return reg >= kFirstCalleeSaved && reg <= kLastCalleeSaved;
}

std::string word_name(int reg) {
  return "msp430_r" + std::to_string(reg);
}

}  // namespace

Operand86 home_of(int reg, const RegisterMap& map, int depth, int line) {
  if (reg == kStackPointer) return register_operand(Reg::kSp);
  for (const Mapping& mapping : kArgumentRegisters)
    if (mapping.reg == reg) return register_operand(mapping.home);
  if (reg == 11 && map.r11_in_bp) return register_operand(Reg::kBp);
  if (reg == map.in_si) return register_operand(Reg::kSi);
  if (reg == map.in_di) return register_operand(Reg::kDi);
  if (is_callee_saved(reg) && map.slot[static_cast<std::size_t>(reg)] >= 0) {
    // Both numbers count bytes below the entry SP: a slot at 4 with SP now at 10 lies 6 above SP,
    // so the operand is [bp+6].
    const int offset = depth - map.slot[static_cast<std::size_t>(reg)];
    // SP has risen above the slot, so its word no longer belongs to the function.
    if (offset < 0) throw TranslationError(line, "r" + std::to_string(reg) + " is off the stack");
    return memory_operand(Reg::kBp, std::to_string(offset), Width::kWord);
  }
  // What is left has a fixed word: r11, r15, and those of r4-r10 with neither an index register
  // nor a slot.
  for (int memory : kInMemory)
    if (memory == reg) return memory_operand(Reg::kNone, word_name(reg), Width::kWord);
  throw TranslationError(line, "register r" + std::to_string(reg) + " cannot be an operand here");
}

RegisterMap choose_registers(const std::vector<Statement>& function) {
  std::array<int, kLastCalleeSaved + 1> score{};
  for (const Statement& statement : function) {
    if (statement.kind != StatementKind::kInstruction) continue;
    for (const Operand& operand : statement.operands) {
      if (operand.reg < 0 || !is_callee_saved(operand.reg)) continue;
      // One use as a base and two as a word register score 3 + 2 + 2 = 7; a byte use as a plain
      // register adds 0.
      const bool base = operand.mode != Mode::kRegister;
      score[operand.reg] += base ? 3 : statement.byte ? 0 : 2;
    }
  }
  RegisterMap map;
  int best = -1;
  int second = -1;
  // Going down with a strict comparison gives ties to the higher register: where nothing scores,
  // r10 gets SI and r9 DI, as in a default RegisterMap.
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

std::vector<int> registers_in_memory(const RegisterMap& map) {
  std::vector<int> registers;
  for (int reg = kFirstCalleeSaved; reg <= kLastCalleeSaved; ++reg)
    if (reg != map.in_si && reg != map.in_di) registers.push_back(reg);
  return registers;
}

std::string memory_register_definitions() {
  std::string text;
  for (int reg : kInMemory) text += word_name(reg) + ":\tresw 1\n";
  return text;
}

std::string fixed_register_defines() {
  std::string text =
      "; Where the translated code keeps r11-r15 in every function, as\n"
      "; msp430-to-8086 --registers writes it.\n";
  for (int reg = 11; reg <= 15; ++reg) {
    const Operand86 home = home_of(reg, RegisterMap{}, 0, 0);
    text += "%define MSP430_R" + std::to_string(reg) + " " +
            (is_memory(home) ? home.value : register_name(home.reg)) + "\n";
  }
  return text;
}

}  // namespace msp430_to_8086
