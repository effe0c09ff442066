// Each date and time register of the chip through all 256 values, the others
// valid, for each argument form: the run ends as the utility's rules say.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "expected_run.h"
#include "pcsim/engine.h"

namespace {

struct Sweep {
  std::uint8_t reg;
  const char* argument;
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
  *out << "register " << int{sweep.reg} << ", argument '" << sweep.argument << "'";
}

std::vector<Sweep> sweeps() {
  std::vector<Sweep> all;
  for (std::uint8_t reg : {0, 2, 4, 7, 8, 9}) {
    for (const char* argument : {"", "R", "R 2024", "S"}) all.push_back({reg, argument});
  }
  return all;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> screen(const sim::Machine& machine) {
  std::vector<std::string> rows;
  for (std::uint8_t row = 0; row < sim::screen_rows(machine); ++row) {
    rows.push_back(model::mask_location(trimmed(sim::screen_row(machine, row))));
  }
  return rows;
}

class RegisterSweep : public testing::TestWithParam<Sweep> {};

TEST_P(RegisterSweep, EveryValueEndsAsTheRulesSay) {
  const Sweep& sweep = GetParam();
  for (int value = 0; value < 256; ++value) {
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

    pcsim::run_native(machine);

    ASSERT_TRUE(machine.dos.ended);
    EXPECT_EQ(machine.dos.exit_code, expected.exit_code);
    std::vector<std::string> rows = model::rows_from_top(expected);
    rows.resize(sim::screen_rows(machine));
    EXPECT_EQ(screen(machine), rows);
    EXPECT_EQ(machine.dos.date, expected.date_after);
    EXPECT_EQ(machine.dos.time, expected.time_after);
    EXPECT_EQ(sim::chip_writes(machine), expected.chip_writes);
    EXPECT_EQ(machine.dos.paused, expected.prompt);
    EXPECT_TRUE(machine.dos.keys_after_flush.empty());
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(DateAndTimeRegisters, RegisterSweep, testing::ValuesIn(sweeps()),
                         [](const testing::TestParamInfo<Sweep>& info) {
                           std::string name = "register_" + std::to_string(info.param.reg) + "_";
                           for (char c : std::string(info.param.argument)) {
                             name += c == ' ' ? '_' : c;
                           }
                           return name + (info.param.argument[0] == 0 ? "none" : "");
                         });

}  // namespace
