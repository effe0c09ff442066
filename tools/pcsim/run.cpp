#include "pcsim/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace pcsim {
namespace {

// A Trigem PC just switched on: the chip keeps the local month, day and time
// with its year register at 90h; DOS starts at 01-01-1980 00:00:00.
void switch_on(sim::Machine& machine) {
  sim::power_on(machine);
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  sim::set_chip_time(
      machine, static_cast<std::uint8_t>(local.tm_mon + 1),
      static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_hour),
      static_cast<std::uint8_t>(local.tm_min), static_cast<std::uint8_t>(local.tm_sec));
}

void set_up_chip(sim::ClockChip& chip, const ChipChoice& choice) {
  chip.present = choice.present;
  for (const RegisterValue& register_value : choice.registers)
    chip.registers[register_value.reg] = register_value.value;
  chip.update_window = choice.update_window;
  chip.updates_after_reads = choice.updates_after_reads;
}

void set_up_dos(sim::Dos& dos, const DosChoice& choice) {
  dos.date = choice.date;
  dos.time = choice.time;
  dos.major = choice.version.major;
  dos.minor = choice.version.minor;
  dos.top_of_memory = choice.top_of_memory;
  dos.input = choice.input;
  dos.output = choice.output;
  dos.output_capacity = choice.output_capacity;
  dos.write_behind = choice.write_behind;
  if (choice.disk_fault) dos.output_fault = {0, -1, true, *choice.disk_fault};
  dos.break_check = choice.break_check;
  dos.flavour = choice.flavour;
  dos.type_ahead.assign(choice.type_ahead.begin(), choice.type_ahead.end());
  dos.keys_after_flush.assign(choice.keys_later.begin(), choice.keys_later.end());
  if (dos.keys_after_flush.empty() && !choice.strict_keys)
    dos.keys_after_flush.push_back(kKeyOnWait);
}

void set_up_video(sim::Machine& machine, const VideoChoice& choice) {
  if (choice.adapter) machine.video.adapter = *choice.adapter;
  if (!choice.set) return;
  const int mode = choice.mode.value_or(machine.video.adapter == sim::Adapter::mda ? 7 : 3);
  sim::set_text_mode(machine, static_cast<std::uint8_t>(mode),
                     static_cast<std::uint8_t>(choice.rows));
  sim::place_cursor(machine, choice.cursor.row, choice.cursor.column);
}

}  // namespace

void set_up_machine(sim::Machine& machine, const Options& options) {
  switch_on(machine);
  set_up_chip(machine.chip, options.chip);
  set_up_dos(machine.dos, options.dos);
  set_up_video(machine, options.video);
  sim::build_psp(machine, options.tail);
}

RunOutcome run_program(sim::Machine& machine, const Options& options,
                       const std::vector<std::uint8_t>& com_image) {
  RunOutcome outcome;
  try {
    if (options.engine == EngineKind::native) {
      run_native(machine);
    } else {
      outcome.stats.emplace();
      run_emulated(machine, com_image, options.emulation, &*outcome.stats);
    }
  } catch (const sim::Failure& failure) {
    outcome.failure = failure.what();
  }
  return outcome;
}

bool waited_for_key(const sim::Machine& machine) {
  const std::vector<std::string>& requests = machine.dos.requests;
  return std::any_of(requests.begin(), requests.end(),
                     [](const std::string& request) { return request.rfind("21/0C", 0) == 0; });
}

void write_profile(const std::string& path, const EmulationStats& stats) {
  const auto cannot_write = [&path] {
    return std::runtime_error("cannot write the profile " + path + ": " + std::strerror(errno));
  };
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw cannot_write();
  for (std::size_t offset = 0; offset < stats.by_offset.size(); ++offset) {
    if (stats.by_offset[offset] != 0)
      std::fprintf(file, "%04zX %llu %llu\n", offset,
                   static_cast<unsigned long long>(stats.by_offset[offset]),
                   static_cast<unsigned long long>(stats.cycles_by_offset[offset]));
  }
  const bool written = !std::ferror(file);
  if (std::fclose(file) != 0 || !written) throw cannot_write();
}

}  // namespace pcsim
