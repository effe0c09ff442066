// The parts of the emulated engine: the state of one run, shared by the CPU
// emulator's hooks, and the register and memory access they use.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "pcsim/engine.h"

namespace pcsim::emulated {

struct FarPointer {
  std::uint16_t segment;
  std::uint16_t offset;
  std::uint32_t linear() const { return (std::uint32_t{segment} << 4) + offset; }
};

// An instruction that has begun: the next one's address tells whether its
// jump was taken, and CX then the rounds of a repeated string instruction.
constexpr std::size_t kLongestInstruction = 15;

struct PendingTiming {
  bool waiting = false;
  std::uint64_t address = 0;
  std::array<std::uint8_t, kLongestInstruction> bytes{};
  std::size_t size = 0;
  std::uint16_t cx = 0;  // as it began
};

struct Run {
  uc_engine* cpu;
  sim::Machine& machine;
  const EmulationSettings& settings;
  EmulationStats& stats;
  // An exception raised inside a hook: it must not unwind through the
  // emulator's C frames, so it waits here until the emulator has returned.
  std::exception_ptr failure = nullptr;
  // The previous instruction's address: the emulator reports every round of
  // a repeated string instruction, and the count takes only the first.
  std::uint64_t previous_address = ~std::uint64_t{0};
  // Its size in bytes, and whether it is a DIV or IDIV: an 8086 returns from
  // a divide fault past the instruction.
  std::uint16_t previous_size = 0;
  bool previous_divides = false;
  // The instruction count at the program's first read of the timer's count.
  std::uint64_t instructions_at_first_tick_read = 0;
  std::uint64_t cycles_at_first_tick_read = 0;
  // The instruction whose cycles wait for what it did (emulated_cycles.cpp).
  PendingTiming pending_timing = {};
};

// Throws sim::Failure naming `what` when the emulator refused a call.
void check(uc_err result, const std::string& what);

// Runs a hook's work; an exception stops the emulator and is kept in
// `run.failure`.
template <typename Work>
void guarded(Run& run, Work&& work) {
  try {
    work();
  } catch (...) {
    if (!run.failure) run.failure = std::current_exception();
    uc_emu_stop(run.cpu);
  }
}

// After the emulator has returned: throws what a hook kept.
void rethrow_hook_failure(Run& run);

std::uint16_t read_register(uc_engine* cpu, uc_x86_reg reg);
void write_register(uc_engine* cpu, uc_x86_reg reg, std::uint16_t value);
std::uint32_t read_flags(uc_engine* cpu);
void write_flags(uc_engine* cpu, std::uint32_t flags);
// CS:IP of the instruction the emulator stands at, as "1000:0123".
std::string code_address(uc_engine* cpu);
void push_word(Run& run, std::uint16_t value);
FarPointer interrupt_vector(const sim::Machine& machine, std::uint8_t number);

// The offset of a linear address in the program's segment.
inline std::uint64_t program_offset(std::uint64_t address) {
  return address - FarPointer{sim::kProgramSegment, 0}.linear();
}

// Takes the instruction at `address`, counted already, as the one whose
// cycles wait for the next.
void begin_timing(Run& run, std::uint64_t address, const std::uint8_t* bytes, std::size_t size);
// Adds the cycles of the instruction that waits, now that the CPU goes on at
// `next_address`; an untimed one is counted apart.
void settle_timing(Run& run, std::uint64_t next_address);
// The same where the CPU stands.
void settle_timing(Run& run);

// The hooks, each added for the whole address space.
void hook_instructions(Run& run);
void hook_interrupts(Run& run);
void hook_ports(Run& run);

// DOS's call of the critical-error handler that the program installed: runs
// it on the emulated CPU and gives its answer (AL).
std::uint8_t call_critical_error_handler(Run& run, std::uint8_t ah, std::uint16_t di);
// DOS's call of the program's Ctrl-Break handler (INT 23h) for a Ctrl-C it
// found: runs it on the emulated CPU, which must return with IRET.
void call_ctrl_break_handler(Run& run);

}  // namespace pcsim::emulated
