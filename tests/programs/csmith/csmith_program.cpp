#include "csmith_program.h"

#include "tool_run.h"

namespace programs {

const std::vector<std::string>& csmith_options() {
  // No 64-bit integers and no bit-fields: the route has no helpers for the
  // one, and the other is a compiler's concern the translator never sees.
  // No packed structures: a pointer to a packed field may be odd, and the
  // MSP430 takes a word at an odd address from the even one below, which
  // the 8086 does not. No argc: main takes nothing. Arrays of at most two
  // dimensions of at most 8 elements, structures of at most 6 fields, 6
  // functions and blocks nested at most 4 deep keep the code, its data and
  // stack within a 64 KiB machine for most programs: at -O2, where loops
  // are unrolled, 9 in 10 make at most 17 KB of MSP430 code, which comes to
  // about twice that translated, and 22 of the first 500 seeds do not fit.
  // clang-format off
  static const std::vector<std::string> options = {
      "--no-longlong", "--no-math64", "--no-bitfields", "--no-packed-struct", "--no-argc",
      "--max-array-dim", "2",
      "--max-array-len-per-dim", "8",
      "--max-struct-fields", "6",
      "--max-funcs", "6",
      "--max-block-depth", "4"};
  // clang-format on
  return options;
}

bool generate_csmith_program(std::uint32_t seed, const std::filesystem::path& directory,
                             std::string& failure) {
  std::vector<std::string> command = {CSMITH_EXECUTABLE, "--seed", std::to_string(seed)};
  const std::vector<std::string>& options = csmith_options();
  command.insert(command.end(), options.begin(), options.end());
  command.insert(command.end(), {"-o", (directory / "program.c").string()});
  // csmith reads the machine it writes for from platform.info in its
  // working directory, and writes the host's there where there is none.
  write_file(directory / "platform.info", "integer size = 2\npointer size = 2\n");
  const ToolRun run = run_tool(command, {}, {}, directory);
  if (!run.exited_cleanly) failure = "csmith failed: " + run.messages;
  return run.exited_cleanly;
}

RouteSource csmith_route_source(const std::filesystem::path& directory) {
  RouteSource source;
  source.file = CSMITH_ENTRY_SOURCE;
  source.language = SourceLanguage::kC;
  // Warnings off: the generated code means what it says.
  source.flags = {"-w",
                  "-UMSP430",
                  "-DNOT_PRINT_CHECKSUM",
                  "-I" + directory.string(),
                  std::string("-I") + CSMITH_STUB_INCLUDE_DIR,
                  std::string("-I") + CSMITH_INCLUDE_DIR};
  return source;
}

}  // namespace programs
