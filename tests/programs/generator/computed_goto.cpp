// A state machine on GNU labels as values: each state is a label whose
// address is in a table, entered by falling into it or by goto *table[i].
// The first state may stand right at the function's entry. Each state
// spends one unit of fuel, a count that callers keep below its limit, and
// returns when none is left, so that the function ends.
#include "calls.h"
#include "expressions.h"
#include "functions.h"
#include "items.h"
#include "statements.h"

namespace program_generator {
namespace {

constexpr unsigned kFuelLimit = 16;

// goto *states[i] with an index that the optimiser cannot fold: a value
// read plus what the state computes (a constant index, a loop's counter after
// the loop or bits shifted out of the low ones would make the jump a direct
// one and leave states that nothing reaches).
std::string jump(Body& body, unsigned states) {
  Random& random = body.program.random;
  const Expression read = variable(body, pick(random, body.program.types));
  const Expression mixed = expression(body, pick(random, body.program.types), 1);
  spend(body, read.cost + mixed.cost);
  return "goto *states[uint16_t(unsigned(uint16_t(" + read.text + ")) + unsigned(uint16_t(" +
         mixed.text + "))) % " + std::to_string(states) + "u];";
}

void write_state(Body& body, unsigned state, unsigned states) {
  Random& random = body.program.random;
  open(body.code, "state" + std::to_string(state) + ":");
  open(body.code, "if (p0 == 0)");
  line(body.code, return_statement(body));
  close(body.code);
  line(body.code, "p0 = uint8_t(p0 - 1);");
  const ScopeMark mark = scope_mark(body);
  ++body.depth;
  statements(body, between(random, 1, 4));
  --body.depth;
  end_scope(body, mark);
  // The last state jumps; the others jump, jump where a condition holds, or
  // fall into the next.
  switch (state + 1 == states ? 0 : below(random, 4)) {
    case 0:
    case 1:
      line(body.code, jump(body, states));
      break;
    case 2:
      open(body.code, "if (" + bare(condition(body, 1).text) + ")");
      line(body.code, jump(body, states));
      close(body.code);
      break;
    default:
      break;
  }
  close(body.code);
}

}  // namespace

void write_computed_goto(Program& program, unsigned budget) {
  Random& random = program.random;
  Signature signature = random_signature(program, 3, false);
  signature.result = ResultKind::integer;
  signature.type = pick(random, program.types);
  Param fuel;
  fuel.type = IntType::u8;
  fuel.limit = kFuelLimit;
  fuel.computed = true;
  signature.params.insert(signature.params.begin(), fuel);
  const std::string name = new_name(program, "fn");
  const unsigned states = between(random, 3, 6);

  Body body = open_body(program, signature, budget, 1);
  std::string labels;
  for (unsigned state = 0; state < states; ++state)
    labels += (state > 0 ? ", &&state" : "&&state") + std::to_string(state);
  line(body.code, "static void* const states[" + std::to_string(states) + "] = {" + labels + "};");
  const ScopeMark parameters = scope_mark(body);
  // Locals before the first state, or none: then it stands at the entry.
  if (chance(random, 50)) statements(body, between(random, 1, 3));
  Code before_states = body.code;
  body.code = Code{"", before_states.depth};
  body.multiplier = kFuelLimit;
  for (unsigned state = 0; state < states; ++state) write_state(body, state, states);
  const std::string state_text = body.code.text;
  // Locals from before the states that nothing read are folded in before
  // the first state: after the last one nothing runs.
  body.code = before_states;
  body.multiplier = 1;
  end_scope(body, parameters);
  body.code.text += state_text;
  emit_function(program.code,
                "static " + result_type(program, signature) + " " + name + "(" +
                    parameter_list(program, signature) + ")",
                body);
  add_callee(program, CallForm::plain, name, signature, budget - body.budget, Kind::computed_goto);
}

}  // namespace program_generator
