#include "app/driver.h"
#include "app/program_state.h"
#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"
#include "runtime/program.h"

namespace pcsim {
namespace {

// The program's texts stand in this run's text space. They go back while it
// is still there, however the run ended, so that nothing holds a block when
// the space is laid out anew or taken away.
struct ProgramStateCleared {
  ~ProgramStateCleared() { app::clear_program_state(); }
};

}  // namespace

void run_native(sim::Machine& machine) {
  platform::bind_machine(&machine);
  const ProgramStateCleared cleared_at_the_end;
  try {
    runtime::start_program(app::program_driver);
  } catch (const platform::ProgramEnded&) {
    // The program ended through DOS; the machine holds the outcome.
  }
}

}  // namespace pcsim
