// pcsim's whole command run in the test's own process: its exit code and
// what it wrote to standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct PcsimRun {
  int code;
  std::string out;
  std::string err;
};

// pcsim ARGUMENTS..., with "pcsim" as the command's name.
PcsimRun run_pcsim(const std::vector<std::string>& arguments);

}  // namespace testing_support
