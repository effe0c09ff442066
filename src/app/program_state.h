// The program's state, global for the whole run.
#pragma once

#include "runtime/text.h"

namespace app {

extern runtime::Text arg_text;
extern runtime::Text date_slots[4];
extern runtime::Text time_slots[4];

// " ------------------------------------------": frames the banner and ends
// every report, copy and error message.
const runtime::TextView& rule_line();

// Empties every program variable. On DOS start-up does this by zeroing the
// program's data; a host that starts the program again in one process calls
// it between runs, while the previous run's text space still holds the texts.
void clear_program_state();

}  // namespace app
