#include "support/engines.h"

#include <cstdint>
#include <vector>

#include "pcsim/engine.h"

namespace testing_support {

void run_built_com(sim::Machine& machine) {
  static const std::vector<std::uint8_t> image = pcsim::read_com_file(pcsim::built_com_path());
  pcsim::run_emulated(machine, image);
}

const Engine kEngines[2] = {{"native", pcsim::run_native}, {"emulated", run_built_com}};

}  // namespace testing_support
