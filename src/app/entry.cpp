#include "app/entry.h"

#include "app/driver.h"
#include "app/program_state.h"
#include "runtime/errors.h"
#include "runtime/program.h"

// Only the hand-written assembly calls these: [[gnu::used]] keeps them
// through the DOS build's optimiser.

// DOS loads every run afresh, its data zeroed: no reset.
[[gnu::used]] void quorvane_start() {
  runtime::start_program(app::program_driver, nullptr);
}

[[gnu::used]] void quorvane_fault(std::uint8_t number, std::uint16_t offset) {
  runtime::raise_error(number, offset);
}

namespace app {

// Every end empties the program's state, so the next run starts from the
// state in which DOS starts one.
void run_in_process() {
  runtime::start_program(program_driver, clear_program_state);
}

}  // namespace app
