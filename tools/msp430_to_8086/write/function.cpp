#include "write/function.h"

#include <map>
#include <optional>
#include <set>

#include "analyses/stack_frame.h"
#include "table/forms.h"
#include "write/nasm_names.h"
#include "write/registers.h"
#include "write/writer.h"

namespace msp430_to_8086 {

namespace {

struct Strategy {
  bool r11_in_bp;
  bool slots;
};

constexpr Strategy kStrategies[] = {{true, true}, {false, true}, {false, false}};

// How one strategy keeps the function's registers.
struct Setup {
  RegisterMap registers;
  StackFrame frame;
};

// One translation of the function: its code, or why it does not stand.
struct Attempt {
  ModuleCode code;
  std::optional<TranslationError> refusal;
  // The labels where BP was assumed and a way in left it otherwise.
  std::set<std::string> bp_violations;
};

// r11 can take BP in a function that names r11 and never SP: no stack
// operand, push, pop or SP value needs BP as SP's copy there.
bool takes_r11_in_bp(const std::vector<Statement>& function) {
  bool names_r11 = false;
  for (const Statement& statement : function) {
    if (statement.kind != StatementKind::kInstruction) continue;
    if (statement.name == "push" || statement.name == "pop") return false;
    for (const Operand& operand : statement.operands) {
      if (operand.reg == kStackPointer) return false;
      if (operand.reg == 11) names_r11 = true;
    }
  }
  return names_r11;
}

Setup setup_for(const Module& module, const Function& function, const Analyses& analyses,
                const Strategy& strategy) {
  const std::vector<Statement> body(module.statements.begin() + static_cast<long>(function.begin),
                                    module.statements.begin() + static_cast<long>(function.end));
  Setup setup;
  setup.registers = choose_registers(body);
  setup.registers.r11_in_bp = strategy.r11_in_bp && takes_r11_in_bp(body);
  setup.frame = stack_frame(
      module, function, strategy.slots ? registers_in_memory(setup.registers) : std::vector<int>{},
      analyses.flags_read_after);
  setup.registers.slot = setup.frame.slot;
  return setup;
}

bool same_setup(const Setup& a, const Setup& b) {
  return a.registers.r11_in_bp == b.registers.r11_in_bp && a.registers.slot == b.registers.slot;
}

// The instruction at `i`, and the one after it where the two are written
// as one; returns the index of the last statement taken.
std::size_t translate_at(const Module& module, const Function& function, const Block& block,
                         const Analyses& analyses, const StackFrame& frame, std::size_t i,
                         CodeState& code) {
  const Statement& statement = module.statements[i];
  const std::vector<unsigned>& flags = analyses.flags_read_after;
  const std::size_t at = i - function.begin;
  code.status_demand = analyses.demanded.status[i];
  code.result_demand = analyses.demanded.result[i];
  code.registers_live_after = analyses.demanded.registers_live_after[i];
  code.stack_depth = at < frame.depth.size() ? frame.depth[at] : -1;
  code.saves_slot = at < frame.save_or_restore.size() && frame.save_or_restore[at];
  code.slots_gathered = !frame.slots_made.empty();
  if (code.slots_gathered &&
      translate_slot_step(statement, frame.slots_made[at], frame.slots_dropped[at],
                          i > 0 ? flags[i - 1] : 0, flags[i], code))
    return i;
  if (i + 1 < block.end &&
      translate_stack_address(statement, module.statements[i + 1], flags[i + 1], code))
    return i + 1;
  translate_instruction(statement, flags[i], code);
  return i;
}

// The meaning of the flags in `read` as they stand, the others unknown.
FlagState read_flags_only(const FlagState& flags, unsigned read) {
  FlagState kept;
  if (read & kCarry) kept.carry = flags.carry;
  kept.zero = (read & kZero) != 0 && flags.zero;
  kept.negative = (read & kNegative) != 0 && flags.negative;
  kept.overflow = (read & kOverflow) != 0 && flags.overflow;
  return kept;
}

bool same_meaning(const FlagState& a, const FlagState& b) {
  return a.carry == b.carry && a.zero == b.zero && a.negative == b.negative &&
         a.overflow == b.overflow;
}

// What the flags mean at each label where they are read after it: as the
// first way in that the translation meets leaves them, which every other
// way in must leave them as too.
using FlagsAtLabels = std::map<std::string, FlagState>;

void flags_into(FlagsAtLabels& labels, const Module& module, const Block& target,
                const FlagState& flags, unsigned read) {
  const auto [known, first] = labels.emplace(target.label, read_flags_only(flags, read));
  if (!first && !same_meaning(known->second, read_flags_only(flags, read)))
    throw TranslationError(module.statements[target.begin].line,
                           "the flags read after label " + target.label +
                               " mean one thing on one way in and another on another");
}

void enter_label(FlagsAtLabels& labels, const Module& module, const Block& block, unsigned read,
                 CodeState& code) {
  enter_block(code, block.label);
  if (read == 0) return;
  const auto known = labels.find(block.label);
  if (known == labels.end())
    throw TranslationError(
        module.statements[block.begin].line,
        "the flags read after label " + block.label + " are set only by code after it");
  code.flags = known->second;
}

Attempt attempt(const Module& module, const Function& function, const Analyses& analyses,
                const Setup& setup, const std::set<std::string>& unassumed, int first_label) {
  Attempt result;
  FlagsAtLabels flags_at_labels;
  CodeState code;
  code.local_labels = first_label;
  code.registers = setup.registers;
  for (const auto& [label, depth] : setup.frame.jump_targets)
    if (unassumed.count(label) == 0) code.bp_assumed.emplace(label, depth);
  try {
    for (const Block& block : function.blocks) {
      for (std::size_t i = block.begin; i < block.end; ++i) {
        const Statement& statement = module.statements[i];
        if (statement.kind == StatementKind::kLabel) {
          enter_label(flags_at_labels, module, block, analyses.flags_read_after[i], code);
          code.lines.push_back(nasm_name(statement.name) + ":");
        } else if (statement.kind == StatementKind::kDirective) {
          write_data_statement(statement, module.sections[i], code.lines, result.code.data);
        } else {
          i = translate_at(module, function, block, analyses, setup.frame, i, code);
        }
      }
      for (std::size_t successor : block.successors) {
        const Block& target = function.blocks[successor];
        if (target.label.empty()) continue;
        if (!bp_holds_for(code, target.label)) result.bp_violations.insert(target.label);
        const unsigned read = analyses.flags_read_after[target.begin];
        if (read != 0) flags_into(flags_at_labels, module, target, code.flags, read);
      }
    }
  } catch (const TranslationError& error) {
    result.refusal = error;
  }
  result.code.lines = std::move(code.lines);
  result.code.status_readers = code.status_readers;
  result.code.local_labels = code.local_labels;
  return result;
}

void append_code(ModuleCode& code, const ModuleCode& more) {
  code.lines.insert(code.lines.end(), more.lines.begin(), more.lines.end());
  code.data.read_only += more.data.read_only;
  code.data.data += more.data.data;
  code.data.bss += more.data.bss;
  code.status_readers |= more.status_readers;
  code.local_labels = more.local_labels;
}

}  // namespace

void translate_function(const Module& module, const Function& function, const Analyses& analyses,
                        ModuleCode& code) {
  std::vector<Setup> tried;
  std::set<std::string> unassumed;
  std::optional<TranslationError> refusal;
  for (const Strategy& strategy : kStrategies) {
    const Setup setup = setup_for(module, function, analyses, strategy);
    bool again = false;
    for (const Setup& before : tried) again = again || same_setup(before, setup);
    if (again) continue;
    tried.push_back(setup);
    for (;;) {
      Attempt result = attempt(module, function, analyses, setup, unassumed, code.local_labels);
      if (result.refusal) {
        refusal = result.refusal;
        break;
      }
      if (result.bp_violations.empty()) {
        append_code(code, result.code);
        return;
      }
      unassumed.insert(result.bp_violations.begin(), result.bp_violations.end());
    }
  }
  throw *refusal;
}

}  // namespace msp430_to_8086
