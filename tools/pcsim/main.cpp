// pcsim: runs the program on a simulated Trigem PC and shows what it left:
// the screen (or the redirected stream), the exit code, the DOS clock and the
// clock chip.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "pcsim/command.h"

namespace {

// A standard output that is closed, or open for reading only, fails every
// write: the stream is marked failed from the start, so that the check
// before the run finds it as it finds the other outputs.
bool standard_output_takes_writes() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

int main(int argc, char** argv) {
  if (!standard_output_takes_writes()) std::cout.setstate(std::ios::badbit);
  return pcsim::run_command(argc, argv, std::cout, std::cerr);
}
