// A whole MSP430 assembly file (llc's output) as one NASM source for the
// 8086: the code, data and .bss sections in the program's own names, the
// memory words that stand for registers, and the status-word routines the
// code uses. The file that includes it lays the sections out.
#pragma once

#include <istream>
#include <string>

namespace msp430_to_8086 {

std::string translate(std::istream& input);

}  // namespace msp430_to_8086
