// One report pass: the chip's and DOS's date and time side by side.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace app {

void clock_report();

// The two-digit register text: the byte's upper-case hexadecimal digits, "0"
// first below 10h.
runtime::Text HEX2(std::uint8_t byte);

}  // namespace app
