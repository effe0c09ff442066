// Statements of a body: declarations, assignments, values folded into the
// checksum, branches, loops with bounded counts, switches, calls, early
// exits, structure and array locals, functions stored into pointers. Each
// spends its cost, times the runs of the place it stands in, from the body's
// budget, and the body stops where the budget ends.
#pragma once

#include <string>

#include "program.h"

namespace program_generator {

void statements(Body& body, unsigned count);
// A block's statements, after the head the caller wrote; the locals it
// declares leave scope at its end.
void block(Body& body, unsigned count);
void loop_statement(Body& body);
void switch_statement(Body& body);

struct ScopeMark {
  std::size_t values;
  std::size_t structs;
};
ScopeMark scope_mark(const Body& body);
// The locals declared since `mark` that nothing read are folded into the
// checksum (so that none is unused and each result counts), then leave scope.
void end_scope(Body& body, ScopeMark mark);

// A call of `callee` whose result goes into a new local, a value or the
// checksum.
void write_call(Body& body, Callee& callee);
// "return ...;" with a value of the body's result.
std::string return_statement(Body& body);
void fold_statement(Body& body, const std::string& value);
void spend(Body& body, unsigned cost);

}  // namespace program_generator
