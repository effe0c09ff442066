// The items a program is made of, each written after the ones it may use
// (so that nothing needs declaring twice) and added to the program's
// callees with the units a call of it runs.
#pragma once

#include <vector>

#include "program.h"

namespace program_generator {

// The types, globals and volatile inputs that every function may use.
void write_declarations(Program& program);
// An ordinary function; `owed` names statements it must hold (a loop, a switch).
void write_plain_function(Program& program, unsigned budget, const std::vector<Kind>& owed);
// Functions of one signature and a table of pointers to them, const or not.
void write_function_table(Program& program, unsigned budget);
// Functions of one signature that escape: one visible outside the module
// ([[gnu::used]]), all stored in a hook that the code may change, and
// passed to a function that calls what it is given.
void write_escaping_functions(Program& program, unsigned budget);
// A function that calls itself with a depth one less, from at most 7.
void write_recursion(Program& program, unsigned budget);
// A class with virtual methods, classes derived from it that override some,
// an object of each in static storage and a table of pointers to them.
void write_classes(Program& program, unsigned budget);
// A function that runs as a state machine: a table of its labels' addresses
// and goto *table[i], on fuel that each state spends.
void write_computed_goto(Program& program, unsigned budget);
// A function of a count and ..., reading that many arguments.
void write_varargs(Program& program, unsigned budget);
// extern "C" uint32_t program_checksum(void): every callee that nothing
// called yet called, every global folded in, the checksum returned.
void write_entry(Program& program, Code& out);

}  // namespace program_generator
