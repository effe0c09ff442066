#include "analyses/analyses.h"

#include "analyses/flag_liveness.h"

namespace msp430_to_8086 {

Analyses analyse(const Module& module) {
  std::vector<unsigned> flags = flags_read_after(module);
  DemandedBits demanded = demanded_bits(module, flags);
  return {std::move(flags), std::move(demanded)};
}

}  // namespace msp430_to_8086
