#include "app/program_state.h"

namespace app {

Argument argument;
DateSlots date_slots;
TimeSlots time_slots;

void clear_program_state() {
  argument = Argument();
  date_slots = DateSlots();
  time_slots = TimeSlots();
}

}  // namespace app
