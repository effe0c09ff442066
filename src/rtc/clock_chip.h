// Register access to the clock chip: its one reading of the date and time,
// its writes and the SET bit around them. Registers go by their names in
// mc146818/registers.h.
#pragma once

#include <cstdint>

namespace rtc {

// Reads the six date and time registers as one reading, which the report
// takes at the start of each pass: an update of the chip between two reads
// would give a date and time that never were.
void take_reading();
// The register as the latest reading found it; any index selects by its
// low six bits, as the chip does.
std::uint8_t read_register(std::uint8_t index);
// Writes the low byte of `value` to the register.
void write_register(std::uint8_t index, std::int16_t value);

// The SET bit around writing the date and time: the chip stops counting, so
// no update can carry into the middle of the writes. Every end of the program
// clears a SET bit that stop_updates set.
void stop_updates();
void resume_updates();

}  // namespace rtc
