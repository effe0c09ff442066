// The program's state, global for the whole run.
#pragma once

#include "app/arguments.h"
#include "app/clock_report.h"

namespace app {

// What a report pass keeps of the chip's date: its registers' texts in HEX2
// form, from which the date lines and the date text for DOS are formed.
struct DateSlots {
  RegisterText year;
  RegisterText month;
  RegisterText day;
};

// The same of the chip's time.
struct TimeSlots {
  RegisterText hours;
  RegisterText minutes;
  RegisterText seconds;
};

// Read at the start (parse_argument), emptied after a copy.
extern Argument argument;
extern DateSlots date_slots;
extern TimeSlots time_slots;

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
