// The program's own interrupt handlers (handlers.S), as the runtime sees them.
#include "platform/dos/entry_points.h"
#include "platform/platform.h"

namespace platform {

FarPointer own_handler(Handler handler) {
  void (*entry)() = dos_critical_error_handler;
  switch (handler) {
    case Handler::divide_fault:
      entry = dos_divide_fault_handler;
      break;
    case Handler::overflow:
      entry = dos_overflow_handler;
      break;
    case Handler::critical_error:
      break;
  }
  return {static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(entry)), code_segment()};
}

// DOS calls the handler only inside a request, and never while this runs.
CriticalError take_critical_error() {
  const CriticalError record = dos_critical_error_record;
  dos_critical_error_record.pending = false;
  return record;
}

}  // namespace platform
