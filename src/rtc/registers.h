// The MC146818 behind ports E0h/E1h of Trigem 88II and BC-88 machines.
#pragma once

#include <cstdint>

namespace rtc {

constexpr std::uint16_t kIndexPort = 0xE0;  // selects a register
constexpr std::uint16_t kDataPort = 0xE1;   // reads or writes the selected one

// Date and time registers, each two packed-BCD digits.
constexpr std::uint8_t kSeconds = 0x00;
constexpr std::uint8_t kMinutes = 0x02;
constexpr std::uint8_t kHours = 0x04;
constexpr std::uint8_t kDayOfMonth = 0x07;
constexpr std::uint8_t kMonth = 0x08;
constexpr std::uint8_t kYear = 0x09;

constexpr std::uint8_t kStatusA = 0x0A;
constexpr std::uint8_t kUpdateInProgress =
    0x80;  // the date and time are changing: reads are undefined

constexpr std::uint8_t kStatusB = 0x0B;
constexpr std::uint8_t kSet = 0x80;  // stops updates while the time is written

// Polls of the update flag before a read gives up and reads anyway: each poll
// is two bus cycles of at least 1 us, so this outlasts the longest update
// (244 us warning + 1984 us cycle) on any bus, and a machine without the chip
// (every port FFh) still runs.
constexpr int kUpdatePolls = 4096;

}  // namespace rtc
