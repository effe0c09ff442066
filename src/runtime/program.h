// Start-up and the orderly end of the program.
#pragma once

#include <cstdint>

namespace runtime {

// What the exit code tells a batch file.
enum ExitCode : std::uint8_t {
  kExitDone = 0,            // did what it was asked
  kExitCheckFailed = 1,     // the utility's own checks ended it
  kExitRuntimeError = 2,    // a run-time error report ended it
  kExitStartupFailure = 3,  // the layer could not start
  kExitOutputCut = 4,       // redirected output lost bytes (a full disk); the run went on
  kExitLowestLayerFault = 255,
};

// Runs start-up, then `driver`; never returns. The driver ends the program
// through end_program. Every end, whatever its cause, runs `reset` (which
// empties the program's own state) before the runtime resets its own and DOS
// ends the program, so that each run starts from the same state. On DOS,
// which loads each run with its data zeroed, `reset` is nullptr and neither
// state is reset.
[[noreturn]] void start_program(void (*driver)(), void (*reset)());

// The closing sequence with no error pending.
[[noreturn]] void end_program(ExitCode code = kExitDone);

// Something to undo on every end, such as a stopped clock chip; one at a time,
// nullptr to clear. It runs first in the closing sequence.
void set_end_action(void (*action)());

}  // namespace runtime
