// A whole MSP430 assembly file (llc's output) as one NASM source for the
// 8086: the code, data and .bss sections in the program's own names, the
// memory words that stand for registers, and the status-word routines the
// code uses. The file that includes it lays the sections out.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace msp430_to_8086 {

// With `roots`, the entry points that the hand-written assembly uses (LLVM
// names), the functions that none of them reaches are left out. The output
// starts by defining MSP430_CALLS_LISTED and
// MSP430_CALLS_<name> for each symbol the code calls from outside, so the
// hand-written assembly can assemble only the helpers that are called.
std::string translate(std::istream& input,
                      const std::optional<std::vector<std::string>>& roots = std::nullopt);

// The functions of C linkage that a module defines: its entry points, since
// the hand-written assembly names no C++ function.
std::vector<std::string> c_linkage_entry_points(std::istream& input);

}  // namespace msp430_to_8086
