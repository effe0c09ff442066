#include "read/rewrite.h"

#include <string>

namespace msp430_to_8086 {

namespace {

Operand immediate(long value) {
  Operand operand{};
  operand.mode = Mode::kImmediate;
  operand.expression = std::to_string(value);
  operand.numeric = true;
  operand.value = value;
  return operand;
}

struct Alias {
  const char* name;
  const char* core;
};

constexpr Alias kConditions[] = {{"jeq", "jz"}, {"jne", "jnz"}, {"jhs", "jc"}, {"jlo", "jnc"}};

// "name dst" as "core #value, dst".
struct WithImmediate {
  const char* name;
  const char* core;
  long value;
};

constexpr WithImmediate kWithImmediate[] = {
    {"clr", "mov", 0},  {"tst", "cmp", 0},  {"inc", "add", 1},
    {"incd", "add", 2}, {"dec", "sub", 1},  {"decd", "sub", 2},
    {"inv", "xor", -1}, {"adc", "addc", 0}, {"sbc", "subc", 0},
};

// "name dst" as "core dst, dst".
constexpr Alias kDoubling[] = {{"rla", "add"}, {"rlc", "addc"}};

void rewrite(Statement& statement) {
  for (const Alias& alias : kConditions)
    if (statement.name == alias.name) statement.name = alias.core;
  if (statement.operands.size() != 1) return;
  const Operand destination = statement.operands[0];
  for (const WithImmediate& form : kWithImmediate) {
    if (statement.name != form.name) continue;
    statement.name = form.core;
    statement.operands = {immediate(form.value), destination};
    return;
  }
  for (const Alias& alias : kDoubling) {
    if (statement.name != alias.name) continue;
    statement.name = alias.core;
    statement.operands = {destination, destination};
    return;
  }
}

bool pops(const Statement& statement) {
  return statement.name == "mov" && statement.operands.size() == 2 &&
         statement.operands[0].mode == Mode::kAutoIncrement && statement.operands[0].reg == 1;
}

}  // namespace

std::vector<std::string> emulated_mnemonics() {
  std::vector<std::string> names;
  for (const WithImmediate& form : kWithImmediate) names.push_back(form.name);
  for (const Alias& alias : kDoubling) names.push_back(alias.name);
  return names;
}

std::vector<Statement> as_core_forms(std::vector<Statement> statements) {
  for (Statement& statement : statements) {
    if (statement.kind != StatementKind::kInstruction) continue;
    rewrite(statement);
    // mov @r1+, dst is pop dst.
    if (pops(statement))
      statement = Statement{statement.line, statement.kind,          "pop",
                            statement.byte, {statement.operands[1]}, ""};
  }
  return statements;
}

}  // namespace msp430_to_8086
