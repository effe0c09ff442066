#include "expected_run.h"

#include "clock_text_rules.h"
#include "src/mc146818/registers.h"
#include "support/wording.h"

namespace model {
namespace {

using namespace mc146818;
using namespace testing_support;

const std::string kRule = rule_line();

std::string hex2(std::uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// The chip's time as the report shows it: "HH:MM:SS" of the registers' digits.
std::string chip_time(const std::array<std::uint8_t, 10>& chip) {
  return hex2(chip[kHours]) + ":" + hex2(chip[kMinutes]) + ":" + hex2(chip[kSeconds]);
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

// The utility's own refusal ends the run on the line begun with `start`.
void refused_by_the_utility(Run& run, const std::string& start, const std::string& refusal) {
  run.expected.lines.push_back(start + refusal);
  run.expected.lines.push_back(kRule);
  end_with(run, 1);
}

// One report pass; false when it ended the run. Leaves the DOS date text
// that a copy into DOS would use in `date_for_dos`.
bool report(Run& run, std::string* date_for_dos) {
  const auto& chip = run.clocks.chip;
  for (std::uint8_t reg : {kYear, kMonth, kDayOfMonth}) {
    if (chip[reg] > 0x99) {
      refused_by_the_utility(run, kDateLineStart, wrong_date_register(reg, chip[reg]));
      return false;
    }
  }
  std::string year = "2023";
  const std::size_t length = run.argument.size();
  if (length == 6) {
    year = run.argument.substr(2);
    run.argument.resize(1);
  } else if (length > 1) {
    refused_by_the_utility(run, kDateLineStart, wrong_expression(static_cast<int>(length)));
    return false;
  }
  const std::string month_and_day = hex2(chip[kMonth]) + "-" + hex2(chip[kDayOfMonth]) + "-";
  *date_for_dos = month_and_day + year;
  run.expected.lines.push_back(
      date_line(month_and_day + "19" + hex2(chip[kYear]), date_text(run.clocks.dos_date)));
  for (std::uint8_t reg : {kHours, kMinutes, kSeconds}) {
    if (chip[reg] > 0x60) {
      refused_by_the_utility(run, kTimeLineStart, wrong_time_register(reg, chip[reg]));
      return false;
    }
  }
  run.expected.lines.push_back(time_line(chip_time(chip), time_text(run.clocks.dos_time)));
  run.expected.lines.push_back(kRule);
  return true;
}

void refused(Run& run, const std::string& open_line, bool console_in_and_out) {
  run.expected.error_report = true;
  run.expected.open_line = open_line;
  run.expected.report_lines = {report_line(messages::kIllegalFunctionCall)};
  if (console_in_and_out) {
    run.expected.report_lines.push_back("");
    run.expected.report_lines.push_back(kClosingPrompt);
  }
  run.expected.prompt = console_in_and_out;
  end_with(run, 2);
}

// The copy into DOS; false when DOS or the reading refused a text.
bool copy_into_dos(Run& run, const std::string& date_for_dos, bool console_in_and_out) {
  std::string progress = kCopyingIntoDos;
  const auto date = date_dos_takes(date_for_dos);
  if (!date) {
    refused(run, progress, console_in_and_out);
    return false;
  }
  run.clocks.dos_date = *date;
  progress += ".";
  const auto time = time_dos_takes(chip_time(run.clocks.chip));
  if (!time) {
    refused(run, progress, console_in_and_out);
    return false;
  }
  run.clocks.dos_time = *time;
  run.expected.lines.push_back(kCopyingIntoDos + std::string(kCopyDone));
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
  const std::pair<std::uint8_t, std::uint8_t> writes[] = {{kYear, 0x90},
                                                          {kMonth, digits(date, 0)},
                                                          {kDayOfMonth, digits(date, 3)},
                                                          {kHours, digits(time, 0)},
                                                          {kMinutes, digits(time, 3)},
                                                          {kSeconds, digits(time, 6)}};
  auto& log = run.expected.chip_writes;
  log.push_back({kStatusB, static_cast<std::uint8_t>(c.status_b | kSet)});
  for (const auto& [reg, value] : writes) {
    log.push_back({reg, value});
    c.chip[reg] = value;
  }
  log.push_back({kStatusB, static_cast<std::uint8_t>(c.status_b & ~kSet)});
  run.expected.lines.push_back(kCopyingIntoChip + std::string(kCopyDone));
}

}  // namespace

Clocks clocks_of(const sim::Machine& machine) {
  Clocks clocks;
  for (std::size_t reg = 0; reg < clocks.chip.size(); ++reg) {
    clocks.chip[reg] = machine.chip.registers[reg];
  }
  clocks.status_b = machine.chip.registers[kStatusB];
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
  run.expected.lines = banner_lines();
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
