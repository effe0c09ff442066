// The program's own segment: its prefix, the memory between its data and
// its stack, and where its code stands.
#include "platform/dos/entry_points.h"
#include "platform/dos/memory_layout.h"
#include "platform/platform.h"

namespace platform {

// A .COM program's DS is its program segment prefix, from offset 0.
std::uint8_t psp_byte(std::uint8_t offset) {
  std::uint8_t byte;
  asm volatile("movb (%%bx), %0" : "=r"(byte) : "b"(static_cast<std::uint16_t>(offset)));
  return byte;
}

// Start-up has checked that the stack top lies above the stack reserve and
// the data, so the region may be empty but never negative.
Region free_memory() {
  const std::uint16_t start =
      static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(dos_memory_end));
  const std::uint16_t end = static_cast<std::uint16_t>(dos_stack_top - DOS_STACK_RESERVE);
  return {dos_memory_end, static_cast<std::uint16_t>(end - start)};
}

std::uint16_t code_segment() {
  std::uint16_t segment;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

// Return addresses are 32-bit in this code, with the offset in the low half.
std::uint16_t code_offset(const void* return_address) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(return_address));
}

void pause() {
  constexpr unsigned kOuterCount = 200;
  constexpr unsigned kInnerCount = 1000;
  for (unsigned outer = kOuterCount; outer != 0; --outer) {
    for (unsigned inner = kInnerCount; inner != 0; --inner) {
      asm volatile("");
    }
  }
}

}  // namespace platform
