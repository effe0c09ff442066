#include "analyses/demanded_bits.h"

#include "table/forms.h"

namespace msp430_to_8086 {

namespace {

constexpr unsigned kAll = 0xFFFF;

RegisterDemand all_demanded() {
  RegisterDemand demand;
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
void demand_address(const Operand& operand, RegisterDemand& demand) {
  if (operand.mode == Mode::kIndexed || operand.mode == Mode::kIndirect ||
      operand.mode == Mode::kAutoIncrement)
    demand[operand.reg] = kAll;
}

// A source's bits demanded: a register's, or the status word's.
void demand_source(const Operand& source, unsigned bits, RegisterDemand& demand, unsigned& status) {
  if (is_status_word(source)) {
    status |= bits;
  } else if (is_register(source) && source.reg >= 4) {
    demand[source.reg] |= bits;
  }
  demand_address(source, demand);
}

// The bits of a shift right's operand that its result's demanded bits come
// from: each from the bit above it, the top bit of an arithmetic shift from
// itself as well, and the carry out from bit 0.
unsigned shifted_right_demand(unsigned after, bool arithmetic, bool byte, bool carry_read) {
  const unsigned top = byte ? 0x80 : 0x8000;
  const unsigned below_top = byte ? 0x7F : 0x7FFF;
  return (after & below_top) << 1 | (arithmetic && (after & top) ? top : 0) | (carry_read ? 1 : 0);
}

struct Callees {
  std::vector<RegisterDemand> arguments;  // by function: what its entry demands
  std::vector<RegisterDemand> results;    // what its callers use of r12-r15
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
long known_value(const Module& module, const Block& block, std::size_t at, int reg) {
  for (std::size_t i = at; i-- > block.begin;) {
    const Statement& statement = module.statements[i];
    if (!writes_register(statement, reg)) continue;
    const bool set = statement.name == "mov" && !statement.byte &&
                     statement.operands[0].mode == Mode::kImmediate &&
                     statement.operands[0].numeric;
    return set ? statement.operands[0].value & kAll : -1;
  }
  return -1;
}

// The function a call names directly, or nullptr.
const Function* direct_callee(const Module& module, const Operand& target) {
  if (target.mode != Mode::kImmediate || !is_symbol(target.expression)) return nullptr;
  return function_named(module, target.expression);
}

// Demand before a call, a return or a branch, from the demand after it.
void transfer_back(const Module& module, const Statement& statement, std::size_t function,
                   Callees& callees, RegisterDemand& demand, unsigned& status) {
  const Operand& target = statement.operands.empty() ? Operand{} : statement.operands[0];
  if (statement.name == "call") {
    // The callee takes its arguments from r12-r15 and gives r11-r15 back
    // changed; r4-r10 it keeps.
    const Function* callee = direct_callee(module, target);
    const std::size_t index =
        callee == nullptr ? kNone : static_cast<std::size_t>(callee - module.functions.data());
    for (int reg = 12; reg <= 15; ++reg) {
      if (callee != nullptr) callees.results[index][reg] |= demand[reg];
      demand[reg] = callee != nullptr ? callees.arguments[index][reg] : kAll;
    }
    demand[11] = 0;
    demand_source(target, kAll, demand, status);
  } else if (statement.name == "ret") {
    const RegisterDemand& results = callees.results[function];
    demand = all_demanded();
    demand[11] = 0;
    for (int reg = 12; reg <= 15; ++reg) demand[reg] = results[reg];
  } else {
    demand = all_demanded();
    demand_source(target, kAll, demand, status);
  }
}

bool transfers_control(const Statement& statement) {
  return statement.name == "call" || statement.name == "ret" || statement.name == "br";
}

}  // namespace

InstructionDemand instruction_demand(const Statement& statement, const RegisterDemand& after,
                                     unsigned flags_read, long known_destination) {
  InstructionDemand step{after, 0, 0};
  RegisterDemand& demand = step.before;
  const std::string& name = statement.name;
  const std::vector<Operand>& operands = statement.operands;
  if (operands.empty() || statement.kind != StatementKind::kInstruction || name[0] == 'j')
    return step;
  const Operand& target = operands.back();
  // CMP and BIT read their destination and write no register.
  const bool compares = name == "cmp" || name == "bit";
  const bool into_register = is_register(target) && target.reg >= 4 && !compares;
  const unsigned mask = statement.byte ? 0xFF : kAll;
  // What the result's demanded bits need of the destination's old value
  // (where it is an operand too) and of the source.
  unsigned result_bits = into_register ? demand[target.reg] & mask : kAll;
  // Flags that are read come from every bit of the operands.
  const Form* form = form_of(statement);
  if (form != nullptr && (form->writes & flags_read) != 0) result_bits = kAll;
  if (name == "push") {
    demand_source(operands[0], kAll, demand, step.status);
    return step;
  }
  if (name == "pop") {
    if (into_register) demand[target.reg] = 0;
    return step;
  }
  unsigned from_source = result_bits;
  unsigned from_target = result_bits;
  bool target_read = true;
  if (name == "mov") {
    target_read = false;
  } else if (name == "and" || name == "bic") {
    const Operand& source = operands[0];
    if (source.mode == Mode::kImmediate && source.numeric)
      from_target &= static_cast<unsigned>(name == "and" ? source.value : ~source.value) & kAll;
    // Where the destination held a number, only its bits pass the source.
    if (known_destination >= 0) from_source &= static_cast<unsigned>(known_destination);
  } else if (name == "xor" || name == "bis") {
  } else if (name == "rra" || name == "rrc") {
    from_target = shifted_right_demand(result_bits & mask, name == "rra", statement.byte,
                                       (flags_read & kCarry) != 0);
  } else if (name == "swpb") {
    from_target = swapped(result_bits);
  } else if (name == "sxt") {
    from_target = (result_bits & 0xFF) | (result_bits & 0xFF00 ? 0x80 : 0);
  } else if (name == "add" || name == "addc" || name == "sub" || name == "subc") {
    from_source = from_target = and_below(result_bits);
  } else {
    from_source = from_target = kAll;  // cmp, bit: the flags alone
  }
  // Kill the destination's old value, then add what the instruction reads.
  if (into_register) step.result |= demand[target.reg];
  if (into_register) demand[target.reg] = 0;
  if (operands.size() == 2) demand_source(operands[0], from_source & mask, demand, step.status);
  if (target_read) demand_source(target, from_target & mask, demand, step.status);
  demand_address(target, demand);
  return step;
}

DemandedBits demanded_bits(const Module& module, const std::vector<unsigned>& flags_read_after) {
  const std::vector<Statement>& statements = module.statements;
  std::vector<unsigned> status(statements.size(), 0);
  std::vector<unsigned> result(statements.size(), 0);
  std::vector<unsigned> live_after(statements.size(), 0);
  Callees callees;
  callees.arguments.assign(module.functions.size(), RegisterDemand{});
  for (const Function& function : module.functions)
    callees.results.push_back(function.escapes ? all_demanded() : RegisterDemand{});
  std::vector<std::vector<RegisterDemand>> at_start;
  for (const Function& function : module.functions)
    at_start.emplace_back(function.blocks.size(), RegisterDemand{});
  for (bool changed = true; changed;) {
    const std::vector<RegisterDemand> results_before = callees.results;
    changed = false;
    for (std::size_t f = module.functions.size(); f-- > 0;) {
      const Function& function = module.functions[f];
      for (std::size_t b = function.blocks.size(); b-- > 0;) {
        const Block& block = function.blocks[b];
        RegisterDemand demand = block.leaves ? all_demanded() : RegisterDemand{};
        for (std::size_t successor : block.successors)
          for (std::size_t reg = 0; reg < demand.size(); ++reg)
            demand[reg] |= at_start[f][successor][reg];
        for (std::size_t i = block.end; i-- > block.begin;) {
          const Statement& statement = statements[i];
          if (statement.kind != StatementKind::kInstruction) continue;
          unsigned live = 0;
          for (int reg = 4; reg < 16; ++reg)
            if (demand[reg] != 0) live |= 1u << reg;
          unsigned read = 0;
          unsigned used = 0;
          if (transfers_control(statement)) {
            transfer_back(module, statement, f, callees, demand, read);
          } else {
            const bool register_target =
                !statement.operands.empty() && is_register(statement.operands.back());
            const long known =
                register_target ? known_value(module, block, i, statement.operands.back().reg) : -1;
            const InstructionDemand step =
                instruction_demand(statement, demand, flags_read_after[i], known);
            demand = step.before;
            read = step.status;
            used = step.result;
          }
          if ((live_after[i] | live) != live_after[i] || (status[i] | read) != status[i] ||
              (result[i] | used) != result[i]) {
            live_after[i] |= live;
            status[i] |= read;
            result[i] |= used;
            changed = true;
          }
        }
        if (demand != at_start[f][b]) {
          at_start[f][b] = demand;
          changed = true;
        }
      }
      callees.arguments[f] = at_start[f][0];
    }
    if (callees.results != results_before) changed = true;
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
