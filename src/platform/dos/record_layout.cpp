// The records and numbers that the DOS layer's assembly shares with the
// C++, held against what record_layout.h gives it.
#include "platform/dos/record_layout.h"

#include <cstddef>

#include "platform/platform.h"

namespace platform {

static_assert(offsetof(CriticalError, pending) == DOS_CRITICAL_PENDING &&
                  offsetof(CriticalError, on_disk) == DOS_CRITICAL_ON_DISK &&
                  offsetof(CriticalError, code) == DOS_CRITICAL_CODE,
              "handlers.asm writes the critical-error record where record_layout.h says");

static_assert(version_number(3, 10) == DOS_VERSION_FIRST_WITH_FAIL,
              "handlers.asm compares dos_version as platform.h writes a version");

}  // namespace platform
