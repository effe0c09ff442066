// Start-up and the closing sequence, seen from the simulated PC.
#include "runtime/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"
#include "rtc/clock_chip.h"
#include "runtime/console.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"
#include "support/engines.h"
#include "support/screen_text.h"
#include "support/text_views.h"
#include "support/wording.h"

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
  EXPECT_EQ(testing_support::screen_line(machine, 1), testing_support::kOutOfMemory);
  EXPECT_TRUE(machine.dos.break_check) << "the break check comes back on";
  EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/3301"), 2)
      << "switched off, then restored";
  EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/25"), 7)
      << "the Ctrl-Break handler set, three handlers replaced, three given back";
}

// Standard output's device information chooses the console's route and
// tells start-up whether the output is a file: DOS is asked once for it,
// and once for standard input's, on both engines.
TEST(StartUp, AsksDosOnceAboutEachStandardHandle) {
  for (const testing_support::Engine& engine : testing_support::kEngines) {
    for (const sim::Device output : {sim::Device::console, sim::Device::file}) {
      sim::Machine machine = machine_with_memory_top(0xA000);
      machine.dos.output = output;
      engine.run(machine);
      ASSERT_EQ(machine.dos.exit_code, 0) << engine.name;
      EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/4400"), 2)
          << engine.name;
    }
  }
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

// A file's output is committed before the handlers go back, so that the
// critical-error handler meets a disk that fails then: with 68h from DOS
// 3.30, before it by closing a duplicate of handle 1. The screen, NUL and a
// printer are no file and are not committed.
TEST(Closing, AFilesOutputIsCommittedBeforeTheHandlersGoBack) {
  const struct {
    std::uint8_t major, minor;
    sim::Device output;
    std::vector<std::string> commit;
  } cases[] = {
      {2, 10, sim::Device::file, {"21/45", "21/3E"}},
      {3, 20, sim::Device::file, {"21/45", "21/3E"}},
      {3, 30, sim::Device::file, {"21/68"}},
      {6, 22, sim::Device::file, {"21/68"}},
      {3, 30, sim::Device::console, {}},
      {3, 30, sim::Device::nul, {}},
      {3, 30, sim::Device::printer, {}},
  };
  for (const auto& c : cases) {
    sim::Machine machine = machine_with_memory_top(0xA000);
    machine.dos.major = c.major, machine.dos.minor = c.minor;
    machine.dos.output = c.output;
    pcsim::run_native(machine);
    ASSERT_EQ(machine.dos.exit_code, 0);
    std::vector<std::string> commit;
    std::copy_if(machine.dos.requests.begin(), machine.dos.requests.end(),
                 std::back_inserter(commit), [](const std::string& request) {
                   return request == "21/45" || request == "21/3E" || request == "21/68";
                 });
    EXPECT_EQ(commit, c.commit) << int{c.major} << "." << int{c.minor};
    if (!commit.empty()) {
      EXPECT_LT(last_position(machine, commit.back()), last_position(machine, "21/25"));
    }
  }
}

// An end between the chip's writes starts the chip again: here a device
// that fails at a line written while the chip is stopped ends the run.
TEST(Closing, AnErrorWhileTheChipIsStoppedStartsItAgain) {
  using namespace mc146818;
  sim::Machine machine = machine_with_memory_top(0xA000);
  machine.dos.output = sim::Device::printer;
  machine.dos.output_fault = {0, -1, false, 0x0A};
  platform::bind_machine(&machine);
  EXPECT_THROW(runtime::start_program(
                   [] {
                     rtc::stop_updates();
                     runtime::put_line(testing_support::view_of("progress"));
                     rtc::resume_updates();
                   },
                   [] {}),
               platform::ProgramEnded);
  platform::bind_machine(nullptr);
  EXPECT_EQ(machine.dos.exit_code, 2);
  EXPECT_EQ(sim::chip_writes(machine),
            (std::vector<sim::ChipWrite>{{kStatusB, kSet | kTwentyFourHour},
                                         {kStatusB, kTwentyFourHour}}));
}

}  // namespace
