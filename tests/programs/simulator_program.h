// The MSP430 side of a whole-program test: the module linked by ld.lld with
// the start-up and helpers in plain C of tests/programs/msp430, and run on
// mspdebug's simulator from the start-up until it returns. Its return
// address holds a word the simulator cannot run, which ends the step there
// and then, so a program costs only the instructions it runs, bounded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace programs {

struct SimulatorImage {
  bool linked = false;
  bool too_large = false;  // where it did not link for leaving the stack too little room
  std::string failure;     // llvm-mc's or the linker's messages
  std::filesystem::path image;
};

// Links directory/module.s (llc's output, the program's entry made global
// for the start-up) into directory/program.img, loaded at
// kSimulatorLoadAddress. The linker refuses a program whose data leaves the
// stack less than program.ld's room.
SimulatorImage link_for_simulator(const std::filesystem::path& module,
                                  const std::filesystem::path& directory);

inline constexpr std::uint16_t kSimulatorLoadAddress = 0x0200;

struct SimulatorRun {
  enum class End { kReturned, kOutOfSteps, kFaulted };
  End end = End::kFaulted;
  std::uint32_t result = 0;  // r12:r13 where it returned
  std::string failure;       // where it did not: the simulator's words, or where it stood
};

// Runs the image for at most step_limit instructions.
SimulatorRun run_on_simulator(const SimulatorImage& image, std::uint32_t step_limit,
                              const std::filesystem::path& directory);

}  // namespace programs
