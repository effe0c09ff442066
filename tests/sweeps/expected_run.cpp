#include "expected_run.h"

#include "clock_text_rules.h"
#include "src/mc146818/registers.h"
#include "support/banner.h"

namespace model {
namespace {

const std::string kRule = testing_support::rule_line();

std::string hex2(std::uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// The console number form of a non-negative integer.
std::string number(int value) {
  return " " + std::to_string(value) + " ";
}

std::uint8_t bcd(int value) {
  return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

struct Run {
  ExpectedRun expected;
  Clocks clocks;
  std::string argument;
};

void end_with(Run& run, int exit_code) {
  run.expected.exit_code = exit_code;
  run.expected.date_after = run.clocks.dos_date;
  run.expected.time_after = run.clocks.dos_time;
}

// A register beyond `largest` ends the run on the line begun with `start`.
bool register_refused(Run& run, const std::string& start, const char* message, int reg,
                      std::uint8_t largest) {
  const std::uint8_t value = run.clocks.chip[reg];
  if (value <= largest) return false;
  run.expected.lines.push_back(start + message + number(reg) + ": " + hex2(value) + ") !!");
  run.expected.lines.push_back(kRule);
  end_with(run, 1);
  return true;
}

// One report pass; false when it ended the run. Leaves the DOS date text
// that a copy into DOS would use in `date_for_dos`.
bool report(Run& run, std::string* date_for_dos) {
  const auto& chip = run.clocks.chip;
  const std::string date_start = "  [DATE] RTC: ";
  for (int reg : {9, 8, 7}) {
    if (register_refused(run, date_start, "Wrong RTC Date(", reg, 0x99)) return false;
  }
  std::string year = "2023";
  const std::size_t length = run.argument.size();
  if (length == 6) {
    year = run.argument.substr(2);
    run.argument.resize(1);
  } else if (length > 1) {
    run.expected.lines.push_back(date_start + "Wrong expression(" +
                                 number(static_cast<int>(length)) + ") !!");
    run.expected.lines.push_back(kRule);
    end_with(run, 1);
    return false;
  }
  *date_for_dos = hex2(chip[8]) + "-" + hex2(chip[7]) + "-" + year;
  run.expected.lines.push_back(date_start + hex2(chip[8]) + "-" + hex2(chip[7]) + "-19" +
                               hex2(chip[9]) + "   DOS: " + date_text(run.clocks.dos_date));
  const std::string time_start = "  [TIME] RTC: ";
  for (int reg : {4, 2, 0}) {
    if (register_refused(run, time_start, "Wrong RTC Time(", reg, 0x60)) return false;
  }
  run.expected.lines.push_back(time_start + hex2(chip[4]) + ":" + hex2(chip[2]) + ":" +
                               hex2(chip[0]) + "     DOS: " + time_text(run.clocks.dos_time));
  run.expected.lines.push_back(kRule);
  return true;
}

void refused(Run& run, const std::string& open_line, bool console_in_and_out) {
  run.expected.error_report = true;
  run.expected.open_line = open_line;
  run.expected.report_lines = {"Illegal function call in module KELDOR   at address ####:####"};
  if (console_in_and_out) {
    run.expected.report_lines.push_back("");
    run.expected.report_lines.push_back("Hit any key to return to system");
  }
  run.expected.prompt = console_in_and_out;
  end_with(run, 2);
}

// The copy into DOS; false when DOS or the reading refused a text.
bool copy_into_dos(Run& run, const std::string& date_for_dos, bool console_in_and_out) {
  const auto& chip = run.clocks.chip;
  std::string progress = "  Set Date & Time to DOS";
  const auto date = date_dos_takes(date_for_dos);
  if (!date) {
    refused(run, progress, console_in_and_out);
    return false;
  }
  run.clocks.dos_date = *date;
  progress += ".";
  const auto time = time_dos_takes(hex2(chip[4]) + ":" + hex2(chip[2]) + ":" + hex2(chip[0]));
  if (!time) {
    refused(run, progress, console_in_and_out);
    return false;
  }
  run.clocks.dos_time = *time;
  run.expected.lines.push_back(progress + "..Done!");
  return true;
}

// The copy into the chip: the DOS texts' decimal digits become packed BCD,
// the year register 90h, all between the SET bit on and off.
void copy_into_chip(Run& run) {
  Clocks& c = run.clocks;
  const std::string date = date_text(c.dos_date);
  const std::string time = time_text(c.dos_time);
  auto digits = [](const std::string& text, std::size_t at) {
    return bcd(std::stoi(text.substr(at, 2)));
  };
  const std::pair<int, std::uint8_t> writes[] = {{9, 0x90},
                                                 {8, digits(date, 0)},
                                                 {7, digits(date, 3)},
                                                 {4, digits(time, 0)},
                                                 {2, digits(time, 3)},
                                                 {0, digits(time, 6)}};
  auto& log = run.expected.chip_writes;
  log.push_back({mc146818::kStatusB, static_cast<std::uint8_t>(c.status_b | mc146818::kSet)});
  for (const auto& [reg, value] : writes) {
    log.push_back({static_cast<std::uint8_t>(reg), value});
    c.chip[reg] = value;
  }
  log.push_back({mc146818::kStatusB, static_cast<std::uint8_t>(c.status_b & ~mc146818::kSet)});
  run.expected.lines.push_back("  Set Date & Time to RTC...Done!");
}

}  // namespace

Clocks clocks_of(const sim::Machine& machine) {
  Clocks clocks;
  for (std::size_t reg = 0; reg < clocks.chip.size(); ++reg) {
    clocks.chip[reg] = machine.chip.registers[reg];
  }
  clocks.status_b = machine.chip.registers[mc146818::kStatusB];
  clocks.dos_date = machine.dos.date;
  clocks.dos_time = machine.dos.time;
  return clocks;
}

std::string argument_of_tail(const std::vector<std::uint8_t>& area) {
  std::size_t first = 0;
  while (first < area.size() && area[first] == ' ') ++first;
  std::string argument;
  for (std::size_t at = first; at < area.size() && area[at] != '\r' && area[at] != 0; ++at) {
    const char byte = static_cast<char>(area[at]);
    argument.push_back(byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte);
  }
  argument.erase(argument.find_last_not_of(' ') + 1);
  return argument;
}

ExpectedRun expected_run(const std::string& argument, const Clocks& start,
                         bool console_in_and_out) {
  Run run{{}, start, argument};
  run.expected.lines = testing_support::banner_lines();
  for (;;) {
    std::string date_for_dos;
    if (!report(run, &date_for_dos)) return run.expected;
    if (run.argument == "R") {
      if (!copy_into_dos(run, date_for_dos, console_in_and_out)) return run.expected;
    } else if (run.argument == "S") {
      copy_into_chip(run);
    } else {
      end_with(run, 0);
      return run.expected;
    }
    run.expected.lines.push_back(kRule);
    run.argument.clear();
  }
}

std::vector<std::string> rows_from_top(const ExpectedRun& run) {
  std::vector<std::string> rows = run.lines;
  if (run.error_report) {
    rows.push_back(run.open_line);
    rows.insert(rows.end(), run.report_lines.begin(), run.report_lines.end());
  }
  return rows;
}

}  // namespace model
