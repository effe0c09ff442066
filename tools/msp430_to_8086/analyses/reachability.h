// What the module's code calls from outside and which of its functions are
// used: the hand-written assembly assembles only the helpers the program
// calls, and a function that nothing reaches from the entry points is left
// out (llc keeps the run-time helpers whether called or not, since it may
// call them only after the optimiser has run).
#pragma once

#include <string>
#include <vector>

#include "picture/module.h"

namespace msp430_to_8086 {

// A call or branch to a symbol that the module does not define, with the
// function it stands in (LLVM's names).
struct OutsideCall {
  const Statement* statement;
  std::string target;
  std::string function;
};

// In the order of the statements.
std::vector<OutsideCall> outside_calls(const Module& module);

// The symbols that the code calls or branches to and the module does not
// define, each once.
std::vector<std::string> external_calls(const Module& module);

// The functions of C linkage that the module defines, by LLVM's names in
// their order: its entry points, since the hand-written assembly names no
// C++ function.
std::vector<std::string> c_linkage_functions(const Module& module);

// The module without the functions that no root reaches. Roots are the
// entry points that the hand-written assembly uses (LLVM's names), and
// every symbol that data outside the functions names; a run-time helper is
// a root only where called.
Module without_unreached_functions(const Module& module, const std::vector<std::string>& roots);

}  // namespace msp430_to_8086
