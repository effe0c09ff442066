// Conversions between numbers and text.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace runtime {

// Hexadecimal digits of the value's 32-bit pattern, most significant first,
// without leading zeros: 0 gives "0", -1 gives "FFFFFFFF".
Text hex_text(std::int32_t value);

// Reads "&H" followed by hexadecimal digits, after leading blanks, tabs and
// line feeds; up to FFFFh the value is a signed 16-bit integer, above it a
// signed 32-bit one.
double hex_value(const TextView& text);

// Nearest integer, halves to even; outside -32768 to 32767 an overflow.
std::int16_t round_to_int16(double value);
std::int16_t round_to_int16(float value);

}  // namespace runtime
