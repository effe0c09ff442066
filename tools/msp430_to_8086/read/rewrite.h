// The MSP430's emulated instructions, which LLVM writes by their own names,
// as the core instructions they stand for (clr is mov #0, tst is cmp #0,
// inc is add #1, ...), and each condition under one name, so that liveness
// and the writers see only the forms of the table.
#pragma once

#include <string>
#include <vector>

#include "read/source.h"

namespace msp430_to_8086 {

std::vector<Statement> as_core_forms(std::vector<Statement> statements);

// The one-operand emulated instructions that as_core_forms rewrites ("clr",
// "inc", ...), for the tests.
std::vector<std::string> emulated_mnemonics();

}  // namespace msp430_to_8086
