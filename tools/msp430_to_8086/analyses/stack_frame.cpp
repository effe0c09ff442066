#include "analyses/stack_frame.h"

#include <algorithm>

namespace msp430_to_8086 {

namespace {

bool writes_stack_pointer(const Statement& instruction) {
  if (instruction.operands.empty() || instruction.name == "push" || instruction.name == "call" ||
      is_jump(instruction))
    return false;
  const Operand& last = instruction.operands.back();
  return last.mode == Mode::kRegister && last.reg == kStackPointer;
}

// SP moved by a constant, or false where the instruction sets SP otherwise.
bool stack_step(const Statement& instruction, int& step) {
  step = 0;
  if (instruction.name == "push") step = 2;
  if (instruction.name == "pop") step = -2;
  if (!writes_stack_pointer(instruction) || instruction.name == "pop") return true;
  const Operand& amount = instruction.operands.front();
  if (amount.mode != Mode::kImmediate || !amount.numeric || instruction.byte) return false;
  if (instruction.name == "sub") step = static_cast<int>(amount.value);
  if (instruction.name == "add") step = -static_cast<int>(amount.value);
  return instruction.name == "sub" || instruction.name == "add";
}

// Depths by the function's graph from its entry, where SP is at depth 0.
// False where two ways into a block disagree or SP is set to what the code
// does not show.
bool graph_depths(const Module& module, const Function& function, std::vector<int>& depth,
                  std::vector<int>& at_block) {
  at_block.assign(function.blocks.size(), kUnknownDepth);
  at_block[0] = 0;
  std::vector<std::size_t> pending = {0};
  while (!pending.empty()) {
    const std::size_t b = pending.back();
    pending.pop_back();
    const Block& block = function.blocks[b];
    int current = at_block[b];
    for (std::size_t i = block.begin; i < block.end; ++i) {
      const Statement& statement = module.statements[i];
      if (statement.kind != StatementKind::kInstruction) continue;
      depth[i - function.begin] = current;
      int step = 0;
      if (!stack_step(statement, step)) return false;
      current += step;
    }
    for (std::size_t successor : block.successors) {
      if (at_block[successor] == kUnknownDepth) {
        at_block[successor] = current;
        pending.push_back(successor);
      } else if (at_block[successor] != current) {
        return false;
      }
    }
  }
  return true;
}

// Only the register modes name a register (an operand's reg is -1 else).
bool uses(const Statement& instruction, int reg) {
  return std::any_of(instruction.operands.begin(), instruction.operands.end(),
                     [&](const Operand& operand) { return operand.reg == reg; });
}

bool pushes_or_pops(const Statement& instruction, const char* name) {
  return instruction.kind == StatementKind::kInstruction && instruction.name == name &&
         instruction.operands.size() == 1 && instruction.operands[0].mode == Mode::kRegister;
}

bool pops(const Statement& instruction, int reg) {
  return pushes_or_pops(instruction, "pop") && instruction.operands[0].reg == reg;
}

// A stack operand x(r1), at SP's depth `depth`, that may reach a byte at a
// depth from `lowest` to `highest`: one whose offset is not a number, or
// whose bytes lie there. The word at depth w covers the bytes at depths w
// and w - 1; a byte operand only the first.
bool reaches(const Statement& instruction, int depth, int lowest, int highest) {
  for (const Operand& operand : instruction.operands) {
    if (operand.reg != kStackPointer || operand.mode != Mode::kIndexed) continue;
    if (!operand.numeric) return true;
    const long reached = depth - operand.value;
    const long below = instruction.byte ? reached : reached - 1;
    if (reached >= lowest && below <= highest) return true;
  }
  return false;
}

// One made while the slot is on the stack, into the slot's word: the saved
// value, which is the register here.
bool reaches_slot(const Statement& instruction, int depth, int slot) {
  return depth >= slot && reaches(instruction, depth, slot - 1, slot);
}

// The register keeps its slot if every other use is made while the slot is
// on the stack, and no stack operand reaches into it.
bool slot_holds(const std::vector<Statement>& function, const std::vector<int>& depth, int reg,
                int slot, std::vector<bool>& saves) {
  std::vector<bool> own = saves;
  for (std::size_t i = 0; i < function.size(); ++i) {
    const Statement& statement = function[i];
    if (statement.kind != StatementKind::kInstruction) continue;
    if (depth[i] != kUnknownDepth && reaches_slot(statement, depth[i], slot)) return false;
    if (!uses(statement, reg) || own[i]) continue;
    if (depth[i] == kUnknownDepth) return false;
    if (pops(statement, reg) && depth[i] == slot) {
      own[i] = true;
    } else if (depth[i] < slot) {
      return false;
    }
  }
  saves = own;
  return true;
}

bool steps_stack(const Statement& instruction, const char* name) {
  return instruction.kind == StatementKind::kInstruction && instruction.name == name &&
         !instruction.byte && instruction.operands.size() == 2 &&
         instruction.operands[0].mode == Mode::kImmediate && instruction.operands[0].numeric &&
         instruction.operands[1].mode == Mode::kRegister &&
         instruction.operands[1].reg == kStackPointer;
}

// The prologue's pushes, each a register, from the function's first
// instruction on.
std::vector<std::size_t> prologue_pushes(const std::vector<Statement>& function) {
  std::vector<std::size_t> pushes;
  for (std::size_t i = 1; i < function.size() && pushes_or_pops(function[i], "push"); ++i)
    pushes.push_back(i);
  return pushes;
}

// Gathers the slots below the pushed saves where every way out of the
// function is the prologue undone in order: the frame's ADD (if it has a
// frame), the pops of the saved registers in the reverse order, then RET
// or a tail branch that names no register.
void gather_slots(const std::vector<Statement>& function, const std::vector<unsigned>& live,
                  StackFrame& frame) {
  const std::vector<std::size_t> pushes = prologue_pushes(function);
  if (pushes.empty()) return;
  std::vector<int> saved;
  for (std::size_t i : pushes) saved.push_back(function[i].operands[0].reg);
  int slots = 0;
  for (int reg : saved)
    if (frame.slot[static_cast<std::size_t>(reg)] != kNoSlot) ++slots;
  if (slots == 0) return;
  const std::size_t after = pushes.back() + 1;
  if (after >= function.size() || function[after].kind != StatementKind::kInstruction) return;
  const bool has_frame = steps_stack(function[after], "sub");
  const long frame_size = has_frame ? function[after].operands[0].value : 0;
  if (has_frame && live[after] != 0) return;
  std::vector<int> made(function.size(), 0);
  std::vector<int> dropped(function.size(), 0);
  made[after] = 2 * slots;
  const int saves_depth = 2 * static_cast<int>(saved.size());
  std::vector<bool> in_epilogue(function.size(), false);
  for (std::size_t i = 0; i < function.size(); ++i) {
    const Statement& statement = function[i];
    if (statement.kind != StatementKind::kInstruction) continue;
    if (frame.depth[i] != kUnknownDepth && frame.depth[i] >= saves_depth &&
        reaches(statement, frame.depth[i], 1, saves_depth))
      return;
    if (statement.name != "ret" && statement.name != "br") continue;
    // Back from the way out over the pops and the frame's ADD.
    std::size_t first = i;
    for (auto reg = saved.begin(); reg != saved.end(); ++reg) {
      if (first == 0) return;
      if (!pops(function[--first], *reg)) return;
      in_epilogue[first] = true;
    }
    if (has_frame) {
      if (first == 0 || !steps_stack(function[first - 1], "add") ||
          function[first - 1].operands[0].value != frame_size || live[first - 1] != 0)
        return;
      --first;
    }
    for (const Operand& operand : statement.operands)
      if (operand.reg >= 0) return;
    dropped[first] = 2 * slots;
  }
  // No pop of a saved register outside a way out.
  for (std::size_t i = 0; i < function.size(); ++i) {
    const Statement& statement = function[i];
    if (pushes_or_pops(statement, "pop") && !in_epilogue[i] &&
        std::find(saved.begin(), saved.end(), statement.operands[0].reg) != saved.end())
      return;
  }
  // The saves that stay pushes keep their order; the slots come below them.
  int depth = 2 * static_cast<int>(saved.size() - static_cast<std::size_t>(slots));
  for (int reg : saved) {
    int& slot = frame.slot[static_cast<std::size_t>(reg)];
    if (slot == kNoSlot) continue;
    depth += 2;
    slot = depth;
  }
  frame.slots_made = made;
  frame.slots_dropped = dropped;
}

}  // namespace

StackFrame stack_frame(const Module& module, const Function& function_range,
                       const std::vector<int>& candidates,
                       const std::vector<unsigned>& flags_read_after) {
  const auto begin = static_cast<long>(function_range.begin);
  const auto end = static_cast<long>(function_range.end);
  const std::vector<Statement> function(module.statements.begin() + begin,
                                        module.statements.begin() + end);
  const std::vector<unsigned> live(flags_read_after.begin() + begin,
                                   flags_read_after.begin() + end);
  StackFrame frame;
  frame.slot.fill(kNoSlot);
  frame.depth.assign(function.size(), kUnknownDepth);
  frame.save_or_restore.assign(function.size(), false);
  std::vector<int> at_block;
  if (!graph_depths(module, function_range, frame.depth, at_block)) {
    frame.depth.assign(function.size(), kUnknownDepth);
    return frame;
  }
  // A label that something may reach from outside the graph keeps nothing
  // of BP.
  for (std::size_t b = 0; b < function_range.blocks.size(); ++b) {
    const Block& block = function_range.blocks[b];
    if (!block.label.empty() && !block.entered_from_outside && at_block[b] != kUnknownDepth)
      frame.jump_targets.emplace(block.label, at_block[b]);
  }
  for (std::size_t i : prologue_pushes(function)) {
    const int reg = function[i].operands[0].reg;
    if (std::find(candidates.begin(), candidates.end(), reg) == candidates.end()) continue;
    std::vector<bool> saves = frame.save_or_restore;
    saves[i] = true;
    const int slot = frame.depth[i] + 2;
    if (slot_holds(function, frame.depth, reg, slot, saves)) {
      frame.slot[static_cast<std::size_t>(reg)] = slot;
      frame.save_or_restore = saves;
    }
  }
  gather_slots(function, live, frame);
  return frame;
}

}  // namespace msp430_to_8086
