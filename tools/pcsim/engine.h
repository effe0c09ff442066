// The engines that run the program on a simulated PC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/machine.h"

namespace pcsim {

// Runs the native build of the program on `machine`, whose PSP already holds
// the command tail (sim::build_psp). Returns once the program has ended (the
// machine's DOS says how); throws sim::Failure when the run cannot go on.
void run_native(sim::Machine& machine);

// The processor of the emulated PC. The CPU emulator is a 386 in real mode;
// with i8086 a run refuses the instructions that an 8086 or 8088 lacks and
// returns from a divide fault as they do (docs/unicorn-vs-8088.md).
enum class Cpu { i8086, i386 };

struct EmulationSettings {
  // The processor that QUORVANE.COM is built for.
  Cpu cpu = Cpu::i8086;
  // Instructions after which a run counts as runaway and fails.
  std::uint64_t step_limit = 10'000'000;
  // Also count the instructions and their cycles by their offset in the
  // program's segment.
  bool profile = false;
};

struct EmulationStats {
  // Instructions executed; a repeated string instruction counts once.
  std::uint64_t instructions = 0;
  // Of them, those of the closing prompt's pause: from the program's first
  // read of the timer's tick count (INT 1Ah) to its last.
  std::uint64_t pause_instructions = 0;
  // The clocks an 8088 would take for them (pcsim/cycles_8088.h), a repeated
  // string instruction with all its rounds, and those of the pause.
  std::uint64_t cycles = 0;
  std::uint64_t pause_cycles = 0;
  // Instructions of a form that the timing table has no timing for: counted
  // in `instructions`, not in `cycles`.
  std::uint64_t untimed_instructions = 0;
  // When profiled: instructions and cycles by offset in the program's
  // segment (64 Ki entries each).
  std::vector<std::uint64_t> by_offset;
  std::vector<std::uint64_t> cycles_by_offset;
};

// Runs the real program, the bytes of a .COM file, on `machine` with the CPU
// emulator in 16-bit real mode. The PSP must already stand at
// sim::kProgramSegment (sim::build_psp). The machine serves the program's
// INT 10h, 16h, 1Ah, 20h and 21h and its port accesses; interrupts whose vector
// the program pointed into its own segment reach its own handlers, and so
// does DOS's call of the critical-error handler. Returns once the program
// has ended through DOS; throws sim::Failure when the run cannot go on (an
// x87 instruction, the step limit, an unknown request, a key that never
// comes, a fault of the emulated CPU, and with Cpu::i8086 an instruction
// that needs a later processor).
void run_emulated(sim::Machine& machine, const std::vector<std::uint8_t>& com_image,
                  const EmulationSettings& settings = {}, EmulationStats* stats = nullptr);

// Where the build leaves QUORVANE.COM.
std::string built_com_path();
// The QUORVANE.COM that pcsim runs unless told otherwise: in the build tree
// the build's; installed, the one installed with it (<prefix>/bin/pcsim
// runs <prefix>/share/quorvane/QUORVANE.COM) only.
std::string default_com_path();
// The bytes of a .COM file; throws sim::Failure when it cannot be read.
std::vector<std::uint8_t> read_com_file(const std::string& path);

}  // namespace pcsim
