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

// Empties every program variable: the reset that the runtime runs at every
// end (runtime::start_program), while the run's text space still holds the
// texts.
void clear_program_state();

}  // namespace app
