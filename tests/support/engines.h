// The engines that run the program on a simulated PC: the program's own code
// compiled for the host (native), and QUORVANE.COM as the build made it on
// the emulated CPU.
#pragma once

#include <ostream>

#include "sim/machine.h"

namespace testing_support {

struct Engine {
  const char* name;
  void (*run)(sim::Machine&);
};

// Test names show the engine's name.
inline void PrintTo(const Engine& engine, std::ostream* out) {
  *out << engine.name;
}

// Runs the built QUORVANE.COM on the emulated CPU, on `machine` as it stands.
void run_built_com(sim::Machine& machine);

// The native engine first, then the emulated one.
extern const Engine kEngines[2];

}  // namespace testing_support
