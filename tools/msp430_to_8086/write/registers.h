// Where each MSP430 register lives on the 8086. The argument and result
// registers r12, r13 and r14 are AX, DX and CX everywhere; r11 and r15 are
// words in memory, which every 8086 instruction can take as one operand.
// The callee-saved registers r4-r10 share SI, DI, the stack words their
// prologue pushes (see stack_frame.h) and their own memory words, function
// by function: each function gives SI and DI to the two it uses most and
// the stack words to the others where it can. Since every function saves
// and restores the homes of the callee-saved registers it uses, and a stack
// word is the function's own, SI, DI and the memory words keep their values
// across every call whatever each function puts in them. BX and BP hold no
// MSP430 register: BX is the scratch register (a base and a byte register),
// BP a copy of SP for stack operands, or a second base.
//
// A function that needs BP for nothing else keeps r11 there: r11 is the
// MSP430 calling convention's scratch register, which no call carries a
// value in or out through.
//
// So the calling convention is: arguments in r12-r15 are AX, DX, CX and the
// word msp430_r15; a 32-bit result in r12:r13 is DX:AX; a called function
// keeps SI, DI and the words of r4-r10, and may change AX, BX, CX, DX, BP,
// the flags and the words of r11 and r15.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "read/source.h"
#include "write/operand86.h"

namespace msp430_to_8086 {

// The callee-saved registers that SI and DI hold in one function, and
// those that live in the stack words their prologue pushes (see
// stack_frame.h): by depth below the entry SP, or kNoSlot.
struct RegisterMap {
  int in_si = 10;
  int in_di = 9;
  // r11 in BP, in a function that needs BP for nothing else: both are
  // changed by every call, so neither is kept across one.
  bool r11_in_bp = false;
  std::array<int, 11> slot = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The register's word: AX, a memory word, SI, or a slot addressed from BP
// as a copy of SP when SP is `depth` bytes below its value at the entry.
// Throws for r0, r2 and r3, which have no home: the translator deals with
// their uses itself.
Operand86 home_of(int reg, const RegisterMap& map, int depth, int line);

// The callee-saved registers that neither SI nor DI holds.
std::vector<int> registers_in_memory(const RegisterMap& map);

// SI and DI for the callee-saved registers that the function's
// instructions use most, as plain registers and above all as bases; byte
// uses count against, since SI and DI have no byte halves.
RegisterMap choose_registers(const std::vector<Statement>& function);

// The memory words that stand for registers, for the output's .bss.
std::string memory_register_definitions();

// NASM definitions of where the registers live that every function keeps
// in one place, r11-r15 (MSP430_R12 is ax, MSP430_R15 msp430_r15), for the
// hand-written assembly to hold its own assumptions against.
std::string fixed_register_defines();

}  // namespace msp430_to_8086
