// What a whole run of the program must leave behind, worked out from the
// utility's rules alone: the lines it shows, its exit code, the DOS clock and
// the chip writes. Written for an 80-column console, where no line of the
// utility is long enough for the fit rule to break it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "src/mc146818/registers.h"
#include "support/pause.h"

namespace model {

struct Clocks {
  std::array<std::uint8_t, 10> chip{};  // registers 0 to 9: the date and time registers among them
  // Status B, whose SET bit the copy into the chip uses.
  std::uint8_t status_b = mc146818::kTwentyFourHour;
  sim::Date dos_date;
  sim::Time dos_time;
};

// A machine's chip registers and DOS clock before its run.
Clocks clocks_of(const sim::Machine& machine);

using testing_support::kPauseTickReads;

struct ExpectedRun {
  std::vector<std::string> lines;  // every line the console ended
  // A run-time error report: the console's unfinished line, then the lines
  // that DOS wrote (the report, and the closing prompt on a console).
  bool error_report = false;
  std::string open_line;
  std::vector<std::string> report_lines;
  bool prompt = false;  // and its pause: kPauseTickReads reads of the timer
  int exit_code = 0;
  sim::Date date_after;
  sim::Time time_after;
  std::vector<sim::ChipWrite> chip_writes;
};

// The argument that the program builds from the 127 bytes of the tail area.
std::string argument_of_tail(const std::vector<std::uint8_t>& area);

// `console_in_and_out`: standard input and output are both the console, so a
// run-time error report ends with the closing prompt.
ExpectedRun expected_run(const std::string& argument, const Clocks& start, bool console_in_and_out);

// The screen's rows from a start at the top left, as the console and DOS's
// teletype leave them.
std::vector<std::string> rows_from_top(const ExpectedRun& run);

}  // namespace model
