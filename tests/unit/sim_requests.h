// A machine just switched on and requests made to it at register level, for
// the simulated PC's own tests.
#pragma once

#include <cstdint>

#include "sim/machine.h"

namespace testing_support {

inline sim::Machine powered_on() {
  sim::Machine machine;
  sim::power_on(machine);
  return machine;
}

inline sim::Registers request(sim::Machine& machine, std::uint8_t number, std::uint16_t ax,
                              std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  sim::Registers r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
  sim::interrupt(machine, number, r);
  return r;
}

}  // namespace testing_support
