// One report pass: the chip's and DOS's date and time side by side.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace app {

void clock_report();

// The texts a copy into DOS sets, formed from the last pass's registers:
// 'MM-DD-' with the argument's year, or "2023" without one, and 'HH:MM:SS'.
runtime::Text dos_date_text();
runtime::Text dos_time_text();

// The largest register bytes that pass the report's checks: 99h, the largest
// two BCD digits, for a date register; 60h for a time register, where 61h
// fails.
constexpr std::uint8_t kLargestDateByte = 0x99;
constexpr std::uint8_t kLargestTimeByte = 0x60;

// The two-digit register text: the byte's upper-case hexadecimal digits, "0"
// first below 10h. Always two bytes, so a slot holds them in place.
struct RegisterText {
  std::uint8_t digits[2];
};
RegisterText HEX2(std::uint8_t byte);

}  // namespace app
