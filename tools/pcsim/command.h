// The pcsim command: reads the command line, runs the program on the machine
// it describes, prints the screen (or the redirected stream) and the end
// state, and gives the exit code.
#pragma once

#include <ostream>

namespace pcsim {

// pcsim's own failures, apart from the program's exit codes (QUORVANE's are
// 0 to 4 and 255); the values of BSD's sysexits.h.
enum ExitCode : int {
  kUsageError = 64,   // an unknown option, a value out of form or range
  kCannotRead = 66,   // the .COM file or the font
  kRunFailed = 70,    // the machine could not go on with the run
  kCannotWrite = 73,  // the picture, the profile or the report
};

// What main does: the report on `out`, pcsim's messages on `err`. Gives the
// program's exit code (0 when it gave none), or an ExitCode.
int run_command(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace pcsim
