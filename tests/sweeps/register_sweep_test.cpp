// Each date and time register of the chip through all 256 values, the others
// valid, for each argument form: the run ends as the utility's rules say. The
// native engine takes every value, the emulated one (the real .COM) a spread
// of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "expected_run.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"
#include "support/engines.h"
#include "support/screen_text.h"

namespace {

using testing_support::kEngines;

// An engine and the step between the register values it takes.
struct SweepEngine {
  testing_support::Engine engine;
  int value_step;
};

// A step of 7, prime to 16, takes values whose low digit runs through all
// sixteen, letters included, and whose high digit runs through all sixteen too.
const SweepEngine kSweepEngines[] = {{kEngines[0], 1}, {kEngines[1], 7}};

struct Sweep {
  std::uint8_t reg;
  const char* argument;
};

void PrintTo(const SweepEngine& engine, std::ostream* out) {
  *out << engine.engine.name;
}

void PrintTo(const Sweep& sweep, std::ostream* out) {
  *out << "register " << int{sweep.reg} << ", argument '" << sweep.argument << "'";
}

std::vector<Sweep> sweeps() {
  std::vector<Sweep> all;
  using namespace mc146818;
  for (std::uint8_t reg : {kSeconds, kMinutes, kHours, kDayOfMonth, kMonth, kYear}) {
    for (const char* argument : {"", "R", "R 2024", "S"}) all.push_back({reg, argument});
  }
  return all;
}

class RegisterSweep : public testing::TestWithParam<std::tuple<SweepEngine, Sweep>> {};

TEST_P(RegisterSweep, EachValueEndsAsTheRulesSay) {
  const SweepEngine& engine = std::get<0>(GetParam());
  const Sweep& sweep = std::get<1>(GetParam());
  for (int value = 0; value < 256; value += engine.value_step) {
    char shown[8];
    std::snprintf(shown, sizeof shown, "%02Xh", value);
    SCOPED_TRACE(std::string("register value ") + shown);
    sim::Machine machine;
    sim::power_on(machine);
    sim::set_chip_time(machine, 4, 14, 12, 34, 56);
    machine.chip.registers[sweep.reg] = static_cast<std::uint8_t>(value);
    sim::build_psp(machine, sim::typed_tail(sweep.argument));
    const model::ExpectedRun expected =
        model::expected_run(sweep.argument, model::clocks_of(machine), true);
    if (expected.prompt) machine.dos.keys_after_flush = {'x'};

    engine.engine.run(machine);

    ASSERT_TRUE(machine.dos.ended);
    EXPECT_EQ(machine.dos.exit_code, expected.exit_code);
    std::vector<std::string> rows = model::rows_from_top(expected);
    rows.resize(sim::screen_rows(machine));
    EXPECT_EQ(testing_support::screen_lines(machine), rows);
    EXPECT_EQ(machine.dos.date, expected.date_after);
    EXPECT_EQ(machine.dos.time, expected.time_after);
    EXPECT_EQ(sim::chip_writes(machine), expected.chip_writes);
    EXPECT_EQ(machine.timer.reads, expected.prompt ? model::kPauseTickReads : 0);
    EXPECT_TRUE(machine.dos.keys_after_flush.empty());
    if (HasFailure()) return;
  }
}

std::string sweep_name(const testing::TestParamInfo<std::tuple<SweepEngine, Sweep>>& info) {
  const Sweep& sweep = std::get<1>(info.param);
  std::string name = std::string(std::get<0>(info.param).engine.name) + "_register_" +
                     std::to_string(sweep.reg) + "_";
  for (char c : std::string(sweep.argument)) name += c == ' ' ? '_' : c;
  return name + (sweep.argument[0] == 0 ? "none" : "");
}

INSTANTIATE_TEST_SUITE_P(DateAndTimeRegisters, RegisterSweep,
                         testing::Combine(testing::ValuesIn(kSweepEngines),
                                          testing::ValuesIn(sweeps())),
                         sweep_name);

}  // namespace
