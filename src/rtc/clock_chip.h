// Register access to the clock chip.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace rtc {

// Reads the six date and time registers as one reading, which the report
// takes at the start of each pass: an update of the chip between two reads
// would give a date and time that never were.
void take_reading();
// Register r (a real, converted with round_to_int16; its low byte selects
// one of the six) as the latest reading found it.
std::int32_t read_register(const float& r);
// Writes the low byte of `byte` to register r (a real, as read_register
// takes it).
void write_register(const float& r, std::int16_t byte);

// The SET bit around writing the date and time: the chip stops counting, so
// no update can carry into the middle of the writes. Every end of the program
// clears a SET bit that stop_updates set.
void stop_updates();
void resume_updates();

// The two-digit register text: upper-case hexadecimal digits, "0" first below 10h.
runtime::Text HEX2(std::int32_t value);

}  // namespace rtc
