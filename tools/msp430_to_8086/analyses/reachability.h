// What the module's code calls from outside and which of its functions are
// used: the hand-written assembly assembles only the helpers the program
// calls, and a function that nothing reaches from the entry points is left
// out (llc keeps the run-time helpers whether called or not, since it may
// call them only after the optimiser has run).
#pragma once

#include <string>
#include <vector>

#include "read/source.h"

namespace msp430_to_8086 {

// A call or branch to a symbol that the module does not define, by LLVM
// names, with the function it stands in.
struct OutsideCall {
  const Statement* statement;
  std::string target;
  std::string function;
};

std::vector<OutsideCall> outside_calls(const std::vector<Statement>& statements);

// The symbols that the code calls or branches to and the module does not
// define, each once.
std::vector<std::string> external_calls(const std::vector<Statement>& statements);

// The functions of C linkage that the module defines, by LLVM names: its
// entry points, since the hand-written assembly names no C++ function.
std::vector<std::string> c_linkage_functions(const std::vector<Statement>& statements);

// The statements without the functions that no root reaches. Roots are the
// entry points that the hand-written assembly uses (LLVM names), and every
// symbol that data names; a run-time helper is a root only where called.
std::vector<Statement> without_unused_functions(const std::vector<Statement>& statements,
                                                const std::vector<std::string>& roots);

}  // namespace msp430_to_8086
