#include "program_run.h"

#include "platform/sim/sim_binding.h"
#include "runtime/program.h"
#include "support/screen_text.h"

namespace fuzz {

void switch_on(sim::Machine& machine) {
  sim::power_on(machine);
  machine.dos.date = {2023, 4, 14};
  machine.dos.time = {9, 5, 3, 47};
  machine.dos.output = sim::Device::file;
  sim::build_psp(machine, sim::typed_tail(""));
}

void run_program(sim::Machine& machine, void (*driver)()) {
  platform::bind_machine(&machine);
  try {
    runtime::start_program(driver, [] {});
  } catch (const platform::ProgramEnded&) {
    // The program ended through DOS; the machine holds the outcome.
  }
  platform::bind_machine(nullptr);
}

std::string stream_of(const sim::Machine& machine) {
  return testing_support::mask_locations(
      {machine.dos.output_bytes.begin(), machine.dos.output_bytes.end()});
}

}  // namespace fuzz
