// pcsim: runs the program on a simulated Trigem PC and shows what it left:
// the screen (or the redirected stream), the exit code, the DOS clock and the
// clock chip.
#include <iostream>

#include "pcsim/command.h"

int main(int argc, char** argv) {
  return pcsim::run_command(argc, argv, std::cout, std::cerr);
}
