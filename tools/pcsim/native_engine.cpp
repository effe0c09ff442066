#include "app/driver.h"
#include "app/program_state.h"
#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"
#include "runtime/program.h"

namespace pcsim {

void run_native(sim::Machine& machine) {
  // The previous run's texts still stand in its text space; let them go
  // before start-up lays the space out anew.
  app::clear_program_state();
  platform::bind_machine(&machine);
  try {
    runtime::start_program(app::program_driver);
  } catch (const platform::ProgramEnded&) {
    // The program ended through DOS; the machine holds the outcome.
  }
}

}  // namespace pcsim
