// What the DOS layer's assembly defines besides the requests of platform.h
// (start.asm, handlers.asm), for the layer's C++: the program's own
// handlers, the record the critical-error handler fills and the ends of
// the program's memory.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern "C" {

// The program's own handlers, for their vectors.
void dos_divide_fault_handler();
void dos_overflow_handler();
void dos_critical_error_handler();
void dos_ctrl_break_handler();

// Filled by the critical-error handler, emptied by take_critical_error.
extern platform::CriticalError dos_critical_error_record;
// SP as DOS left it: the top of the stack.
extern std::uint16_t dos_stack_top;
// The paragraph-aligned end of the program's data.
alignas(16) extern std::uint8_t dos_memory_end[];
}
