// Calls: what a body may call, and the text of a call with arguments that
// keep every callee's promises (counts below their limits, arrays long
// enough, pointers to structures that live through the call, functions of
// the pointer's own type, variadic arguments of the types read).
#pragma once

#include <vector>

#include "expressions.h"
#include "program.h"

namespace program_generator {

// The program's callees and the body's own whose every argument the body
// can supply and whose cost its budget still holds at its multiplier.
std::vector<Callee*> affordable_callees(Body& body);
// The call of `callee` (marked called), arguments and their cost included.
Expression call(Body& body, Callee& callee);
// The argument for `param`.
Expression argument(Body& body, const Param& param);

// The structures of `type` in scope, and how the code names one and its address.
std::vector<StructValue*> structs_of(Body& body, unsigned type);
Expression object(Body& body, StructValue& value);
Expression address(Body& body, StructValue& value);

}  // namespace program_generator
