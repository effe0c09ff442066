// One run of the program: the machine the options describe, the engine they
// chose, and what the run leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "pcsim/options.h"
#include "sim/machine.h"

namespace pcsim {

// The key that arrives when the program waits for one after emptying the
// type-ahead and --keys-later gave none: Enter.
constexpr std::uint8_t kKeyOnWait = 0x0D;

// A Trigem PC just switched on (the chip at the local month, day and time,
// year register 90h; DOS at 01-01-1980 00:00:00), then as the options say,
// with the command tail in its PSP.
void set_up_machine(sim::Machine& machine, const Options& options);

struct RunOutcome {
  std::optional<EmulationStats> stats;  // the emulated engine's counts, also of a failed run
  std::string failure;                  // why the machine could not go on; empty: it ended
};

// Runs the program on the engine the options chose; the emulated engine
// runs `com_image`.
RunOutcome run_program(sim::Machine& machine, const Options& options,
                       const std::vector<std::uint8_t>& com_image);

// Whether the program waited for a key after emptying the type-ahead.
bool waited_for_key(const sim::Machine& machine);

// The emulated run's counts by offset in hex, as the linker's symbol table
// gives offsets: one "offset count cycles" a line, the cycles an 8088's
// (estimate). Throws std::runtime_error when the file cannot be written.
void write_profile(const std::string& path, const EmulationStats& stats);

}  // namespace pcsim
