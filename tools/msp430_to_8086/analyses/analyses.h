// The analyses of the whole module that every function's translation
// reads: which flags are read after each statement, and which bits of
// each value (see flag_liveness.h, demanded_bits.h). The stack frame is a
// function's own and depends on how it keeps its registers (stack_frame.h).
#pragma once

#include <vector>

#include "analyses/demanded_bits.h"
#include "picture/module.h"

namespace msp430_to_8086 {

struct Analyses {
  std::vector<unsigned> flags_read_after;
  DemandedBits demanded;
};

Analyses analyse(const Module& module);

}  // namespace msp430_to_8086
