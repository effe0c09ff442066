#include "analyses/demanded_bits.h"

#include <array>
#include <map>
#include <set>
#include <string>

#include "table/forms.h"
#include "write/registers.h"

namespace msp430_to_8086 {

namespace {

constexpr unsigned kAll = 0xFFFF;
constexpr int kRegisters = 16;
using Demand = std::array<unsigned, kRegisters>;

Demand all_demanded() {
  Demand demand;
  demand.fill(kAll);
  return demand;
}

// Every bit at and below the highest demanded one: what a sum's bits come
// from.
unsigned and_below(unsigned demanded) {
  unsigned mask = 0;
  for (unsigned bit = 1; bit <= demanded && bit <= 0x8000; bit <<= 1) mask |= bit;
  return demanded == 0 ? 0 : mask | (demanded & 0x8000 ? 0x8000 : 0);
}

unsigned swapped(unsigned bits) {
  return (bits >> 8 | bits << 8) & kAll;
}

bool is_register(const Operand& operand) {
  return operand.mode == Mode::kRegister;
}

bool is_status_word(const Operand& operand) {
  return is_register(operand) && operand.reg == kStatusRegister;
}

// A register that a memory operand's address is made from, which every
// bit of is used.
void demand_address(const Operand& operand, Demand& demand) {
  if (operand.mode == Mode::kIndexed || operand.mode == Mode::kIndirect ||
      operand.mode == Mode::kAutoIncrement)
    demand[operand.reg] = kAll;
}

// What the module's functions use of r12-r15: at entry (their arguments)
// and at return (their results, as their callers use them). A function that
// is not only called directly (an entry point, one whose address is taken)
// has all of its results used.
struct Calls {
  std::set<std::string> functions;
  std::map<std::string, Demand> arguments;
  std::map<std::string, Demand> results;
};

struct Step {
  const Statement& statement;
  const std::string& function;  // the one the statement is in
  Calls& calls;
  unsigned live_flags;
  unsigned& status_demand;  // where the statement reads the status word
  unsigned& result_demand;  // of the register the statement writes
  // The destination's value before the statement where the block set it
  // to a number (mov #1, r15; bic r14, r15 takes one bit of r14), or -1.
  long known_destination;
};

bool writes_register(const Statement& statement, int reg) {
  if (statement.kind != StatementKind::kInstruction) return false;
  if (statement.name == "call") return reg >= 11;
  for (const Operand& operand : statement.operands)
    if (operand.mode == Mode::kAutoIncrement && operand.reg == reg) return true;
  if (statement.operands.empty() || statement.name == "cmp" || statement.name == "bit" ||
      statement.name == "push" || statement.name[0] == 'j')
    return false;
  const Operand& target = statement.operands.back();
  return is_register(target) && target.reg == reg;
}

// The number that the block's statements before `at` left in `reg`, or -1.
long known_value(const std::vector<Statement>& statements, std::size_t begin, std::size_t at,
                 int reg) {
  for (std::size_t i = at; i-- > begin;) {
    const Statement& statement = statements[i];
    if (!writes_register(statement, reg)) continue;
    const bool set = statement.name == "mov" && !statement.byte &&
                     statement.operands[0].mode == Mode::kImmediate &&
                     statement.operands[0].numeric;
    return set ? statement.operands[0].value & kAll : -1;
  }
  return -1;
}

// A source's bits demanded: a register's, or the status word's.
void demand_source(const Step& step, const Operand& source, unsigned bits, Demand& demand) {
  if (is_status_word(source)) {
    step.status_demand |= bits;
  } else if (is_register(source) && source.reg >= 4) {
    demand[source.reg] |= bits;
  }
  demand_address(source, demand);
}

// Demand before the instruction, from the demand after it.
void step_back(const Step& step, Demand& demand) {
  const Statement& statement = step.statement;
  const std::string& name = statement.name;
  const std::vector<Operand>& operands = statement.operands;
  if (name == "call") {
    // The callee takes its arguments from r12-r15 and gives r11-r15 back
    // changed; r4-r10 it keeps.
    const std::string& callee = operands[0].expression;
    const bool known = operands[0].mode == Mode::kImmediate && step.calls.functions.count(callee);
    for (int reg = 12; reg <= 15; ++reg) {
      if (known) step.calls.results[callee][reg] |= demand[reg];
      demand[reg] = known ? step.calls.arguments[callee][reg] : kAll;
    }
    demand[11] = 0;
    demand_source(step, operands[0], kAll, demand);
    return;
  }
  if (name == "ret") {
    const Demand& results = step.calls.results[step.function];
    demand = all_demanded();
    demand[11] = 0;
    for (int reg = 12; reg <= 15; ++reg) demand[reg] = results[reg];
    return;
  }
  if (name == "br") {
    demand = all_demanded();
    demand_source(step, operands[0], kAll, demand);
    return;
  }
  if (operands.empty() || statement.kind != StatementKind::kInstruction || name[0] == 'j') return;
  const Operand& target = operands.back();
  // CMP and BIT read their destination and write no register.
  const bool compares = name == "cmp" || name == "bit";
  const bool into_register = is_register(target) && target.reg >= 4 && !compares;
  const unsigned mask = statement.byte ? 0xFF : kAll;
  // What the result's demanded bits need of the destination's old value
  // (where it is an operand too) and of the source.
  unsigned after = into_register ? demand[target.reg] & mask : kAll;
  // Flags that are read come from every bit of the operands.
  const Form* form = form_of(statement);
  if (form != nullptr && (form->writes & step.live_flags) != 0) after = kAll;
  if (name == "push") {
    demand_source(step, operands[0], kAll, demand);
    return;
  }
  if (name == "pop") {
    if (into_register) demand[target.reg] = 0;
    return;
  }
  unsigned from_source = after;
  unsigned from_target = after;
  bool target_read = true;
  if (name == "mov") {
    target_read = false;
  } else if (name == "and" || name == "bic") {
    const Operand& source = operands[0];
    if (source.mode == Mode::kImmediate && source.numeric)
      from_target &= static_cast<unsigned>(name == "and" ? source.value : ~source.value) & kAll;
    // Where the destination held a number, only its bits pass the source.
    if (step.known_destination >= 0) from_source &= static_cast<unsigned>(step.known_destination);
  } else if (name == "xor" || name == "bis") {
  } else if (name == "rra" || name == "rrc") {
    from_target = (after & 0x7FFF) << 1 | (name == "rra" && (after & 0x8000) ? 0x8000 : 0);
  } else if (name == "swpb") {
    from_target = swapped(after);
  } else if (name == "sxt") {
    from_target = (after & 0xFF) | (after & 0xFF00 ? 0x80 : 0);
  } else if (name == "add" || name == "addc" || name == "sub" || name == "subc") {
    from_source = from_target = and_below(after);
  } else {
    from_source = from_target = kAll;  // cmp, bit: the flags alone
  }
  // Kill the destination's old value, then add what the instruction reads.
  if (into_register) step.result_demand |= demand[target.reg];
  if (into_register) demand[target.reg] = 0;
  if (operands.size() == 2) demand_source(step, operands[0], from_source & mask, demand);
  if (target_read) demand_source(step, target, from_target & mask, demand);
  demand_address(target, demand);
}

struct Block {
  std::size_t begin;
  std::size_t end;
  std::vector<std::size_t> successors;
  bool ends_function = false;  // control leaves what is known: everything demanded after
  std::string function;        // the function it is part of
};

std::vector<Block> blocks_of(const std::vector<Statement>& statements) {
  std::vector<Block> blocks;
  std::map<std::string, std::size_t> block_at_label;
  std::size_t begin = 0;
  std::string function;
  auto close = [&](std::size_t end) {
    if (end > begin) blocks.push_back({begin, end, {}, false, function});
    begin = end;
  };
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    if (statement.kind == StatementKind::kLabel) {
      close(i);
      if (is_function_entry(statement)) function = statement.name;
      block_at_label[statement.name] = blocks.size();
    } else if (statement.kind == StatementKind::kInstruction &&
               (statement.name[0] == 'j' || statement.name == "ret" || statement.name == "br")) {
      close(i + 1);
    }
  }
  close(statements.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Statement& last = statements[blocks[b].end - 1];
    const bool falls_through = last.kind != StatementKind::kInstruction ||
                               (last.name != "jmp" && last.name != "ret" && last.name != "br");
    if (last.kind == StatementKind::kInstruction && last.name[0] == 'j') {
      const auto target = block_at_label.find(last.operands[0].expression);
      if (target == block_at_label.end()) {
        blocks[b].ends_function = true;
      } else {
        blocks[b].successors.push_back(target->second);
      }
    }
    if (last.kind == StatementKind::kInstruction && last.name == "br")
      blocks[b].ends_function = true;
    // Code that runs off the end goes where the analysis cannot see.
    if (falls_through && b + 1 == blocks.size()) blocks[b].ends_function = true;
    if (falls_through && b + 1 < blocks.size()) blocks[b].successors.push_back(b + 1);
  }
  return blocks;
}

// The functions, with all results used for those that are not only called
// directly: named anywhere but as a call's target, or nowhere.
Calls calls_of(const std::vector<Statement>& statements) {
  Calls calls;
  std::set<std::string> called;
  std::set<std::string> named;
  for (const Statement& statement : statements) {
    if (is_function_entry(statement)) calls.functions.insert(statement.name);
    for (const Operand& operand : statement.operands) {
      const bool call = statement.name == "call" && operand.mode == Mode::kImmediate;
      (call ? called : named).insert(operand.expression);
    }
    if (statement.kind == StatementKind::kDirective) named.insert(statement.arguments);
  }
  for (const std::string& function : calls.functions) {
    bool elsewhere = called.count(function) == 0;
    for (const std::string& text : named)
      if (text.find(function) != std::string::npos) elsewhere = true;
    if (elsewhere) calls.results[function] = all_demanded();
  }
  return calls;
}

}  // namespace

DemandedBits demanded_bits(const std::vector<Statement>& statements,
                           const std::vector<unsigned>& live_flags) {
  const std::vector<Block> blocks = blocks_of(statements);
  std::vector<Demand> at_entry(blocks.size(), Demand{});
  std::vector<unsigned> status(statements.size(), 0);
  std::vector<unsigned> result(statements.size(), 0);
  std::vector<unsigned> live_after(statements.size(), 0);
  Calls calls = calls_of(statements);
  for (bool changed = true; changed;) {
    const std::map<std::string, Demand> results_before = calls.results;
    changed = false;
    for (std::size_t b = blocks.size(); b-- > 0;) {
      const Block& block = blocks[b];
      Demand demand = block.ends_function ? all_demanded() : Demand{};
      for (std::size_t successor : block.successors)
        for (int reg = 0; reg < kRegisters; ++reg) demand[reg] |= at_entry[successor][reg];
      for (std::size_t i = block.end; i-- > block.begin;) {
        if (statements[i].kind != StatementKind::kInstruction) continue;
        unsigned read = 0;
        unsigned used = 0;
        unsigned live = 0;
        for (int reg = 4; reg < kRegisters; ++reg)
          if (demand[reg] != 0) live |= 1u << reg;
        if ((live_after[i] | live) != live_after[i]) {
          live_after[i] |= live;
          changed = true;
        }
        const Statement& statement = statements[i];
        const bool register_target =
            !statement.operands.empty() && is_register(statement.operands.back());
        const long known =
            register_target ? known_value(statements, block.begin, i, statement.operands.back().reg)
                            : -1;
        step_back({statement, block.function, calls, live_flags[i], read, used, known}, demand);
        if ((status[i] | read) != status[i] || (result[i] | used) != result[i]) {
          status[i] |= read;
          result[i] |= used;
          changed = true;
        }
      }
      if (demand != at_entry[b]) {
        at_entry[b] = demand;
        changed = true;
      }
      if (statements[block.begin].kind == StatementKind::kLabel &&
          statements[block.begin].name == block.function)
        calls.arguments[block.function] = demand;
    }
    if (calls.results != results_before) changed = true;
  }
  // A statement that writes no register keeps every bit it would.
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    if (statement.operands.empty() || !is_register(statement.operands.back()) ||
        statement.operands.back().reg < 4)
      result[i] = kAll;
  }
  return {status, result, live_after};
}

}  // namespace msp430_to_8086
