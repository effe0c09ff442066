#include "app/entry.h"
#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"

namespace pcsim {

void run_native(sim::Machine& machine) {
  platform::bind_machine(&machine);
  try {
    app::run_in_process();
  } catch (const platform::ProgramEnded&) {
    // The program ended through DOS; the machine holds the outcome.
  }
}

}  // namespace pcsim
