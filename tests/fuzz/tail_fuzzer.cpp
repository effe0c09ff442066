// Any bytes in the command tail's 127-byte area, the rest of the area filled
// with carriage returns: the whole program runs on the simulated PC to the end
// that the argument's form calls for, reads no PSP byte outside the area, and
// leaves the screen's last row to DOS alone.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "expected_run.h"
#include "fuzz_check.h"
#include "pcsim/engine.h"
#include "platform/sim/sim_binding.h"
#include "sim/screen.h"
#include "support/screen_text.h"

namespace {

constexpr std::size_t kAreaSize = 127;
constexpr std::size_t kAreaStart = 0x81;
constexpr std::uint8_t kRows = 25;
constexpr std::uint8_t kLastRow = kRows - 1;
const std::string kPrompt = "C>QUORVANE";

std::string old_row(int row) {
  return "row " + std::to_string(row);
}

std::vector<std::string> last(const std::vector<std::string>& lines, std::size_t count) {
  return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
}

// The run starts on the screen's last row, under a full window: the console
// scrolls the window once and keeps its output above the last row; only DOS's
// teletype, writing a run-time error report, goes on onto that row and
// scrolls the whole screen.
std::vector<std::string> expected_screen(const model::ExpectedRun& run) {
  std::vector<std::string> window;
  for (int row = 1; row < kLastRow; ++row) window.push_back(old_row(row));
  window.insert(window.end(), run.lines.begin(), run.lines.end());
  window.push_back(run.error_report ? run.open_line : "");
  std::vector<std::string> screen = last(window, kLastRow);
  if (!run.error_report) {
    screen.push_back(kPrompt);
    return screen;
  }
  screen.insert(screen.end(), run.report_lines.begin(), run.report_lines.end());
  screen.push_back("");
  return last(screen, kRows);
}

std::vector<std::string> screen_of(const sim::Machine& machine) {
  std::vector<std::string> rows;
  for (std::uint8_t row = 0; row < kRows; ++row) {
    rows.push_back(testing_support::mask_locations(testing_support::screen_line(machine, row)));
  }
  return rows;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "|" + row + "\n";
  return text;
}

// The program must read the area up to the byte that ends the argument (or
// to the area's end), and nothing before or after the area.
void check_reads(const std::vector<std::uint8_t>& area) {
  const auto end =
      std::find_if(area.begin(), area.end(), [](std::uint8_t b) { return b == '\r' || b == 0; });
  const std::size_t last_needed =
      kAreaStart + static_cast<std::size_t>(end - area.begin()) - (end == area.end());
  const std::bitset<256>& reads = platform::psp_offsets_read();
  for (std::size_t offset = 0; offset < reads.size(); ++offset) {
    const bool in_area = offset >= kAreaStart;
    fuzz::require(in_area || !reads[offset],
                  [&] { return "read PSP offset " + std::to_string(offset); });
    fuzz::require(offset > last_needed || !in_area || reads[offset],
                  [&] { return "never read PSP offset " + std::to_string(offset); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> area(kAreaSize, '\r');
  std::copy(data, data + std::min(size, kAreaSize), area.begin());

  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  for (std::uint8_t row = 0; row < kLastRow; ++row)
    sim::write_screen_row(machine, row, old_row(row));
  sim::write_screen_row(machine, kLastRow, kPrompt);
  sim::place_cursor(machine, kLastRow, static_cast<std::uint8_t>(kPrompt.size()));
  sim::build_psp(machine, area);
  const model::ExpectedRun expected =
      model::expected_run(model::argument_of_tail(area), model::clocks_of(machine), true);
  if (expected.prompt) machine.dos.keys_after_flush = {'x'};

  pcsim::run_native(machine);

  check_reads(area);
  fuzz::require(machine.dos.ended, [] { return "the program never ended"; });
  fuzz::require(machine.dos.exit_code == expected.exit_code, [&] {
    return "exit code " + std::to_string(machine.dos.exit_code) + ", expected " +
           std::to_string(expected.exit_code);
  });
  const std::vector<std::string> screen = screen_of(machine);
  const std::vector<std::string> wanted = expected_screen(expected);
  fuzz::require(screen == wanted,
                [&] { return "screen\n" + joined(screen) + "expected\n" + joined(wanted); });
  fuzz::require(machine.dos.date == expected.date_after, [] { return "DOS date"; });
  fuzz::require(machine.dos.time == expected.time_after, [] { return "DOS time"; });
  fuzz::require(sim::chip_writes(machine) == expected.chip_writes, [] { return "chip writes"; });
  fuzz::require(machine.timer.reads == (expected.prompt ? model::kPauseTickReads : 0),
                [] { return "closing prompt's pause"; });
  fuzz::require(machine.dos.keys_after_flush.empty(), [] { return "the prompt's key unread"; });
  return 0;
}
