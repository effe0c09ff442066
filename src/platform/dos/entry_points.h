// What the start-up and handler code (start.S, handlers.S) share with the
// C++ side of the DOS layer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern "C" {

void dos_divide_fault_handler();
void dos_overflow_handler();
void dos_critical_error_handler();

// Filled by the critical-error handler, emptied by take_critical_error.
extern platform::CriticalError dos_critical_error_record;
// The DOS version as major * 256 + minor, for the critical-error handler.
extern std::uint16_t dos_version_number;
// SP as DOS left it: the top of the stack.
extern std::uint16_t dos_stack_top;
// The paragraph-aligned end of the program's data (a linker symbol).
extern std::uint8_t dos_memory_end[];
}
