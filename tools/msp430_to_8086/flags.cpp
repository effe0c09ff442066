#include "flags.h"

#include "registers.h"

namespace msp430_to_8086 {

namespace {

constexpr unsigned kNone = 0;
constexpr unsigned kSign = kNegative | kOverflow;

// The MSP430's instructions, and the emulated ones that LLVM writes by their
// own names (clr is mov #0, inc is add #1, tst is cmp #0, ...). A call
// leaves the flags undefined, which counts as writing them all.
constexpr InstructionInfo kInstructions[] = {
    {"mov", 2, kNone, kNone, false},       {"add", 2, kNone, kAllFlags, false},
    {"addc", 2, kCarry, kAllFlags, false}, {"sub", 2, kNone, kAllFlags, false},
    {"subc", 2, kCarry, kAllFlags, false}, {"cmp", 2, kNone, kAllFlags, false},
    {"bit", 2, kNone, kAllFlags, false},   {"and", 2, kNone, kAllFlags, false},
    {"xor", 2, kNone, kAllFlags, false},   {"bic", 2, kNone, kNone, false},
    {"bis", 2, kNone, kNone, false},       {"rra", 1, kNone, kAllFlags, false},
    {"rrc", 1, kCarry, kAllFlags, false},  {"swpb", 1, kNone, kNone, false},
    {"sxt", 1, kNone, kAllFlags, false},   {"push", 1, kNone, kNone, false},
    {"pop", 1, kNone, kNone, false},       {"call", 1, kNone, kAllFlags, false},
    {"ret", 0, kNone, kNone, true},        {"br", 1, kNone, kNone, true},
    {"jmp", 1, kNone, kNone, true},        {"clr", 1, kNone, kNone, false},
    {"clrc", 0, kNone, kCarry, false},     {"setc", 0, kNone, kCarry, false},
    {"inc", 1, kNone, kAllFlags, false},   {"incd", 1, kNone, kAllFlags, false},
    {"dec", 1, kNone, kAllFlags, false},   {"decd", 1, kNone, kAllFlags, false},
    {"tst", 1, kNone, kAllFlags, false},   {"inv", 1, kNone, kAllFlags, false},
    {"rla", 1, kNone, kAllFlags, false},   {"rlc", 1, kCarry, kAllFlags, false},
    {"adc", 1, kCarry, kAllFlags, false},  {"sbc", 1, kCarry, kAllFlags, false},
    {"nop", 0, kNone, kNone, false},       {"jeq", 1, kZero, kNone, false},
    {"jz", 1, kZero, kNone, false},        {"jne", 1, kZero, kNone, false},
    {"jnz", 1, kZero, kNone, false},       {"jc", 1, kCarry, kNone, false},
    {"jhs", 1, kCarry, kNone, false},      {"jnc", 1, kCarry, kNone, false},
    {"jlo", 1, kCarry, kNone, false},      {"jn", 1, kNegative, kNone, false},
    {"jge", 1, kSign, kNone, false},       {"jl", 1, kSign, kNone, false},
};

bool reads_status_register(const Statement& statement) {
  for (std::size_t i = 0; i < statement.operands.size(); ++i) {
    const Operand& operand = statement.operands[i];
    const bool source = (i == 0 && statement.operands.size() == 2) || statement.name == "push";
    if (source && operand.mode == Mode::kRegister && operand.reg == kStatusRegister) return true;
  }
  return false;
}

}  // namespace

const InstructionInfo* instruction_info(const std::string& mnemonic) {
  for (const InstructionInfo& info : kInstructions)
    if (mnemonic == info.mnemonic) return &info;
  return nullptr;
}

std::vector<unsigned> live_flags_after(const std::vector<Statement>& statements) {
  std::vector<unsigned> after(statements.size(), 0);
  unsigned live = 0;
  for (std::size_t i = statements.size(); i-- > 0;) {
    const Statement& statement = statements[i];
    if (statement.kind == StatementKind::kLabel) {
      if (live != 0)
        throw TranslationError(statement.line, "the flags are read after label " + statement.name +
                                                   " but set before it");
      continue;
    }
    if (statement.kind != StatementKind::kInstruction) continue;
    const InstructionInfo* info = instruction_info(statement.name);
    if (info == nullptr)
      throw TranslationError(statement.line, "unknown instruction '" + statement.name + "'");
    if (info->ends_block) live = 0;
    after[i] = live;
    live = (live & ~info->writes) | info->reads;
    if (reads_status_register(statement)) live |= kAllFlags;
  }
  return after;
}

}  // namespace msp430_to_8086
