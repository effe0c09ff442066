// Runs a driver of the fuzzer's own as the program on a simulated PC, from
// start-up to its end, so that a service that raises a run-time error ends
// the run as it would end the utility.
#pragma once

#include <string>

#include "sim/machine.h"

namespace fuzz {

// A PC just switched on with DOS at 04-14-2023 09:05:03.47 and standard
// output redirected to a file, so a report needs no key.
void switch_on(sim::Machine& machine);

// Starts the program with `driver` as its main procedure on `machine`.
void run_program(sim::Machine& machine, void (*driver)());

// What reached the redirected standard output, the report's location masked.
std::string stream_of(const sim::Machine& machine);

}  // namespace fuzz
