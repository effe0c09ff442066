/*
 * Hands out numbered names and registers callees on the shared Program.
 */
#include "program.h"

namespace program_generator {

std::string new_name(Program& program, const std::string& stem) {
  return stem + std::to_string(++program.names);
}

// The reference stays valid as later callees are appended, since a deque's push_back moves no
// element.
Callee& add_callee(Program& program, CallForm form, const std::string& name,
                   const Signature& signature, unsigned cost, Kind kind) {
  Callee callee;
  callee.form = form;
  callee.name = name;
  callee.signature = signature;
  callee.cost = cost;
  callee.kind = kind;
  program.callees.push_back(callee);
  return program.callees.back();
}

}  // namespace program_generator
