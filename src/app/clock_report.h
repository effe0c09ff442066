// One report pass: the chip's and DOS's date and time side by side.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace app {

void clock_report();

// The largest register bytes that pass the report's checks: 99h, the largest
// two BCD digits, for a date register; 60h for a time register, where 61h
// fails.
constexpr std::uint8_t kLargestDateByte = 0x99;
constexpr std::uint8_t kLargestTimeByte = 0x60;

// The two-digit register text: the byte's upper-case hexadecimal digits, "0"
// first below 10h.
runtime::Text HEX2(std::uint8_t byte);

}  // namespace app
