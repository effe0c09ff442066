// The MC146818 clock chip of Trigem 88II and BC-88 PCs: its ports, its
// registers and the bits of them that the program and the simulated PC use.
// The one declaration of them both sides include: the program as
// "mc146818/registers.h", the simulated PC, which takes nothing else from
// src/, as "src/mc146818/registers.h".
#pragma once

#include <cstdint>

namespace mc146818 {

constexpr std::uint16_t kIndexPort = 0xE0;  // selects a register; write-only
constexpr std::uint16_t kDataPort = 0xE1;   // reads or writes the selected one

// 64 registers, selected by the index's low six bits; 0Eh on are RAM.
constexpr std::uint8_t kRegisterCount = 64;
constexpr std::uint8_t kRegisterMask = 0x3F;
constexpr std::uint8_t kFirstRamRegister = 0x0E;

// Date and time registers, each two packed-BCD digits.
constexpr std::uint8_t kSeconds = 0x00;
constexpr std::uint8_t kMinutes = 0x02;
constexpr std::uint8_t kHours = 0x04;
constexpr std::uint8_t kDayOfMonth = 0x07;
constexpr std::uint8_t kMonth = 0x08;
constexpr std::uint8_t kYear = 0x09;

constexpr std::uint8_t kStatusA = 0x0A;
// Read-only: the date and time are changing, and reads of them are undefined.
constexpr std::uint8_t kUpdateInProgress = 0x80;
constexpr std::uint8_t kTimeBase32768Hz = 0x20;     // divider bits 6-4: a 32.768 kHz crystal
constexpr std::uint8_t kPeriodicRate1024Hz = 0x06;  // rate bits 3-0

constexpr std::uint8_t kStatusB = 0x0B;
constexpr std::uint8_t kSet = 0x80;             // stops updates while the time is written
constexpr std::uint8_t kTwentyFourHour = 0x02;  // clear: 12-hour with a PM bit

constexpr std::uint8_t kStatusC = 0x0C;  // interrupt flags: read-only, a read clears them

constexpr std::uint8_t kStatusD = 0x0D;          // read-only
constexpr std::uint8_t kValidRamAndTime = 0x80;  // the battery holds

}  // namespace mc146818
