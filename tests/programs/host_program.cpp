/*
 * Builds the source with the host's compiler, runs the result with its output sent to a file in
 * the given directory, and reads the checksum back from there; a failure at either step returns
 * early with returned still false.
 */
#include "host_program.h"

#include <cctype>

#include "route_programs_config.h"
#include "tool_run.h"

namespace programs {

HostRun run_on_host(const std::filesystem::path& source, const std::filesystem::path& directory) {
  HostRun run;
  const std::string executable = (directory / "host-program").string();
  const ToolRun build = run_tool({config::kHostCxx, "-std=c++17", "-O1", "-w", "-o", executable,
                                  source.string(), config::kHostMain});
  if (!build.exited_cleanly) {
    run.failure = "the host's build failed: " + build.messages;
    return run;
  }
  const std::filesystem::path output = directory / "host-checksum.txt";
  const ToolRun program = run_tool({executable}, output);
  const std::string printed = read_file(output);
  // Only eight hex digits and a newline pass: in "0000002a\n" the first character outside the set
  // is at index 8. So stoul below cannot throw, and its value fits 32 bits.
  if (!program.exited_cleanly || printed.size() != 9 || printed[8] != '\n' ||
      printed.find_first_not_of("0123456789abcdefABCDEF") != 8) {
    run.failure = "the host's run ended with status " + std::to_string(program.status) +
                  ", printing '" + printed + "'";
    return run;
  }
  run.returned = true;
  run.checksum = static_cast<std::uint32_t>(std::stoul(printed, nullptr, 16));
  return run;
}

}  // namespace programs
