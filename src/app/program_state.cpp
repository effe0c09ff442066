#include "app/program_state.h"

namespace app {

runtime::Text arg_text;
DateSlots date_slots;
TimeSlots time_slots;

void clear_program_state() {
  arg_text = runtime::Text();
  date_slots = DateSlots();
  time_slots = TimeSlots();
}

}  // namespace app
