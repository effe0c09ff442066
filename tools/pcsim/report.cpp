#include "pcsim/report.h"

#include <algorithm>
#include <cstdio>

#include "pcsim/cycles_8088.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"

namespace pcsim {
namespace {

// The last row that holds text; -1 on a blank screen.
int last_text_row(const sim::Machine& machine) {
  int last = -1;
  for (int row = 0; row < sim::screen_rows(machine); ++row) {
    if (sim::screen_row(machine, static_cast<std::uint8_t>(row)).find_first_not_of(' ') !=
        std::string::npos) {
      last = row;
    }
  }
  return last;
}

void print_console(std::ostream& out, const sim::Machine& machine) {
  const int last = std::max<int>(sim::screen_cursor(machine).row, last_text_row(machine));
  for (int row = 0; row <= last; ++row) {
    std::string text = sim::screen_row(machine, static_cast<std::uint8_t>(row));
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

// The redirected stream as lines: each CR LF ends a line; any other control
// byte shows as <XX>, so that no stray CR or LF hides; a stream that stops
// inside a line says so, and the end state still starts on a line of its own.
void print_stream(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
  char shown[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out << "\n";
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(shown, sizeof shown, "<%02X>", byte);
      out << shown;
    } else {
      out << static_cast<char>(byte);
    }
  }
  const bool ends_a_line =
      bytes.size() >= 2 && bytes[bytes.size() - 2] == '\r' && bytes.back() == '\n';
  if (!bytes.empty() && !ends_a_line) out << "<no line end>\n";
}

// "engine: emulated, cpu: 8086" or "engine: native".
std::string engine_text(const Options& options) {
  if (options.engine == EngineKind::native) return "engine: native";
  return std::string("engine: emulated, cpu: ") +
         (options.emulation.cpu == Cpu::i8086 ? "8086" : "386");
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

// "; 8088 at 4.77 MHz: about 1234 cycles (56 of them in the pause), 0.3 ms
// (estimate)", with the instructions that have no timing named.
void print_8088_time(std::ostream& out, const EmulationStats& stats) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", milliseconds_at_pc_clock(stats.cycles));
  out << "; 8088 at 4.77 MHz: about " << stats.cycles << " cycles (" << stats.pause_cycles
      << " of them in the pause), " << time << " ms (estimate";
  if (stats.untimed_instructions != 0)
    out << "; " << stats.untimed_instructions << " instructions have no timing";
  out << ")";
}

// The program's write requests: redirected output goes out through them,
// while the screen route draws into display memory and makes none. Those on
// handle 2 carry a report to the console beside a stream that lost bytes.
void print_dos_writes(std::ostream& out, const sim::Dos& dos) {
  const auto writes = std::count(dos.requests.begin(), dos.requests.end(), "21/40");
  out << "DOS writes: " << writes << " (INT 21h function 40h)";
  if (dos.standard_error_writes != 0)
    out << ", " << dos.standard_error_writes << " of them on handle 2, the console";
  out << "\n";
}

}  // namespace

void print_screen(std::ostream& out, const sim::Machine& machine) {
  if (machine.dos.output == sim::Device::console) {
    print_console(out, machine);
    return;
  }
  print_stream(out, machine.dos.output_bytes);
  if (last_text_row(machine) < 0) return;
  out << "---- the screen ----\n";
  print_console(out, machine);
}

void print_end_state(std::ostream& out, const sim::Machine& machine, const Options& options,
                     const RunOutcome& outcome) {
  out << (outcome.failure.empty() ? "---- end of run (" : "---- the run failed here (")
      << engine_text(options) << ") ----\n";
  print_exit_code(out, machine, outcome);
  print_dos_clock(out, machine.dos);
  print_chip(out, machine);
  out << "break check: " << (machine.dos.break_check ? "on" : "off") << "\n";
  print_dos_writes(out, machine.dos);
  if (machine.dos.failed_after_end)
    out << "after the end: the disk failed as the shell closed the file; the output DOS held "
           "is lost, and the shell asks Abort, Retry, Fail\n";
  print_key_wait(out, machine, options.dos);
  if (outcome.stats) {
    out << "instructions: " << outcome.stats->instructions << " ("
        << outcome.stats->pause_instructions << " of them in the closing prompt's pause)";
    print_8088_time(out, *outcome.stats);
    out << "\n";
  }
}

}  // namespace pcsim
