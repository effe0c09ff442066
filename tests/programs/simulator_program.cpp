#include "simulator_program.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "program_entry.h"
#include "route_programs_config.h"
#include "tool_run.h"

namespace programs {

namespace {

// The word at kTrap is 0, which the simulator takes for no instruction;
// start returns there, through the return address at kStackPointer.
constexpr std::uint16_t kTrap = 0xFFFE;
constexpr std::uint16_t kStackPointer = 0xFFFA;

std::string hex(std::uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// A word as mspdebug's "mw" takes it: its two bytes, the low one first.
std::string hex_bytes(std::uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x %02x", word & 0xFF, word >> 8);
  return text;
}

std::string failed(const char* step, const ToolRun& run) {
  return std::string(step) + " failed: " + run.messages;
}

// A register's value from mspdebug's block "( PC: 0fffe)  ( R4: 00000) ...".
std::uint16_t register_value(const std::string& output, const std::string& name) {
  const std::string field = name + ": ";
  const auto at = output.rfind(field);
  if (at == std::string::npos)
    throw std::runtime_error("mspdebug printed no " + name + ":\n" + output);
  return static_cast<std::uint16_t>(std::stoul(output.substr(at + field.size(), 5), nullptr, 16));
}

}  // namespace

SimulatorImage link_for_simulator(const std::filesystem::path& module,
                                  const std::filesystem::path& directory) {
  const auto file = [&](const char* name) { return (directory / name).string(); };
  SimulatorImage image;
  ToolRun run = run_tool({config::kLlvmMc, "-triple=msp430", "-filetype=obj", "-o",
                          file("module.o"), module.string()});
  if (!run.exited_cleanly) {
    image.failure = failed("llvm-mc", run);
    return image;
  }
  // internalize leaves the entry local; only the symbol's binding changes.
  run = run_tool({config::kObjcopy, std::string("--globalize-symbol=") + kProgramEntry,
                  file("module.o"), file("module.global.o")});
  if (!run.exited_cleanly) {
    image.failure = failed("llvm-objcopy", run);
    return image;
  }
  run = run_tool({config::kLld, "-T", config::kSimulatorLinkerScript, "-o", file("program.elf"),
                  config::kSimulatorStartObject, config::kSimulatorHelpersObject,
                  file("module.global.o")});
  if (!run.exited_cleanly) {
    image.failure = failed("ld.lld", run);
    // program.ld's assertion, or a section pushed past the 64 KiB.
    image.too_large = run.messages.find("leaves the stack") != std::string::npos ||
                      run.messages.find("out of range") != std::string::npos;
    return image;
  }
  run = run_tool({config::kObjcopy, "-O", "binary", file("program.elf"), file("program.img")});
  if (!run.exited_cleanly) {
    image.failure = failed("llvm-objcopy", run);
    return image;
  }
  image.linked = true;
  image.image = file("program.img");
  return image;
}

SimulatorRun run_on_simulator(const SimulatorImage& image, std::uint32_t step_limit,
                              const std::filesystem::path& directory) {
  const std::string step = "step " + std::to_string(step_limit);
  const std::vector<std::string> commands = {
      "load_raw " + image.image.string() + " " + hex(kSimulatorLoadAddress),
      "mw " + hex(kTrap) + " 00 00",
      "mw " + hex(kStackPointer) + " " + hex_bytes(kTrap),
      "set sr 0",
      "set sp " + hex(kStackPointer),
      "set pc " + hex(kSimulatorLoadAddress),
      step,
  };
  std::string script;
  for (const std::string& command : commands) script += command + "\n";
  write_file(directory / "run.cmd", script);
  // "read" runs a file's commands until one fails, as the step does at
  // the trap; "regs" then shows where it ended.
  write_file(directory / "input", "read " + (directory / "run.cmd").string() + "\nregs\n");
  const std::filesystem::path output = directory / "simulator.out";
  const ToolRun run = run_tool({config::kMspdebug, "-n", "-q", "sim"}, output, directory / "input");
  const std::string text = read_file(output);
  if (!run.exited_cleanly) throw std::runtime_error("mspdebug failed:\n" + run.messages + text);

  // "read" gives up at its first failing command: only one at the step is
  // the program's.
  if (text.find("=> " + step) == std::string::npos)
    throw std::runtime_error("mspdebug did not come to the step:\n" + run.messages + text);
  const auto regs = text.rfind("(mspdebug) regs");
  if (regs == std::string::npos)
    throw std::runtime_error("mspdebug did not show its registers:\n" + text);
  const std::string registers = text.substr(regs);
  const std::uint16_t pc = register_value(registers, "PC");
  SimulatorRun outcome;
  // The simulator's faults come on standard error, the rest on output.
  const auto fault = run.messages.find("sim: ");
  if (fault == std::string::npos) {
    outcome.end = SimulatorRun::End::kOutOfSteps;
    outcome.failure = "still running after " + std::to_string(step_limit) + " steps, at " + hex(pc);
  } else if (pc != kTrap) {
    outcome.end = SimulatorRun::End::kFaulted;
    outcome.failure = run.messages.substr(fault, run.messages.find('\n', fault) - fault);
  } else {
    outcome.end = SimulatorRun::End::kReturned;
    outcome.result =
        std::uint32_t{register_value(registers, "R13")} << 16 | register_value(registers, "R12");
  }
  return outcome;
}

}  // namespace programs
