// The registers of an INT 21h, INT 10h or INT 1Ah request as the C++ side of the DOS
// layer fills and reads them.
#pragma once

#include <cstdint>

#include "platform/dos/machine.h"

namespace platform {

inline std::uint8_t low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word);
}
inline std::uint8_t high(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
inline std::uint16_t word_of(std::uint8_t high_byte, std::uint8_t low_byte) {
  return static_cast<std::uint16_t>(high_byte << 8 | low_byte);
}

// One request through `interrupt` (dos_request, video_request or
// timer_request) with the
// registers it takes; SI and DI go in as 0.
inline RequestRegisters request_through(void (*interrupt)(RequestRegisters*), std::uint16_t ax,
                                        std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  RequestRegisters registers = {ax, bx, cx, dx, 0, 0, 0};
  interrupt(&registers);
  return registers;
}

}  // namespace platform
