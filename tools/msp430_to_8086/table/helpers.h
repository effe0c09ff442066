// The run-time helpers that llc's MSP430 code calls for what it does not do
// in line, by the names it calls them by (call #__mspabi_mpyi). With no
// hardware multiplier, LLVM 14 calls them for multiplies, divisions and
// remainders of 8 bits (widened to 16) to 32, 32-bit shifts by a variable
// count, signed 32-bit multiplies checked for overflow, and integers of up
// to 32 bits made doubles. Bit counts, byte swaps, rotates and the other
// overflow checks it does in line, some of them through the multiplies.
//
// The DOS layer provides those: in 8086 code in arithmetic.asm, or in C++
// along the route in float_helpers.cpp (both in src/platform/dos). The
// others that LLVM calls, for 64-bit integers and for real-number
// arithmetic, the program does without, so a call naming one is refused
// rather than left to NASM's "undefined symbol".
#pragma once

#include <string>

namespace msp430_to_8086 {

// A helper by the name LLVM calls it, and what it computes, for messages.
struct Helper {
  const char* name;
  const char* what;
};

inline constexpr Helper kProvidedHelpers[] = {
    {"__mspabi_mpyi", "16-bit multiply"},
    {"__mspabi_divi", "16-bit signed divide"},
    {"__mspabi_remi", "16-bit signed remainder"},
    {"__mspabi_divu", "16-bit unsigned divide"},
    {"__mspabi_remu", "16-bit unsigned remainder"},
    {"__mspabi_mpyl", "32-bit multiply"},
    {"__mulosi4", "32-bit signed multiply with overflow check"},
    {"__mspabi_divli", "32-bit signed divide"},
    {"__mspabi_remli", "32-bit signed remainder"},
    {"__mspabi_divul", "32-bit unsigned divide"},
    {"__mspabi_remul", "32-bit unsigned remainder"},
    {"__mspabi_slll", "32-bit shift left"},
    {"__mspabi_srll", "32-bit logical shift right"},
    {"__mspabi_sral", "32-bit arithmetic shift right"},
    {"__mspabi_fltlid", "signed 32-bit integer to double"},
    {"__mspabi_fltuld", "unsigned 32-bit integer to double"},
};

inline constexpr Helper kUnprovidedHelpers[] = {
    {"__mspabi_mpyll", "64-bit multiply"},
    {"__mspabi_divlli", "64-bit signed divide"},
    {"__mspabi_remlli", "64-bit signed remainder"},
    {"__mspabi_divull", "64-bit unsigned divide"},
    {"__mspabi_remull", "64-bit unsigned remainder"},
    {"__ashldi3", "64-bit shift left"},
    {"__lshrdi3", "64-bit logical shift right"},
    {"__ashrdi3", "64-bit arithmetic shift right"},
    // Also for 32-bit operands checked against an unsigned result or with
    // mixed signs, which take 33 bits.
    {"__mulodi4", "64-bit signed multiply with overflow check"},
    // For 64-bit operands checked the same way.
    {"__muloti4", "128-bit signed multiply with overflow check"},
    {"__mspabi_fltllid", "signed 64-bit integer to double"},
    {"__mspabi_fltulld", "unsigned 64-bit integer to double"},
    {"__mspabi_fltlif", "signed 32-bit integer to float"},
    {"__mspabi_fltulf", "unsigned 32-bit integer to float"},
    {"__mspabi_fltllif", "signed 64-bit integer to float"},
    {"__mspabi_fltullf", "unsigned 64-bit integer to float"},
    {"__mspabi_fixdli", "double to signed 32-bit integer"},
    {"__mspabi_fixdul", "double to unsigned 32-bit integer"},
    {"__mspabi_fixdlli", "double to signed 64-bit integer"},
    {"__mspabi_fixdull", "double to unsigned 64-bit integer"},
    {"__mspabi_fixfli", "float to signed 32-bit integer"},
    {"__mspabi_fixful", "float to unsigned 32-bit integer"},
    {"__mspabi_fixflli", "float to signed 64-bit integer"},
    {"__mspabi_fixfull", "float to unsigned 64-bit integer"},
    {"__mspabi_cvtdf", "double to float"},
    {"__mspabi_cvtfd", "float to double"},
    {"__mspabi_addd", "double add"},
    {"__mspabi_subd", "double subtract"},
    {"__mspabi_mpyd", "double multiply"},
    {"__mspabi_divd", "double divide"},
    {"__mspabi_cmpd", "double compare"},
    {"__unorddf2", "double unordered compare"},
    {"__mspabi_addf", "float add"},
    {"__mspabi_subf", "float subtract"},
    {"__mspabi_mpyf", "float multiply"},
    {"__mspabi_divf", "float divide"},
    {"__mspabi_cmpf", "float compare"},
    {"__unordsf2", "float unordered compare"},
};

// The table's row for the name, or nullptr.
const Helper* provided_helper(const std::string& name);
const Helper* unprovided_helper(const std::string& name);

}  // namespace msp430_to_8086
