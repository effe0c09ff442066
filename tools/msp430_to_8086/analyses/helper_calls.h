// Calls of run-time helpers that the program does not define: each must be
// one the DOS layer provides (helpers.h). A call of any other is refused
// here, naming the helper and the C++ function that calls it, rather than
// left to NASM's "undefined symbol" far from its cause.
#pragma once

#include "picture/module.h"

namespace msp430_to_8086 {

void check_helper_calls(const Module& module);

}  // namespace msp430_to_8086
