// The program's state, global for the whole run.
#pragma once

#include "runtime/text.h"

namespace app {

extern runtime::Text arg_text;
extern runtime::Text date_slots[4];
extern runtime::Text time_slots[4];

// " ------------------------------------------": frames the banner and ends
// every report, copy and error message.
constexpr const runtime::TextView& rule_line() {
  using namespace runtime::literals;
  return " ------------------------------------------"_text;
}

// Empties every program variable. On DOS start-up does this by zeroing the
// program's data; a host that runs the program in its own process calls it
// at the end of each run, while that run's text space still holds the texts.
void clear_program_state();

}  // namespace app
