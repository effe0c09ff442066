// The requests of platform.h that the DOS layer answers in C++ (the
// assembly answers the others): the program's own handlers, the
// critical-error record, the free memory and code offsets.
#include "platform/dos/machine.h"
#include "platform/dos/memory_layout.h"
#include "platform/platform.h"

// [[gnu::used]]: only the handler sets it, unseen by the optimiser. The
// handler writes its fields at the offsets record_layout.h gives.
extern "C" {
[[gnu::used]] platform::CriticalError dos_critical_error_record;
}

namespace platform {

// By Handler, in its order.
void (*const kHandlerEntries[])() = {dos_divide_fault_handler, dos_overflow_handler,
                                     dos_critical_error_handler, dos_ctrl_break_handler};

// The segment first: the entry is then read after the call, not kept
// across it.
FarPointer own_handler(Handler handler) {
  const std::uint16_t segment = code_segment();
  void (*entry)() = kHandlerEntries[static_cast<std::uint8_t>(handler)];
  return {static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(entry)), segment};
}

// DOS calls the handler only inside a request, and never while this runs.
CriticalError take_critical_error() {
  const CriticalError record = dos_critical_error_record;
  dos_critical_error_record.pending = false;
  return record;
}

// Start-up has checked that the stack top lies above the stack reserve and
// the data, so the region may be empty but never negative.
Region free_memory() {
  const std::uint16_t start =
      static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(dos_memory_end));
  const std::uint16_t end = static_cast<std::uint16_t>(dos_stack_top - DOS_STACK_RESERVE);
  return {dos_memory_end, static_cast<std::uint16_t>(end - start)};
}

std::uint16_t code_offset(const void* return_address) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(return_address));
}

}  // namespace platform
