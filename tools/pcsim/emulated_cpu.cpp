// Checked access to the emulated CPU's registers, and the guest memory that
// the hooks reach through the machine's own bytes.
#include <cstdio>

#include "pcsim/emulated_engine.h"

namespace pcsim::emulated {

void check(uc_err result, const std::string& what) {
  if (result != UC_ERR_OK) throw sim::Failure(what + ": " + uc_strerror(result));
}

void rethrow_hook_failure(Run& run) {
  if (!run.failure) return;
  std::exception_ptr failure = run.failure;
  run.failure = nullptr;
  std::rethrow_exception(failure);
}

std::uint16_t read_register(uc_engine* cpu, uc_x86_reg reg) {
  std::uint16_t value = 0;
  check(uc_reg_read(cpu, reg, &value), "reading a register of the emulated CPU");
  return value;
}

void write_register(uc_engine* cpu, uc_x86_reg reg, std::uint16_t value) {
  check(uc_reg_write(cpu, reg, &value), "writing a register of the emulated CPU");
}

std::uint32_t read_flags(uc_engine* cpu) {
  std::uint32_t flags = 0;
  check(uc_reg_read(cpu, UC_X86_REG_EFLAGS, &flags), "reading the emulated CPU's flags");
  return flags;
}

void write_flags(uc_engine* cpu, std::uint32_t flags) {
  check(uc_reg_write(cpu, UC_X86_REG_EFLAGS, &flags), "writing the emulated CPU's flags");
}

std::string code_address(uc_engine* cpu) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", read_register(cpu, UC_X86_REG_CS),
                read_register(cpu, UC_X86_REG_IP));
  return text;
}

// As the CPU pushes: SP wraps within the stack segment.
void push_word(Run& run, std::uint16_t value) {
  const auto sp = static_cast<std::uint16_t>(read_register(run.cpu, UC_X86_REG_SP) - 2);
  write_register(run.cpu, UC_X86_REG_SP, sp);
  sim::set_word_at(run.machine, FarPointer{read_register(run.cpu, UC_X86_REG_SS), sp}.linear(),
                   value);
}

FarPointer interrupt_vector(const sim::Machine& machine, std::uint8_t number) {
  const std::uint32_t entry = std::uint32_t{number} * 4;
  return {sim::word_at(machine, entry + 2), sim::word_at(machine, entry)};
}

}  // namespace pcsim::emulated
