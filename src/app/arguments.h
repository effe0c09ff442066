// The argument: read once from the command tail into what the report and the
// driver ask of it.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace app {

// The argument as a run uses it: the mode letter ("R" and "S" choose a
// copy), the year of the DOS date text, and the length that the report
// judges.
struct Argument {
  runtime::Text mode;
  runtime::Text year;
  std::int16_t length = 0;
};

// The typed text, its leading blanks skipped and "a" to "z" upper-case.
runtime::Text command_tail();
runtime::Text upper_case(const runtime::TextView& text);
runtime::Text trim_right(const runtime::TextView& text);

// The argument of a tail as command_tail gives it. An empty tail gives the
// empty argument, which chooses no copy.
Argument parse_argument(const runtime::TextView& tail);

// Right are none, a mode letter alone, or the letter, any one character and
// four year characters: any other length ends the report.
bool wrong_length(const Argument& argument);

}  // namespace app
