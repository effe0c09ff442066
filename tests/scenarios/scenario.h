// Whole-program runs: a machine and a raw command tail, and what the run must
// leave behind. One table, run by every engine.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "support/pause.h"

namespace scenarios {

struct Scenario {
  std::string name;
  std::vector<std::uint8_t> tail;            // the PSP's bytes from 81h
  std::function<void(sim::Machine&)> setup;  // on top of the table's base machine
  // The screen's rows from the top, trailing blanks dropped; rows not listed
  // must be blank. With standard output redirected, what the run wrote to
  // the console all the same.
  std::vector<std::string> screen;
  std::string stream;  // the bytes of redirected standard output
  // The write requests (function 40h) that carry them, those on handle 2
  // not counted; -1: not checked.
  int stream_writes = -1;
  int exit_code = 0;  // -1: ended without a code
  // The shell's Ctrl-Break handler ended the program, for a Ctrl-C that DOS
  // found before the program's own handler was in place.
  bool ended_by_break = false;
  sim::Date date_after;
  sim::Time time_after;
  std::vector<sim::ChipWrite> chip_writes;
  bool prompt_paused = false;  // the closing prompt's pause waited on the timer
  // Where the display's cursor stands at the end, 0-based; -1: not checked.
  int cursor_row = -1;
  int cursor_column = 0;
};

using testing_support::kPauseTickReads;

// The base machine of the table: a Trigem PC with the chip at 14 April (year
// register 90h), 12:34:56, DOS at 01-01-1980 00:00:00, VGA 80x25, the cursor
// at the top left, standard input and output the console.
void base_machine(sim::Machine& machine);

const std::vector<Scenario>& scenario_table();

// Test names show the scenario's name rather than its bytes.
inline void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

}  // namespace scenarios
