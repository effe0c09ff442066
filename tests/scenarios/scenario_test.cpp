// Runs every row of the scenario table on every engine, and compares what
// the engines leave behind.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "sim/screen.h"
#include "support/engines.h"
#include "support/screen_text.h"

namespace scenarios {
namespace {

using testing_support::Engine;
using testing_support::kEngines;
using testing_support::mask_locations;
using testing_support::screen_lines;
using testing_support::trim_right;

std::string show(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (std::size_t row = 0; row < lines.size(); ++row) out << row << "|" << lines[row] << "\n";
  return out.str();
}

// The vectors the program sets: it gives back 00h, 04h and 24h, and DOS
// takes 23h back from the program segment prefix.
constexpr std::uint8_t kReplacedVectors[] = {0x00, 0x04, 0x23, 0x24};

void prepare(sim::Machine& machine, const Scenario& scenario) {
  base_machine(machine);
  if (scenario.setup) scenario.setup(machine);
  sim::build_psp(machine, scenario.tail);
}

class ScenarioTest : public testing::TestWithParam<std::tuple<Engine, Scenario>> {};

TEST_P(ScenarioTest, RunEndsAsExpected) {
  const Engine& engine = std::get<0>(GetParam());
  const Scenario& scenario = std::get<1>(GetParam());
  sim::Machine machine;
  prepare(machine, scenario);
  const bool break_check_before = machine.dos.break_check;
  std::vector<std::uint16_t> vectors_before;
  for (std::uint8_t vector : kReplacedVectors) {
    vectors_before.push_back(sim::word_at(machine, vector * 4u));
    vectors_before.push_back(sim::word_at(machine, vector * 4u + 2));
  }

  engine.run(machine);

  ASSERT_TRUE(machine.dos.ended) << "the program never ended";
  EXPECT_EQ(machine.dos.exit_code, scenario.exit_code);
  EXPECT_EQ(machine.dos.ended_by_break, scenario.ended_by_break);
  EXPECT_FALSE(machine.dos.failed_after_end) << "the disk failed when the shell closed the file";
  std::vector<std::string> expected_screen = scenario.screen;
  for (std::string& line : expected_screen) line = trim_right(line);
  expected_screen.resize(sim::screen_rows(machine));
  EXPECT_EQ(screen_lines(machine), expected_screen) << "screen:\n"
                                                    << show(screen_lines(machine)) << "expected:\n"
                                                    << show(expected_screen);
  EXPECT_EQ(mask_locations({machine.dos.output_bytes.begin(), machine.dos.output_bytes.end()}),
            scenario.stream);
  if (scenario.stream_writes >= 0) {
    EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), "21/40") -
                  machine.dos.standard_error_writes,
              scenario.stream_writes);
  }
  EXPECT_EQ(machine.dos.date, scenario.date_after);
  EXPECT_EQ(machine.dos.time, scenario.time_after);
  EXPECT_EQ(sim::chip_writes(machine), scenario.chip_writes);
  EXPECT_EQ(machine.timer.reads, scenario.prompt_paused ? kPauseTickReads : 0);
  EXPECT_EQ(machine.dos.break_check, break_check_before);
  for (std::size_t i = 0; i < std::size(kReplacedVectors); ++i) {
    EXPECT_EQ(sim::word_at(machine, kReplacedVectors[i] * 4u), vectors_before[2 * i]);
    EXPECT_EQ(sim::word_at(machine, kReplacedVectors[i] * 4u + 2), vectors_before[2 * i + 1]);
  }
  EXPECT_TRUE(machine.dos.type_ahead.empty() && machine.dos.keys_after_flush.empty() &&
              machine.dos.keys_during_run.empty())
      << "keys were left unread";
  if (scenario.cursor_row >= 0) {
    const sim::ScreenCursor cursor = sim::screen_cursor(machine);
    EXPECT_EQ(cursor.row, scenario.cursor_row);
    EXPECT_EQ(cursor.column, scenario.cursor_column);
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

std::string hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The vector table and the BIOS data area.
constexpr std::uint32_t kLowMemory = 0x500;

// The attributes of the screen's cells, row by row, as runs: "07x80".
std::string attribute_runs(const sim::Machine& machine) {
  const int columns = sim::screen_columns(machine);
  std::ostringstream out;
  for (int row = 0; row < sim::screen_rows(machine); ++row) {
    out << row << "|";
    for (int column = 0; column < columns;) {
      const auto cell = [&](int c) { return sim::screen_cell(machine, row, c).attribute; };
      int end = column;
      while (end < columns && cell(end) == cell(column)) ++end;
      out << " " << hex(cell(column), 2) << "x" << end - column;
      column = end;
    }
    out << "\n";
  }
  return out.str();
}

// Everything a run leaves on the machine that the program could have
// changed, as text: where two engines differ, the test shows both.
std::string end_state(const sim::Machine& machine, const std::vector<std::uint8_t>& low_before) {
  const sim::Dos& dos = machine.dos;
  std::ostringstream out;
  out << "screen:\n" << show(screen_lines(machine));
  out << "attributes:\n" << attribute_runs(machine);
  out << "low memory changed:";
  for (std::uint32_t address = 0; address < kLowMemory; ++address) {
    if (machine.memory[address] != low_before[address])
      out << " " << hex(address, 4) << "=" << hex(machine.memory[address], 2);
  }
  out << "\n";
  out << "stream: '" << mask_locations({dos.output_bytes.begin(), dos.output_bytes.end()}) << "'\n";
  out << "ended: " << dos.ended << ", exit code " << dos.exit_code
      << ", failed after the end: " << dos.failed_after_end << "\n";
  out << "DOS clock: " << dos.date.year << "-" << int{dos.date.month} << "-" << int{dos.date.day}
      << " " << int{dos.time.hours} << ":" << int{dos.time.minutes} << ":" << int{dos.time.seconds}
      << "." << int{dos.time.hundredths} << "\n";
  out << "break check: " << dos.break_check << ", timer reads: " << machine.timer.reads
      << ", keys left: " << dos.type_ahead.size() + dos.keys_after_flush.size() << "\n";
  out << "vectors:";
  for (std::uint8_t vector : kReplacedVectors) {
    out << " " << hex(vector, 2) << "=" << hex(sim::word_at(machine, vector * 4u + 2), 4) << ":"
        << hex(sim::word_at(machine, vector * 4u), 4);
  }
  const sim::ScreenCursor cursor = sim::screen_cursor(machine);
  out << "\ncursor: row " << int{cursor.row} << " column " << int{cursor.column} << " shape "
      << hex(cursor.shape, 4) << "\n";
  out << "chip:";
  for (std::uint8_t reg : machine.chip.registers) out << " " << hex(reg, 2);
  out << "\nports:";
  for (const sim::PortAccess& access : machine.port_log) {
    out << " " << (access.write ? "out " : "in ") << hex(access.port, 4) << "="
        << hex(access.value, 2);
  }
  out << "\nrequests:";
  for (const std::string& request : dos.requests) out << " " << request;
  out << "\n";
  return out.str();
}

std::string run_to_end_state(const Engine& engine, const Scenario& scenario) {
  sim::Machine machine;
  prepare(machine, scenario);
  const std::vector<std::uint8_t> low_before(machine.memory.begin(),
                                             machine.memory.begin() + kLowMemory);
  engine.run(machine);
  return end_state(machine, low_before);
}

class EnginesAgree : public testing::TestWithParam<Scenario> {};

TEST_P(EnginesAgree, SameEndState) {
  const std::string native = run_to_end_state(kEngines[0], GetParam());
  const std::string emulated = run_to_end_state(kEngines[1], GetParam());
  EXPECT_TRUE(native == emulated) << "native:\n" << native << "emulated:\n" << emulated;
}

INSTANTIATE_TEST_SUITE_P(NativeAndEmulated, EnginesAgree, testing::ValuesIn(scenario_table()),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace scenarios
