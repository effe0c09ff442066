// One program from a seed: the same text for the same seed and kinds on
// every host.
//
// A program is one C++17 translation unit, free of undefined behaviour and
// of implementation-defined behaviour that differs where int has 16 bits
// (the MSP430) and where it has 32 (the host): integer arithmetic in
// unsigned working types cut back to the operands' width, signed results
// taken back from their bits by helpers, divisors that cannot be zero (nor
// -1 with the least dividend), shift counts below the width, indexes brought
// into their array's range, every local initialised, bounded loops and
// recursion, reads of volatiles one a statement, and no side effect inside
// an expression, so that the order of evaluation never shows. It needs
// nothing from outside: no library (freestanding, <stdint.h> only), no
// exceptions, no RTTI, no heap, no static constructors (every global is
// constant-initialised, objects by constexpr constructors), and it fits a
// 16-bit machine: arrays of 64 elements at most, recursion 8 deep at most,
// and a cost estimate per function that keeps a run well under a million
// MSP430 instructions. Its one entry is extern "C" uint32_t
// program_checksum(void), which runs it and returns an FNV-1a checksum of
// every value it computed and of every global at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kinds.h"

namespace program_generator {

// `kinds`, or where none are given the kinds the seed chooses.
std::string generate_program(uint64_t seed, const std::optional<KindSet>& kinds);

}  // namespace program_generator
