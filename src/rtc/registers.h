// The MC146818 behind ports E0h/E1h of Trigem 88II and BC-88 machines, as the
// program reaches it: the chip's ports and registers (mc146818/registers.h)
// under rtc::, and how long a read waits for an update to end.
#pragma once

#include "mc146818/registers.h"

namespace rtc {

using mc146818::kDataPort;
using mc146818::kIndexPort;
using mc146818::kRegisterMask;

using mc146818::kDayOfMonth;
using mc146818::kHours;
using mc146818::kMinutes;
using mc146818::kMonth;
using mc146818::kSeconds;
using mc146818::kYear;

using mc146818::kStatusA;
using mc146818::kUpdateInProgress;

using mc146818::kSet;
using mc146818::kStatusB;

// Polls of the update flag before a read gives up and reads anyway: each poll
// is two bus cycles of at least 1 us, so this outlasts the longest update
// (244 us warning + 1984 us cycle) on any bus, and a machine without the chip
// (every port FFh) still runs.
constexpr int kUpdatePolls = 4096;

// Readings of the six date and time registers before one whose seconds
// agree is given up and the last is taken.
constexpr int kReadingAttempts = 4;

}  // namespace rtc
