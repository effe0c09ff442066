// pcsim: runs the program on a simulated Trigem PC and shows what it left:
// the screen (or the redirected stream), the exit code, the DOS clock and the
// clock chip.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "pcsim/options.h"
#include "pcsim/png_screen.h"
#include "pcsim/psf_font.h"

namespace {

// A Trigem PC just switched on: the chip keeps the local month, day and time
// with its year register at 90h; DOS starts at 01-01-1980 00:00:00.
void switched_on(sim::Machine& machine) {
  sim::power_on(machine);
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  sim::set_chip_time(
      machine, static_cast<std::uint8_t>(local.tm_mon + 1),
      static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_hour),
      static_cast<std::uint8_t>(local.tm_min), static_cast<std::uint8_t>(local.tm_sec));
}

// The rows the run used: down to the last row that holds text or the cursor.
void print_screen(const sim::Machine& machine) {
  const std::uint8_t page = machine.memory[sim::kBiosData + sim::kBdaActivePage];
  const std::uint8_t cursor_row = machine.memory[sim::kBiosData + sim::kBdaCursors + 2 * page + 1];
  int last = cursor_row;
  for (int row = 0; row < sim::screen_rows(machine); ++row) {
    if (sim::screen_row(machine, static_cast<std::uint8_t>(row)).find_first_not_of(' ') !=
        std::string::npos) {
      last = std::max(last, row);
    }
  }
  for (int row = 0; row <= last; ++row) {
    std::string text = sim::screen_row(machine, static_cast<std::uint8_t>(row));
    text.erase(text.find_last_not_of(' ') + 1);
    std::cout << text << "\n";
  }
}

void print_end_state(const sim::Machine& machine,
                     const std::optional<pcsim::EmulationStats>& stats) {
  char line[128];
  std::cout << "---- end of run ----\n";
  if (machine.dos.exit_code < 0) {
    std::cout << "exit code: none\n";
  } else {
    std::cout << "exit code: " << machine.dos.exit_code << "\n";
  }
  std::snprintf(line, sizeof line, "DOS clock: %02u-%02u-%04u %02u:%02u:%02u.%02u\n",
                machine.dos.date.month, machine.dos.date.day, machine.dos.date.year,
                machine.dos.time.hours, machine.dos.time.minutes, machine.dos.time.seconds,
                machine.dos.time.hundredths);
  std::cout << line << "chip registers:";
  for (int reg = 0; reg < 0x0E; ++reg) {
    std::snprintf(line, sizeof line, " %02X=%02X", reg, machine.chip.registers[reg]);
    std::cout << line;
  }
  std::cout << "\nchip writes:";
  for (const sim::ChipWrite& write : sim::chip_writes(machine)) {
    std::snprintf(line, sizeof line, " %02X<-%02X", write.reg, write.value);
    std::cout << line;
  }
  std::cout << "\nbreak check: " << (machine.dos.break_check ? "on" : "off") << "\n";
  if (stats) {
    std::cout << "instructions: " << stats->instructions << " (" << stats->pause_instructions
              << " of them in the closing prompt's pause)\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  sim::Machine machine;
  switched_on(machine);
  pcsim::Options options;
  std::string error;
  if (!pcsim::parse_options(argc, argv, machine, options, error)) {
    std::cerr << "pcsim: " << error << "\n" << pcsim::usage();
    return 64;
  }
  if (options.help) {
    std::cout << pcsim::usage();
    return 0;
  }
  // The font is read before the run, so that a missing one costs no run.
  std::optional<pcsim::Font> font;
  if (!options.png_path.empty()) {
    try {
      font = pcsim::load_psf_font(options.font_path);
    } catch (const std::runtime_error& bad) {
      std::cerr << "pcsim: " << bad.what() << "\n";
      return 66;
    }
  }
  sim::build_psp(machine, options.tail);
  std::optional<pcsim::EmulationStats> stats;
  try {
    stats = pcsim::run(machine, options);
  } catch (const sim::Failure& failure) {
    std::cerr << "pcsim: the run failed: " << failure.what() << "\n";
    return 70;
  }
  if (machine.dos.output == sim::Device::console) {
    print_screen(machine);
  } else {
    std::cout.write(reinterpret_cast<const char*>(machine.dos.output_bytes.data()),
                    static_cast<std::streamsize>(machine.dos.output_bytes.size()));
  }
  print_end_state(machine, stats);
  if (font) {
    try {
      pcsim::write_png_file(options.png_path, pcsim::draw_text_screen(machine, *font));
    } catch (const std::runtime_error& bad) {
      std::cerr << "pcsim: " << bad.what() << "\n";
      return 73;
    }
  }
  return 0;
}
