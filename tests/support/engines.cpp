#include "support/engines.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pcsim/engine.h"

namespace testing_support {

// QUORVANE_TEST_COM names another build of the program, so that one table
// runs the .COM of each optimisation level.
void run_built_com(sim::Machine& machine) {
  static const std::vector<std::uint8_t> image = [] {
    const char* other = std::getenv("QUORVANE_TEST_COM");
    return pcsim::read_com_file(other != nullptr ? other : pcsim::built_com_path());
  }();
  pcsim::run_emulated(machine, image);
}

const Engine kEngines[2] = {{"native", pcsim::run_native}, {"emulated", run_built_com}};

}  // namespace testing_support
