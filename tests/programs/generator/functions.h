// Functions: signatures, their parameters in a body's scope, and the text
// of a whole function around its body.
#pragma once

#include <string>

#include "program.h"

namespace program_generator {

// A result (or none) and up to `most_parameters` parameters: of the
// program's integer types and, where `integers_only` is not asked and the
// kinds have them, structures by value and by pointer, pointers into its
// arrays and pointers to the functions of a group.
Signature random_signature(Program& program, unsigned most_parameters, bool integers_only);
// The number of parameters a function may take: many where calls are a kind.
unsigned most_parameters(const Program& program);

// The body of a function of `signature` with its parameters p0, p1, ... in
// scope, its code indented `indent` levels.
Body open_body(Program& program, const Signature& signature, unsigned budget, int indent);
std::string result_type(const Program& program, const Signature& signature);
// "uint16_t p0, S1* p1, Op2 p2"
std::string parameter_list(const Program& program, const Signature& signature);
// "uint16_t, S1*, Op2", as a pointer type names them.
std::string parameter_types(const Program& program, const Signature& signature);

// The body's statements for a function that runs straight through: what it
// owes, up to `count` more, the unread locals folded and the return. Gives
// the units the function runs.
unsigned write_straight_body(Body& body, unsigned count);
// The function into `out`: `head` ("static uint16_t fn3(uint16_t p0)"), a
// (void) cast of each parameter that the body never reads, the body.
void emit_function(Code& out, const std::string& head, const Body& body);

}  // namespace program_generator
