#include "support/pcsim_command.h"

#include <sstream>

#include "pcsim/command.h"

namespace testing_support {

PcsimRun run_pcsim(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"pcsim"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = pcsim::run_command(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

}  // namespace testing_support
