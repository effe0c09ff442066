// The state that start-up leaves for the closing sequence, shared by the
// files that start and end the program.
#pragma once

#include <cstdint>

#include "runtime/program.h"

namespace runtime {

// Runs the closing sequence; `error_pending` decides the closing prompt.
[[noreturn]] void close_program(bool error_pending, ExitCode code);

// Writes bytes through DOS direct console output, as the reports do, and to
// the console as well once redirected output has lost bytes.
void write_direct(const char* text);

// True once the closing sequence has begun: nothing may start it again.
bool closing();

}  // namespace runtime
