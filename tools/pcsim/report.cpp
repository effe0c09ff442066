#include "pcsim/report.h"

#include <algorithm>
#include <cstdio>

#include "sim/screen.h"
#include "src/mc146818/registers.h"

namespace pcsim {
namespace {

void print_console(std::ostream& out, const sim::Machine& machine) {
  int last = sim::screen_cursor(machine).row;
  for (int row = 0; row < sim::screen_rows(machine); ++row) {
    if (sim::screen_row(machine, static_cast<std::uint8_t>(row)).find_first_not_of(' ') !=
        std::string::npos) {
      last = std::max(last, row);
    }
  }
  for (int row = 0; row <= last; ++row) {
    std::string text = sim::screen_row(machine, static_cast<std::uint8_t>(row));
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

void print_exit_code(std::ostream& out, const sim::Machine& machine, const RunOutcome& outcome) {
  if (!outcome.failure.empty()) {
    out << "exit code: none, the run failed before the program ended\n";
  } else if (machine.dos.exit_code < 0) {
    out << "exit code: none\n";
  } else {
    out << "exit code: " << machine.dos.exit_code << "\n";
  }
}

void print_dos_clock(std::ostream& out, const sim::Dos& dos) {
  char line[64];
  std::snprintf(line, sizeof line, "DOS clock: %02u-%02u-%04u %02u:%02u:%02u.%02u\n",
                dos.date.month, dos.date.day, dos.date.year, dos.time.hours, dos.time.minutes,
                dos.time.seconds, dos.time.hundredths);
  out << line;
}

void print_chip(std::ostream& out, const sim::Machine& machine) {
  if (!machine.chip.present) {
    out << "chip registers: none, no chip at E0h/E1h (--no-chip)\n"
        << "chip writes: none, no chip at E0h/E1h (--no-chip)\n";
    return;
  }
  char pair[16];
  out << "chip registers:";
  for (int reg = 0; reg < mc146818::kFirstRamRegister; ++reg) {
    std::snprintf(pair, sizeof pair, " %02X=%02X", reg, machine.chip.registers[reg]);
    out << pair;
  }
  out << "\nchip writes:";
  for (const sim::ChipWrite& write : sim::chip_writes(machine)) {
    std::snprintf(pair, sizeof pair, " %02X<-%02X", write.reg, write.value);
    out << pair;
  }
  out << "\n";
}

// Said only when the program waited for a key after emptying the type-ahead.
void print_key_wait(std::ostream& out, const sim::Machine& machine, const DosChoice& dos) {
  if (!waited_for_key(machine)) return;
  out << "key wait: after the type-ahead was emptied, ";
  if (!dos.keys_later.empty()) {
    out << "--keys-later gave the key\n";
  } else if (dos.strict_keys) {
    out << "no key came (--strict-keys)\n";
  } else {
    out << "pcsim pressed Enter\n";
  }
}

}  // namespace

void print_screen(std::ostream& out, const sim::Machine& machine) {
  if (machine.dos.output == sim::Device::console) {
    print_console(out, machine);
  } else {
    out.write(reinterpret_cast<const char*>(machine.dos.output_bytes.data()),
              static_cast<std::streamsize>(machine.dos.output_bytes.size()));
  }
}

void print_end_state(std::ostream& out, const sim::Machine& machine, const Options& options,
                     const RunOutcome& outcome) {
  out << (outcome.failure.empty() ? "---- end of run ----\n" : "---- the run failed here ----\n");
  print_exit_code(out, machine, outcome);
  print_dos_clock(out, machine.dos);
  print_chip(out, machine);
  out << "break check: " << (machine.dos.break_check ? "on" : "off") << "\n";
  print_key_wait(out, machine, options.dos);
  if (outcome.stats) {
    out << "instructions: " << outcome.stats->instructions << " ("
        << outcome.stats->pause_instructions << " of them in the closing prompt's pause)\n";
  }
}

}  // namespace pcsim
