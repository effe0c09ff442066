// What pcsim prints after a run: the screen's rows in use (or the redirected
// stream), then the end state.
#pragma once

#include <ostream>

#include "pcsim/options.h"
#include "pcsim/run.h"
#include "sim/machine.h"

namespace pcsim {

// The rows the run used (down to the last that holds text or the cursor),
// or the bytes that reached redirected standard output, each CR LF as a
// line end and any other control byte as <XX>, then, after a line
// "---- the screen ----", the rows of a screen that got text all the same
// (a report that went to the console as well).
void print_screen(std::ostream& out, const sim::Machine& machine);

// A first line that names the engine (and the emulated CPU), then the exit
// code, the DOS clock, the chip's registers and writes, the break
// check, the DOS write requests (40h), the key wait, the instructions; for a
// failed run, as far as it got.
void print_end_state(std::ostream& out, const sim::Machine& machine, const Options& options,
                     const RunOutcome& outcome);

}  // namespace pcsim
