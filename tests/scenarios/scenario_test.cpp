// Runs every row of the scenario table on every engine.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "pcsim/engine.h"

namespace scenarios {
namespace {

struct Engine {
  const char* name;
  void (*run)(sim::Machine&);
};

void PrintTo(const Engine& engine, std::ostream* out) {
  *out << engine.name;
}

const Engine kEngines[] = {{"native", pcsim::run_native}};

std::string trim_right(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> screen_lines(const sim::Machine& machine) {
  std::vector<std::string> lines;
  for (std::uint8_t row = 0; row < sim::screen_rows(machine); ++row) {
    lines.push_back(mask_locations(trim_right(sim::screen_row(machine, row))));
  }
  return lines;
}

std::string show(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (std::size_t row = 0; row < lines.size(); ++row) out << row << "|" << lines[row] << "\n";
  return out.str();
}

constexpr std::uint8_t kReplacedVectors[] = {0x00, 0x04, 0x24};

struct Outcome {
  std::vector<std::string> screen;
  std::string stream;
};

class ScenarioTest : public testing::TestWithParam<std::tuple<Engine, Scenario>> {};

TEST_P(ScenarioTest, RunEndsAsExpected) {
  const Engine& engine = std::get<0>(GetParam());
  const Scenario& scenario = std::get<1>(GetParam());
  sim::Machine machine;
  base_machine(machine);
  if (scenario.setup) scenario.setup(machine);
  sim::build_psp(machine, scenario.tail);
  const bool break_check_before = machine.dos.break_check;
  std::vector<std::uint16_t> vectors_before;
  for (std::uint8_t vector : kReplacedVectors) {
    vectors_before.push_back(sim::word_at(machine, vector * 4u));
    vectors_before.push_back(sim::word_at(machine, vector * 4u + 2));
  }

  engine.run(machine);

  ASSERT_TRUE(machine.dos.ended) << "the program never ended";
  EXPECT_EQ(machine.dos.exit_code, scenario.exit_code);
  std::vector<std::string> expected_screen = scenario.screen;
  for (std::string& line : expected_screen) line = trim_right(line);
  expected_screen.resize(sim::screen_rows(machine));
  EXPECT_EQ(screen_lines(machine), expected_screen) << "screen:\n"
                                                    << show(screen_lines(machine)) << "expected:\n"
                                                    << show(expected_screen);
  EXPECT_EQ(mask_locations({machine.dos.output_bytes.begin(), machine.dos.output_bytes.end()}),
            scenario.stream);
  EXPECT_EQ(machine.dos.date, scenario.date_after);
  EXPECT_EQ(machine.dos.time, scenario.time_after);
  EXPECT_EQ(sim::chip_writes(machine), scenario.chip_writes);
  EXPECT_EQ(machine.dos.paused, scenario.prompt_paused);
  EXPECT_EQ(machine.dos.break_check, break_check_before);
  for (std::size_t i = 0; i < std::size(kReplacedVectors); ++i) {
    EXPECT_EQ(sim::word_at(machine, kReplacedVectors[i] * 4u), vectors_before[2 * i]);
    EXPECT_EQ(sim::word_at(machine, kReplacedVectors[i] * 4u + 2), vectors_before[2 * i + 1]);
  }
  EXPECT_TRUE(machine.dos.type_ahead.empty() && machine.dos.keys_after_flush.empty())
      << "keys were left unread";
  if (scenario.cursor_row >= 0) {
    const std::uint32_t cursor = sim::kBiosData + sim::kBdaCursors;
    EXPECT_EQ(machine.memory[cursor + 1], scenario.cursor_row);
    EXPECT_EQ(machine.memory[cursor], scenario.cursor_column);
  }
  if (machine.dos.output == sim::Device::console && !scenario.screen.empty()) {
    EXPECT_TRUE(sim::cursor_visible(machine)) << "the cursor stays off after the run";
  }
}

std::string scenario_name(const testing::TestParamInfo<std::tuple<Engine, Scenario>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllEngines, ScenarioTest,
                         testing::Combine(testing::ValuesIn(kEngines),
                                          testing::ValuesIn(scenario_table())),
                         scenario_name);

}  // namespace
}  // namespace scenarios
