// Runs the real 16-bit program on the simulated PC: the CPU emulator executes
// it in real mode over the machine's own memory, so the vector table, the
// BIOS data, the display memory and the PSP are the machine's bytes.
#include "pcsim/emulated_engine.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace pcsim {

namespace {

using emulated::check;
using emulated::FarPointer;

constexpr std::uint16_t kComStart = 0x0100;
constexpr std::uint32_t kSegmentSize = 0x10000;
// With address line 20 off, addresses past 1 MiB wrap to its first 64 KiB.
constexpr std::uint32_t kWrapAround = 0x10000;
// An end address that no instruction has: the run ends through DOS.
constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();
// DOS sets only the segment registers and SP; the upper halves of the 32-bit
// registers hold whatever ran before, here a pattern that shows code relying
// on them.
constexpr std::uint32_t kUndefinedHigh = 0x5A5A0000;
constexpr std::uint32_t kStartFlags = 0x0202;  // interrupts on

struct CloseCpu {
  void operator()(uc_engine* cpu) const { uc_close(cpu); }
};
using OpenCpu = std::unique_ptr<uc_engine, CloseCpu>;

OpenCpu open_cpu(sim::Machine& machine) {
  uc_engine* cpu = nullptr;
  check(uc_open(UC_ARCH_X86, UC_MODE_16, &cpu), "opening the CPU emulator");
  OpenCpu owned(cpu);
  check(uc_mem_map_ptr(cpu, 0, sim::kMemorySize, UC_PROT_ALL, machine.memory.data()),
        "mapping the machine's memory");
  check(uc_mem_map_ptr(cpu, sim::kMemorySize, kWrapAround, UC_PROT_ALL, machine.memory.data()),
        "mapping the memory past 1 MiB onto its start");
  return owned;
}

std::uint32_t memory_given(const sim::Machine& machine) {
  if (machine.dos.top_of_memory <= sim::kProgramSegment) return 0;
  return (std::uint32_t{machine.dos.top_of_memory} - sim::kProgramSegment) * 16;
}

// SP as DOS sets it for a .COM program: the top of the segment, or of the
// memory DOS gave when that ends below it. A zero word stands there, so that
// a plain RET reaches the INT 20h at PSP offset 0.
std::uint16_t stack_top(const sim::Machine& machine) {
  return static_cast<std::uint16_t>(std::min(kSegmentSize, memory_given(machine)) - 2);
}

void load_program(sim::Machine& machine, const std::vector<std::uint8_t>& image) {
  const std::uint32_t room = std::min(kSegmentSize, memory_given(machine));
  if (kComStart + image.size() + 2 > room)
    throw sim::Failure("the .COM image of " + std::to_string(image.size()) +
                       " bytes does not fit the memory DOS gives");
  std::copy(image.begin(), image.end(),
            machine.memory.begin() + FarPointer{sim::kProgramSegment, kComStart}.linear());
  sim::set_word_at(machine, FarPointer{sim::kProgramSegment, stack_top(machine)}.linear(), 0);
}

void write_wide_register(uc_engine* cpu, uc_x86_reg reg, std::uint32_t value) {
  check(uc_reg_write(cpu, reg, &value), "writing a register of the emulated CPU");
}

void set_start_registers(uc_engine* cpu, std::uint16_t stack_pointer) {
  for (uc_x86_reg reg : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                         UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP})
    write_wide_register(cpu, reg, kUndefinedHigh);
  write_wide_register(cpu, UC_X86_REG_ESP, kUndefinedHigh | stack_pointer);
  for (uc_x86_reg reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
    emulated::write_register(cpu, reg, sim::kProgramSegment);
  emulated::write_flags(cpu, kStartFlags);
}

// DOS's calls of the critical-error and Ctrl-Break handlers go to the
// emulated program for the length of the run.
class HandlerBinding {
 public:
  explicit HandlerBinding(emulated::Run& run)
      : machine_(run.machine),
        previous_critical_error_(std::move(run.machine.call_critical_error)),
        previous_ctrl_break_(std::move(run.machine.call_ctrl_break)) {
    machine_.call_critical_error = [&run](sim::Machine&, std::uint8_t ah, std::uint16_t di) {
      return emulated::call_critical_error_handler(run, ah, di);
    };
    machine_.call_ctrl_break = [&run](sim::Machine&) { emulated::call_ctrl_break_handler(run); };
  }
  ~HandlerBinding() {
    machine_.call_critical_error = std::move(previous_critical_error_);
    machine_.call_ctrl_break = std::move(previous_ctrl_break_);
  }
  HandlerBinding(const HandlerBinding&) = delete;
  HandlerBinding& operator=(const HandlerBinding&) = delete;

 private:
  sim::Machine& machine_;
  decltype(sim::Machine::call_critical_error) previous_critical_error_;
  decltype(sim::Machine::call_ctrl_break) previous_ctrl_break_;
};

}  // namespace

void run_emulated(sim::Machine& machine, const std::vector<std::uint8_t>& com_image,
                  const EmulationSettings& settings, EmulationStats* stats) {
  EmulationStats own_stats;
  EmulationStats& counted = stats ? *stats : own_stats;
  counted = EmulationStats{};
  if (settings.profile) {
    counted.by_offset.assign(kSegmentSize, 0);
    counted.cycles_by_offset.assign(kSegmentSize, 0);
  }

  load_program(machine, com_image);
  OpenCpu cpu = open_cpu(machine);
  emulated::Run run{cpu.get(), machine, settings, counted};
  set_start_registers(cpu.get(), stack_top(machine));
  emulated::hook_instructions(run);
  emulated::hook_interrupts(run);
  emulated::hook_ports(run);
  const HandlerBinding binding(run);

  const uc_err result =
      uc_emu_start(cpu.get(), FarPointer{sim::kProgramSegment, kComStart}.linear(), kNoEnd, 0, 0);
  emulated::settle_timing(run);
  emulated::rethrow_hook_failure(run);
  check(result, "the emulated CPU stopped at " + emulated::code_address(cpu.get()));
  if (!machine.dos.ended)
    throw sim::Failure("the program stopped at " + emulated::code_address(cpu.get()) +
                       " without ending through DOS");
}

}  // namespace pcsim
