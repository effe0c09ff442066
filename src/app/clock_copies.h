// The two copies: chip into DOS, DOS into chip.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace app {

void SETDOS(const runtime::TextView& date_text, const runtime::TextView& time_text);
void SETRTC();

// The chip's packed-BCD byte of two decimal digits, as the DOS date and time
// texts hold them: '1' and '4' give 14h.
std::uint8_t packed_bcd(std::uint8_t tens, std::uint8_t units);

}  // namespace app
