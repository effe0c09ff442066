/*
 * Turns one source file into an MSP430 assembly module by running external tools in a fixed chain,
 * each step reading what an earlier one wrote into the same directory. Both public builds go
 * through build_with and differ only in clang's level, opt's pass list and llc's options. A failed
 * tool is reported in the returned RouteBuild, while an unknown level throws.
 */
#include "route_build.h"

#include <algorithm>
#include <stdexcept>

#include "route_programs_config.h"
#include "tool_run.h"

namespace programs {

const std::vector<std::string>& route_levels() {
  static const std::vector<std::string> levels = {"Oz", "Os", "O1", "O2"};
  return levels;
}

namespace {

std::vector<std::string> clang_command(const RouteSource& source, const std::string& level,
                                       const std::filesystem::path& output) {
  std::vector<std::string> command = {config::kClang};
  if (source.language == SourceLanguage::kC) {
    // -x applies only to inputs named after it, so it must precede the source file.
    command.insert(command.end(), {"-x", "c"});
    command.insert(command.end(), config::kCFlags.begin(), config::kCFlags.end());
  } else {
    command.insert(command.end(), config::kCxxFlags.begin(), config::kCxxFlags.end());
  }
  command.insert(command.end(), source.flags.begin(), source.flags.end());
  // The level follows the other flags because clang obeys the last -O it is given; "Oz" becomes
  // "-Oz".
  command.insert(command.end(),
                 {"-" + level, "-emit-llvm", "-S", "-o", output.string(), source.file.string()});
  return command;
}

// The route's steps with clang at level, opt's passes and llc's options.
RouteBuild build_with(const RouteSource& source, const std::string& level,
                      const std::string& opt_passes, const std::vector<std::string>& llc_options,
                      const std::filesystem::path& directory) {
  const auto file = [&](const char* name) { return (directory / name).string(); };
  std::vector<std::string> llc = {config::kLlc};
  llc.insert(llc.end(), llc_options.begin(), llc_options.end());
  llc.insert(llc.end(), {"-o", file("module.s"), file("module.llc.ll")});

  // Order matters: program.raw.ll, program.ll, module.ll, module.opt.ll, module.llc.ll, module.s.
  // The names are fixed, so two builds sharing a directory overwrite each other's files.
  const std::vector<std::pair<const char*, std::vector<std::string>>> steps = {
      {"clang", clang_command(source, level, file("program.raw.ll"))},
      {"the IR repair",
       {config::kCmake, "-DINPUT=" + file("program.raw.ll"), "-DOUTPUT=" + file("program.ll"), "-P",
        config::kIrRepair}},
      {"llvm-link", {config::kLlvmLink, "-S", "-o", file("module.ll"), file("program.ll")}},
      {"opt",
       {config::kOpt, "-passes=" + opt_passes, "-S", "-o", file("module.opt.ll"),
        file("module.ll")}},
      {"the llc repair",
       {config::kPython, config::kLlcRepair, file("module.opt.ll"), file("module.llc.ll")}},
      {"llc", llc},
  };
  RouteBuild build;
  for (const auto& [name, command] : steps) {
    const ToolRun run = run_tool(command);
    if (!run.exited_cleanly) {
      // Later steps would lack their input, so the chain ends here with built false and module
      // empty.
      build.failure = std::string(name) + " failed: " + run.messages;
      return build;
    }
  }
  build.built = true;
  build.module = directory / "module.s";
  return build;
}

}  // namespace

RouteBuild build_along_route(const RouteSource& source, const std::string& level,
                             const std::filesystem::path& directory) {
  const auto& levels = route_levels();
  if (std::find(levels.begin(), levels.end(), level) == levels.end())
    throw std::invalid_argument("no route level " + level);
  // For Oz, default<Oz> runs between the passes of kOptPasses and kOptLastPasses.
  return build_with(
      source, level,
      std::string(config::kOptPasses) + ",default<" + level + ">," + config::kOptLastPasses,
      config::kLlcFlags, directory);
}

RouteBuild build_unoptimised(const RouteSource& source, const std::filesystem::path& directory) {
  // A copy, so that adding -O0 leaves the flags of the optimised builds alone.
  std::vector<std::string> llc_options = config::kLlcFlags;
  llc_options.push_back("-O0");
  // O0 is not among route_levels, so build_along_route would reject it.
  return build_with(source, "O0", std::string(config::kOptPasses) + "," + config::kOptLastPasses,
                    llc_options, directory);
}

}  // namespace programs
