// The real program given less and less memory: as DOS gives more, the end
// goes from the lowest layer's stack fault, through "Out of memory", to a
// normal run, and never the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "support/screen_text.h"

namespace {

struct Outcome {
  int exit_code;
  std::string row;  // the screen row the start-up message stands on
};

Outcome run_with_memory_top(const std::vector<std::uint8_t>& com, std::uint16_t top) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  machine.dos.top_of_memory = top;
  sim::build_psp(machine, sim::typed_tail(""));
  pcsim::run_emulated(machine, com);
  return {machine.dos.exit_code, testing_support::screen_line(machine, 1)};
}

TEST(EmulatedMemory, TheEndFollowsTheMemoryGiven) {
  const std::vector<std::uint8_t> com = pcsim::read_com_file(pcsim::built_com_path());
  // The prefix, the image and the zero word on the stack, in paragraphs: DOS
  // loads the program into no less.
  const std::uint16_t smallest = sim::kProgramSegment + (0x100 + com.size() + 2 + 15) / 16;
  std::vector<int> ends;
  for (std::uint16_t top = smallest; top < sim::kProgramSegment + 0x1000; ++top) {
    const Outcome outcome = run_with_memory_top(com, top);
    if (ends.empty() || ends.back() != outcome.exit_code) ends.push_back(outcome.exit_code);
    if (outcome.exit_code == 255) {
      EXPECT_EQ(outcome.row, "run-time error R6000") << top;
    }
    if (outcome.exit_code == 3) {
      EXPECT_EQ(outcome.row, "Out of memory") << top;
    }
    if (outcome.exit_code == 0) break;
  }
  EXPECT_EQ(ends, (std::vector<int>{255, 3, 0}));
}

}  // namespace
