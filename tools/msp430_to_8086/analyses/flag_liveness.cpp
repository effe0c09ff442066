#include "analyses/flag_liveness.h"

#include "table/forms.h"

namespace msp430_to_8086 {

namespace {

bool reads_status_word(const Form& form, const Statement& statement) {
  const Operand* source = source_operand(form, statement);
  return source != nullptr && operand_class(*source, true) == kStatusWordOperand;
}

// The flags read at the block's start, from those read at its end; `after`
// takes each statement's, a label's the block's own at its start.
unsigned block_liveness(const Module& module, const Block& block, unsigned live,
                        std::vector<unsigned>& after) {
  for (std::size_t i = block.end; i-- > block.begin;) {
    const Statement& statement = module.statements[i];
    if (statement.kind == StatementKind::kLabel) after[i] = live;
    if (statement.kind != StatementKind::kInstruction) continue;
    const Form* form = form_of(statement);
    if (form == nullptr) throw TranslationError(statement.line, refusal(statement));
    after[i] = live;
    live = (live & ~form->writes) | form->reads;
    if (reads_status_word(*form, statement)) live |= kAllFlags;
  }
  return live;
}

void function_liveness(const Module& module, const Function& function,
                       std::vector<unsigned>& after) {
  std::vector<unsigned> at_start(function.blocks.size(), 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t b = function.blocks.size(); b-- > 0;) {
      const Block& block = function.blocks[b];
      unsigned live = 0;
      for (std::size_t successor : block.successors) live |= at_start[successor];
      live = block_liveness(module, block, live, after);
      if (live != at_start[b]) {
        at_start[b] = live;
        changed = true;
      }
    }
  }
  // Inside the graph the translation holds every way in to the same
  // flags; from outside it, nothing is known of them.
  for (std::size_t b = 0; b < function.blocks.size(); ++b) {
    const Block& block = function.blocks[b];
    if (at_start[b] != 0 && block.entered_from_outside)
      throw TranslationError(
          module.statements[block.begin].line,
          "the flags are read after label " + block.label + " but set before it");
  }
}

}  // namespace

std::vector<unsigned> flags_read_after(const Module& module) {
  std::vector<unsigned> after(module.statements.size(), 0);
  for (const Function& function : module.functions) function_liveness(module, function, after);
  return after;
}

}  // namespace msp430_to_8086
