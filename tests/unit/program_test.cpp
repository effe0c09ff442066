// Start-up and the closing sequence, seen from the simulated PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "sim/screen.h"

namespace {

sim::Machine machine_with_memory_top(std::uint16_t top) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  machine.dos.top_of_memory = top;
  sim::build_psp(machine, sim::typed_tail(""));
  return machine;
}

// Where the last such request stands in the machine's log; -1 when none.
std::ptrdiff_t last_position(const sim::Machine& machine, const std::string& request) {
  const auto& requests = machine.dos.requests;
  const auto found = std::find(requests.rbegin(), requests.rend(), request);
  return requests.rend() - found - 1;
}

TEST(StartUp, NoRoomForTextsIsOutOfMemory) {
  // 12 KiB: room for the program and its stack, none for the text space.
  sim::Machine machine = machine_with_memory_top(sim::kProgramSegment + 0x300);
  machine.dos.break_check = true;
  pcsim::run_native(machine);
  EXPECT_EQ(machine.dos.exit_code, 3);
  EXPECT_EQ(sim::screen_row(machine, 1).substr(0, 14), "Out of memory ");
  EXPECT_TRUE(machine.dos.break_check) << "the break check comes back on";
  EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/3301"), 2)
      << "switched off, then restored";
  EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/25"), 6)
      << "three handlers replaced, three given back";
}

TEST(Closing, HandlersGoBackBeforeTheBreakCheck) {
  sim::Machine machine = machine_with_memory_top(0xA000);
  pcsim::run_native(machine);
  ASSERT_EQ(machine.dos.exit_code, 0);
  const std::ptrdiff_t last_vector = last_position(machine, "21/25");
  const std::ptrdiff_t break_restored = last_position(machine, "21/3301");
  ASSERT_GE(last_vector, 0);
  EXPECT_LT(last_vector, break_restored);
  EXPECT_LT(last_position(machine, "21/3300"), break_restored);
}

}  // namespace
