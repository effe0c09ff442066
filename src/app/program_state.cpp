#include "app/program_state.h"

namespace app {

runtime::Text arg_text;
runtime::Text date_slots[4];
runtime::Text time_slots[4];

void clear_program_state() {
  arg_text = runtime::Text();
  for (int slot = 0; slot < 4; ++slot) {
    date_slots[slot] = runtime::Text();
    time_slots[slot] = runtime::Text();
  }
}

}  // namespace app
