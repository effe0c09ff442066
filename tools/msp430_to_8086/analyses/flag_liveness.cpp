#include "analyses/flag_liveness.h"

#include "table/forms.h"

namespace msp430_to_8086 {

namespace {

bool reads_status_word(const Form& form, const Statement& statement) {
  const Operand* source = source_operand(form, statement);
  return source != nullptr && operand_class(*source, true) == kStatusWordOperand;
}

}  // namespace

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
    const Form* form = form_of(statement);
    if (form == nullptr) throw TranslationError(statement.line, refusal(statement));
    if (form->ends_block) live = 0;
    after[i] = live;
    live = (live & ~form->writes) | form->reads;
    if (reads_status_word(*form, statement)) live |= kAllFlags;
  }
  return after;
}

}  // namespace msp430_to_8086
