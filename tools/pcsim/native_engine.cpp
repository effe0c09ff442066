#include "app/driver.h"
#include "app/program_state.h"
#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"
#include "runtime/program.h"

namespace pcsim {

void run_native(sim::Machine& machine) {
  platform::bind_machine(&machine);
  try {
    runtime::start_program(app::program_driver, app::clear_program_state);
  } catch (const platform::ProgramEnded&) {
    // The program ended through DOS; the machine holds the outcome.
  }
}

}  // namespace pcsim
