// The whole program on a machine drawn from the input: the chip's date and
// time registers (or no chip, or an update at a chosen read), the DOS
// version, flavour, clock and break check, where standard input and output
// go, the disk's room, write-behind and faults, the display, a Ctrl-C during
// the run and the key at the closing prompt; the rest of the input is the
// command tail. Every run gives back what it changed and never leaves a disk
// error to the shell; where the run model of the utility's rules applies
// (tests/sweeps), the screen or stream, exit code, DOS clock and chip writes
// are the model's.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "expected_run.h"
#include "fuzz_check.h"
#include "pcsim/engine.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"
#include "support/screen_text.h"

namespace {

using namespace mc146818;

constexpr std::size_t kAreaSize = 127;
constexpr std::uint8_t kCtrlC = 0x03;
const std::size_t kNoLimit = sim::Dos{}.output_capacity;  // the disk's room unless drawn
constexpr std::uint8_t kVectors[] = {0x00, 0x04, 0x23, 0x24};

struct Version {
  std::uint8_t major, minor;
};
const Version kVersions[] = {{1, 25}, {2, 0}, {2, 10}, {2, 11}, {3, 0}, {3, 20}, {3, 30}, {5, 0}};
const std::uint8_t kChipRegisters[] = {kSeconds, kMinutes, kHours, kDayOfMonth, kMonth, kYear};

// The input's first bytes, each a part of the machine; the rest is the tail.
enum Part : std::size_t {
  kChip,  // six bytes: registers 0, 2, 4, 7, 8, 9
  kVersion = 6,
  kOutput,      // bits 0-1 device, 2 write-behind, 3-4 fault, 5 FreeDOS, 6 break, 7 no chip
  kDiskSpace,   // FFh: no limit; else 4 bytes each
  kChipUpdate,  // bits 0-2 register (6, 7: none), bits 3-7 the read less one
  kDosYear,
  kDosMonth,
  kDosDay,
  kDosHours,
  kDosMinutes,
  kDosSeconds,
  kDosHundredths,
  kKeys,     // bit 0: Ctrl-C at the prompt first; bits 1-7: Ctrl-C after that request
  kDisplay,  // bits 0-2 display, bit 3 standard input from NUL
  kParts
};

struct Display {
  sim::Adapter adapter;
  std::uint8_t mode, rows;
};
const Display kDisplays[] = {{sim::Adapter::vga, 3, 25}, {sim::Adapter::vga, 1, 25},
                             {sim::Adapter::mda, 7, 25}, {sim::Adapter::ega, 3, 43},
                             {sim::Adapter::vga, 3, 50}, {sim::Adapter::cga, 0, 25},
                             {sim::Adapter::vga, 6, 25}, {sim::Adapter::vga, 3, 25}};

struct Drawn {
  sim::Device input, output;
  bool fault, chip_updates, keys_during_run, ctrl_c_at_prompt, eighty_columns;
  std::size_t capacity;
};

std::uint8_t byte_of(const std::vector<std::uint8_t>& head, Part part) {
  return head[part];
}

Drawn draw_machine(sim::Machine& machine, const std::vector<std::uint8_t>& head) {
  Drawn drawn{};
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  for (int i = 0; i < 6; ++i) machine.chip.registers[kChipRegisters[i]] = head[kChip + i];
  const Version version = kVersions[byte_of(head, kVersion) % std::size(kVersions)];
  sim::Dos& dos = machine.dos;
  dos.major = version.major;
  dos.minor = version.minor;
  const std::uint8_t output = byte_of(head, kOutput);
  drawn.output = static_cast<sim::Device>(output & 3);
  dos.output = drawn.output;
  dos.write_behind = (output & 4) != 0;
  const std::uint8_t space = byte_of(head, kDiskSpace);
  drawn.capacity = space == 0xFF ? kNoLimit : std::size_t{space} * 4;
  dos.output_capacity = drawn.capacity;
  // Write-protected, not ready once, a write fault from the third write on.
  const sim::OutputFault faults[] = {
      {}, {0, -1, true, 0x00}, {0, 1, true, 0x02}, {2, -1, true, 0x0A}};
  const int fault = (output >> 3) & 3;
  const bool redirected = drawn.output == sim::Device::file || drawn.output == sim::Device::printer;
  // A DOS that the program refuses writes its message before the program's
  // critical-error handler is in place; the shell's would ask the user, which
  // the machine does not model, so its devices do not fail.
  const bool runs = version.major * 256 + version.minor >= 2 * 256 + 10;
  if (fault != 0 && redirected && runs) {
    dos.output_fault = faults[fault];
    dos.output_fault.on_disk = drawn.output == sim::Device::file;
    // Where DOS writes a file's buffers only at the end, once or twice, the
    // third write never comes, and with no room on the disk it holds nothing
    // to write.
    const bool held = dos.write_behind && dos.output_fault.on_disk;
    drawn.fault = !(held && (fault == 3 || drawn.capacity == 0));
  }
  dos.flavour = (output & 0x20) ? sim::DosFlavour::freedos : sim::DosFlavour::ms_dos;
  dos.break_check = (output & 0x40) != 0;
  machine.chip.present = (output & 0x80) == 0;
  const std::uint8_t update = byte_of(head, kChipUpdate);
  drawn.chip_updates = (update & 7) < 6;
  if (drawn.chip_updates)
    machine.chip.updates_after_reads = {{kChipRegisters[update & 7], (update >> 3) + 1}};
  dos.date = {static_cast<std::uint16_t>(1980 + byte_of(head, kDosYear) % 120),
              static_cast<std::uint8_t>(1 + byte_of(head, kDosMonth) % 12),
              static_cast<std::uint8_t>(1 + byte_of(head, kDosDay) % 28)};
  dos.time = {static_cast<std::uint8_t>(byte_of(head, kDosHours) % 24),
              static_cast<std::uint8_t>(byte_of(head, kDosMinutes) % 60),
              static_cast<std::uint8_t>(byte_of(head, kDosSeconds) % 60),
              static_cast<std::uint8_t>(byte_of(head, kDosHundredths) % 100)};
  const std::uint8_t keys = byte_of(head, kKeys);
  drawn.ctrl_c_at_prompt = (keys & 1) != 0;
  dos.keys_after_flush = drawn.ctrl_c_at_prompt ? std::deque<std::uint8_t>{kCtrlC, 'x'}
                                                : std::deque<std::uint8_t>{'x'};
  drawn.keys_during_run = (keys >> 1) != 0;
  if (drawn.keys_during_run) dos.keys_during_run = {{static_cast<std::size_t>(keys >> 1), kCtrlC}};
  const std::uint8_t display = byte_of(head, kDisplay);
  const Display& shown = kDisplays[display & 7];
  machine.video.adapter = shown.adapter;
  if (shown.mode == 6) {
    machine.memory[sim::kBiosData + sim::kBdaMode] = 0x06;  // graphics, as the BIOS data tell
  } else {
    sim::set_text_mode(machine, shown.mode, shown.rows);
  }
  drawn.input = (display & 8) ? sim::Device::nul : sim::Device::console;
  dos.input = drawn.input;
  drawn.eighty_columns = shown.mode != 0 && shown.mode != 1;
  return drawn;
}

std::string expected_stream(const model::ExpectedRun& run) {
  std::string stream;
  for (const std::string& line : run.lines) stream += line + "\r\n";
  if (run.error_report) stream += run.open_line + "\r\n" + run.report_lines.front() + "\r\n";
  return stream;
}

std::string shown(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "|" + row + "\n";
  return text;
}

void require_exit_code(const sim::Machine& machine, int expected) {
  fuzz::require(machine.dos.exit_code == expected, [&] {
    return "exit code " + std::to_string(machine.dos.exit_code) + ", expected " +
           std::to_string(expected);
  });
}

// Where the utility's rules decide the run: a DOS that runs it, the chip
// there and still, no Ctrl-C during the run.
void check_against_the_model(const sim::Machine& machine, const sim::Machine& before,
                             const std::vector<std::uint8_t>& area, const Drawn& drawn) {
  const bool prompt_possible =
      drawn.input == sim::Device::console && drawn.output == sim::Device::console;
  const model::ExpectedRun expected =
      model::expected_run(model::argument_of_tail(area), model::clocks_of(before), prompt_possible);
  if (drawn.fault) {
    require_exit_code(machine, 2);
    return;
  }
  fuzz::require(machine.dos.date == expected.date_after, [] { return "DOS date"; });
  fuzz::require(machine.dos.time == expected.time_after, [] { return "DOS time"; });
  fuzz::require(sim::chip_writes(machine) == expected.chip_writes, [] { return "chip writes"; });
  // On 40 columns the fit rule breaks the model's lines on every route.
  if (!drawn.eighty_columns) {
    const bool file_fills = drawn.output == sim::Device::file && drawn.capacity < kNoLimit;
    if (!file_fills) require_exit_code(machine, expected.exit_code);
    return;
  }
  const std::string stream = testing_support::mask_locations(
      {machine.dos.output_bytes.begin(), machine.dos.output_bytes.end()});
  switch (drawn.output) {
    case sim::Device::console: {
      require_exit_code(machine, expected.exit_code);
      std::vector<std::string> rows = model::rows_from_top(expected);
      if (expected.prompt && drawn.ctrl_c_at_prompt &&
          machine.dos.flavour == sim::DosFlavour::freedos)
        rows.back() += "^C";
      rows.resize(sim::screen_rows(machine));
      const std::vector<std::string> screen = testing_support::screen_lines(machine);
      fuzz::require(screen == rows,
                    [&] { return "screen\n" + shown(screen) + "expected\n" + shown(rows); });
      return;
    }
    case sim::Device::nul:
      require_exit_code(machine, expected.exit_code);
      fuzz::require(stream.empty(), [] { return "output on NUL"; });
      return;
    case sim::Device::printer:
      require_exit_code(machine, expected.exit_code);
      fuzz::require(stream == expected_stream(expected), [&] { return "printed\n" + stream; });
      return;
    case sim::Device::file: {
      const std::string full = expected_stream(expected);
      const bool cut = drawn.capacity < full.size();
      const bool cut_wins = expected.exit_code == 0 || expected.exit_code == 1;
      require_exit_code(machine, cut && cut_wins ? 4 : expected.exit_code);
      fuzz::require(stream == full.substr(0, drawn.capacity),
                    [&] { return "file\n" + stream + "\nexpected\n" + full; });
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> head(kParts, 0);
  std::copy(data, data + std::min(size, head.size()), head.begin());
  std::vector<std::uint8_t> area(kAreaSize, '\r');
  if (size > kParts)
    std::copy(data + kParts, data + std::min(size, kParts + kAreaSize), area.begin());

  sim::Machine machine;
  const Drawn drawn = draw_machine(machine, head);
  sim::build_psp(machine, area);
  const sim::Machine before = machine;

  try {
    pcsim::run_native(machine);
  } catch (const sim::Failure& failure) {
    fuzz::require(false,
                  [&] { return std::string("the machine could not go on: ") + failure.what(); });
  }

  fuzz::require(machine.dos.ended, [] { return "the program never ended"; });
  for (std::uint8_t vector : kVectors) {
    fuzz::require(
        sim::word_at(machine, vector * 4u) == sim::word_at(before, vector * 4u) &&
            sim::word_at(machine, vector * 4u + 2) == sim::word_at(before, vector * 4u + 2),
        [&] { return "vector " + std::to_string(vector) + " not given back"; });
  }
  fuzz::require(machine.dos.break_check == before.dos.break_check,
                [] { return "break check not given back"; });
  fuzz::require(!machine.chip.present || (machine.chip.registers[kStatusB] & kSet) == 0,
                [] { return "the chip left stopped"; });
  const bool runs = before.dos.major * 256 + before.dos.minor >= 2 * 256 + 10;
  if (before.dos.major < 2) {
    require_exit_code(machine, -1);
    return 0;
  }
  if (!runs) {
    require_exit_code(machine, 3);
    return 0;
  }
  fuzz::require(!machine.dos.failed_after_end, [] { return "a disk error left to the shell"; });
  // The Ctrl-C comes after the first request, which installs the handler.
  fuzz::require(!machine.dos.ended_by_break, [] { return "a Ctrl-C ended the run"; });
  if (machine.chip.present && !drawn.chip_updates && !drawn.keys_during_run)
    check_against_the_model(machine, before, area, drawn);
  return 0;
}
