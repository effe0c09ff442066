/*
 * Sets up an emulated 16-bit x86 CPU once, then runs routines on it one call at a time. The
 * emulator works directly on the bytes of memory_, so a write from either side is seen by the
 * other without copying. Each call restores the saved CPU state, loads the registers, clears the
 * per-call fields and starts the emulator. The two static hooks note in those fields why a run was
 * stopped, and call() turns them into a result or an exception once the emulator has come back.
 */
#include "flat_runner.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace route {

namespace {

constexpr std::uint32_t kSegmentSize = 0x10000;
constexpr std::uint32_t kPageSize = 0x1000;

void check(uc_err result, const std::string& what) {
  if (result != UC_ERR_OK) throw std::runtime_error(what + ": " + uc_strerror(result));
}

// The emulator may fill only the low two bytes for a 16-bit register such as IP, so the variable
// starts at 0.
std::uint16_t read16(uc_engine* cpu, uc_x86_reg reg) {
  std::uint32_t value = 0;
  check(uc_reg_read(cpu, reg, &value), "reading a register");
  return static_cast<std::uint16_t>(value);
}

// The 32-bit register is written whole, so its upper half is 0 on every call.
void write32(uc_engine* cpu, uc_x86_reg reg, std::uint16_t value) {
  std::uint32_t wide = value;
  check(uc_reg_write(cpu, reg, &wide), "writing a register");
}

struct RegisterField {
  uc_x86_reg reg;
  std::uint16_t Registers::*field;
};

// One table drives both the loading before a run and the reading after it, so the two cannot drift
// apart.
constexpr RegisterField kRegisterFields[] = {
    {UC_X86_REG_EAX, &Registers::ax},       {UC_X86_REG_EBX, &Registers::bx},
    {UC_X86_REG_ECX, &Registers::cx},       {UC_X86_REG_EDX, &Registers::dx},
    {UC_X86_REG_ESI, &Registers::si},       {UC_X86_REG_EDI, &Registers::di},
    {UC_X86_REG_EBP, &Registers::bp},       {UC_X86_REG_ESP, &Registers::sp},
    {UC_X86_REG_EFLAGS, &Registers::flags},
};

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

FlatRunner::FlatRunner(const std::vector<std::uint8_t>& image, std::uint16_t segment)
    : segment_(segment), memory_(kSegmentSize, 0) {
  // Segment 1000h gives 10000h, which passes; 1001h gives 10010h, which leaves 10h over and is
  // refused.
  if (linear(0) % kPageSize != 0)
    throw std::invalid_argument("segment " + hex(segment) + " does not start a 4 KiB page");
  // The largest image that fits is FF00h bytes, as the first 100h lie below it.
  if (kLoadOffset + image.size() > kSegmentSize)
    throw std::invalid_argument("an image of " + std::to_string(image.size()) +
                                " bytes does not fit the segment");
  std::copy(image.begin(), image.end(), memory_.begin() + kLoadOffset);
  check(uc_open(UC_ARCH_X86, UC_MODE_16, &cpu_), "opening the CPU emulator");
  try {
    // The emulator keeps this pointer, so memory_ must not be resized or reallocated while the CPU
    // is open.
    check(uc_mem_map_ptr(cpu_, linear(0), kSegmentSize, UC_PROT_ALL, memory_.data()),
          "mapping the segment");
    uc_hook hook;
    // A range that begins at 1 and ends at 0 makes the hook apply at every address.
    check(uc_hook_add(cpu_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&on_instruction), this, 1,
                      0),
          "adding the instruction hook");
    check(
        uc_hook_add(cpu_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&on_interrupt), this, 1, 0),
        "adding the interrupt hook");
    check(uc_context_alloc(cpu_, &fresh_), "making room for the CPU's state");
    check(uc_context_save(cpu_, fresh_), "saving the CPU's state");
  } catch (...) {
    // The destructor does not run when a constructor throws, so what was opened is released here.
    if (fresh_) uc_context_free(fresh_);
    uc_close(cpu_);
    throw;
  }
}

FlatRunner::~FlatRunner() {
  uc_context_free(fresh_);
  uc_close(cpu_);
}

std::uint16_t FlatRunner::word(std::uint16_t offset) const {
  // The cast wraps the offset: the word at FFFFh takes its high byte from offset 0, and no index
  // leaves memory_.
  const auto high = static_cast<std::uint16_t>(offset + 1);
  return static_cast<std::uint16_t>(memory_[offset] | memory_[high] << 8);
}

void FlatRunner::set_word(std::uint16_t offset, std::uint16_t value) {
  memory_[offset] = static_cast<std::uint8_t>(value);
  memory_[static_cast<std::uint16_t>(offset + 1)] = static_cast<std::uint8_t>(value >> 8);
}

void FlatRunner::set_instruction_observer(std::function<void(std::uint16_t)> observer) {
  observer_ = std::move(observer);
}

std::uint32_t FlatRunner::linear(std::uint16_t offset) const {
  return std::uint32_t{segment_} * 16 + offset;
}

std::string FlatRunner::where() const {
  return hex(segment_) + ":" + hex(read16(cpu_, UC_X86_REG_IP));
}

void FlatRunner::on_instruction(uc_engine* cpu, std::uint64_t address, std::uint32_t, void* data) {
  auto& runner = *static_cast<FlatRunner*>(data);
  // With a limit of 1000, the 1001st instruction trips this before it runs.
  if (++runner.executed_ > runner.limit_) {
    runner.over_limit_ = true;
    uc_emu_stop(cpu);
    return;
  }
  if (!runner.observer_) return;
  try {
    runner.observer_(static_cast<std::uint16_t>(address - runner.linear(0)));
  } catch (...) {
    // An exception must not unwind through the emulator's C frames, so it is kept for call() to
    // rethrow.
    runner.observer_failure_ = std::current_exception();
    uc_emu_stop(cpu);
  }
}

void FlatRunner::on_interrupt(uc_engine* cpu, std::uint32_t number, void* data) {
  auto& runner = *static_cast<FlatRunner*>(data);
  runner.interrupt_ = Interrupt{static_cast<std::uint8_t>(number), read16(cpu, UC_X86_REG_IP)};
  uc_emu_stop(cpu);
}

CallResult FlatRunner::call(std::uint16_t address, const Registers& registers,
                            std::uint64_t instruction_limit) {
  // An interrupt that stopped the last call was never delivered, and the
  // emulator would take the next fault as one raised while delivering it
  // (a double fault) unless its state starts afresh.
  check(uc_context_restore(cpu_, fresh_), "restoring the CPU's state");
  Registers start = registers;
  // SP FFFEh becomes FFFCh, where the return address goes; a plain near return brings it back to
  // FFFEh.
  start.sp = static_cast<std::uint16_t>(start.sp - 2);
  set_word(start.sp, kReturnAddress);
  for (const RegisterField& field : kRegisterFields) write32(cpu_, field.reg, start.*field.field);
  for (uc_x86_reg reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
    write32(cpu_, reg, segment_);

  executed_ = 0;
  limit_ = instruction_limit;
  over_limit_ = false;
  interrupt_.reset();
  observer_failure_ = nullptr;
  // In 16-bit mode the emulator takes the start as a linear address and
  // sets IP from it and CS.
  const uc_err result = uc_emu_start(cpu_, linear(address), linear(kReturnAddress), 0, 0);
  // A stop asked for by a hook can come back as UC_ERR_OK, so the hooks' own fields are looked at
  // before the result.
  if (observer_failure_) std::rethrow_exception(observer_failure_);
  if (over_limit_)
    throw std::runtime_error("the routine at " + hex(address) + " is still running after " +
                             std::to_string(instruction_limit) + " instructions, at " + where());
  check(result, "the routine at " + hex(address) + " stopped at " + where());

  CallResult outcome;
  for (const RegisterField& field : kRegisterFields)
    outcome.registers.*field.field = read16(cpu_, field.reg);
  outcome.segments = {read16(cpu_, UC_X86_REG_DS), read16(cpu_, UC_X86_REG_ES),
                      read16(cpu_, UC_X86_REG_SS)};
  outcome.instructions = executed_;
  outcome.interrupt = interrupt_;
  // UC_ERR_OK alone does not prove a return, so IP must stand at the return address unless an
  // interrupt ended the run.
  if (!interrupt_ && read16(cpu_, UC_X86_REG_IP) != kReturnAddress)
    throw std::runtime_error("the routine at " + hex(address) + " stopped at " + where() +
                             " without returning");
  return outcome;
}

std::vector<std::uint8_t> read_binary(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  // Stream buffer iterators skip no whitespace, so every byte is kept; an empty file gives an
  // empty vector.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace route
