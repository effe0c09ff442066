// What a run shows, as text to compare: the screen's rows read back through
// sim/screen.h, trailing blanks dropped, and the run-time error report's
// location, which is the engine's own, masked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/machine.h"

namespace testing_support {

// The text without its trailing blanks.
std::string trim_right(std::string text);

// Every location "SSSS:OOOO" (upper-case hex digits) of a run-time error
// report becomes kMaskedLocation (support/wording.h); one that the text's end
// cuts short, as a disk that fills inside the report does, as far as it goes.
std::string mask_locations(std::string text);

// A 0-based row of the active page, trailing blanks dropped.
std::string screen_line(const sim::Machine& machine, std::uint8_t row);

// Every row of the active page that the display's mode uses, from the top,
// trailing blanks dropped and report locations masked.
std::vector<std::string> screen_lines(const sim::Machine& machine);

}  // namespace testing_support
