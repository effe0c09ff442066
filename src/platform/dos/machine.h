// The machine-level parts of the DOS layer, written in 8086 assembly
// (machine.asm, start.asm, handlers.asm): what C++ cannot say. Everything
// above them, which request to make and what its registers mean, is C++.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern "C" {

// The registers of one INT 21h, INT 10h or INT 1Ah request: loaded before the
// interrupt, stored back after it, with the carry flag.
struct RequestRegisters {
  std::uint16_t ax;
  std::uint16_t bx;
  std::uint16_t cx;
  std::uint16_t dx;
  std::uint16_t si;
  std::uint16_t di;
  std::uint16_t carry;
};

void dos_request(RequestRegisters* registers);    // INT 21h
void video_request(RequestRegisters* registers);  // INT 10h; BP and ES kept
void timer_request(RequestRegisters* registers);  // INT 1Ah
[[noreturn]] void dos_terminate_without_code();   // INT 20h

// 35h and 25h, which answer or take a segment register.
std::uint32_t dos_get_vector(std::uint8_t number);  // segment in the high word
void dos_set_vector(std::uint8_t number, std::uint16_t offset, std::uint16_t segment);

// The index written and the data read or written with interrupts disabled
// around the pair.
std::uint8_t port_read_indexed(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index);
void port_write_indexed(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value);

// Memory outside the program's segment: a word, and character cells.
std::uint16_t far_word(std::uint16_t segment, std::uint16_t offset);
void far_cells(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes,
               std::uint16_t count, std::uint8_t attribute);

std::uint8_t psp_byte_at(std::uint8_t offset);  // DS:offset, the program segment prefix
std::uint16_t code_segment_register();

// The program's own handlers, for their vectors.
void dos_divide_fault_handler();
void dos_overflow_handler();
void dos_critical_error_handler();
void dos_ctrl_break_handler();

// Filled by the critical-error handler, emptied by take_critical_error.
extern platform::CriticalError dos_critical_error_record;
// The DOS version as major * 256 + minor, for the critical-error handler.
extern std::uint16_t dos_version_number;
// SP as DOS left it: the top of the stack.
extern std::uint16_t dos_stack_top;
// The paragraph-aligned end of the program's data.
extern std::uint8_t dos_memory_end[];

// Called by the fault handlers with the offset of the faulting instruction.
[[noreturn]] void dos_report_fault(std::uint8_t number, std::uint16_t offset);
}
