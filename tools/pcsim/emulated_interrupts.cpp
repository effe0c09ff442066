// Interrupts on the emulated CPU: the ones whose vector the program pointed
// into its own segment go to its handler, as the CPU delivers them; the BIOS
// and DOS requests go to the simulated machine.
#include <cstdio>

#include "pcsim/emulated_engine.h"

namespace pcsim::emulated {

namespace {

constexpr std::uint32_t kCarryFlag = 0x0001;
constexpr std::uint32_t kZeroFlag = 0x0040;
constexpr std::uint32_t kTrapFlag = 0x0100;
constexpr std::uint32_t kInterruptFlag = 0x0200;

constexpr std::uint8_t kDivideFault = 0x00;
constexpr std::uint8_t kTimer = 0x1A;

std::string far_pointer_text(const FarPointer& pointer) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", pointer.segment, pointer.offset);
  return text;
}

bool is_own_handler(const FarPointer& vector) {
  return vector.segment == sim::kProgramSegment;
}

// As the CPU enters a handler: FLAGS, CS and `return_offset` pushed,
// interrupts and single-stepping off.
void enter_handler(Run& run, const FarPointer& vector, std::uint16_t return_offset) {
  const std::uint32_t flags = read_flags(run.cpu);
  push_word(run, static_cast<std::uint16_t>(flags));
  push_word(run, read_register(run.cpu, UC_X86_REG_CS));
  push_word(run, return_offset);
  write_flags(run.cpu, flags & ~(kInterruptFlag | kTrapFlag));
  write_register(run.cpu, UC_X86_REG_CS, vector.segment);
  write_register(run.cpu, UC_X86_REG_IP, vector.offset);
}

struct RegisterSlot {
  uc_x86_reg reg;
  std::uint16_t sim::Registers::*field;
};

constexpr RegisterSlot kRegisterSlots[] = {
    {UC_X86_REG_AX, &sim::Registers::ax}, {UC_X86_REG_BX, &sim::Registers::bx},
    {UC_X86_REG_CX, &sim::Registers::cx}, {UC_X86_REG_DX, &sim::Registers::dx},
    {UC_X86_REG_SI, &sim::Registers::si}, {UC_X86_REG_DI, &sim::Registers::di},
    {UC_X86_REG_BP, &sim::Registers::bp}, {UC_X86_REG_DS, &sim::Registers::ds},
    {UC_X86_REG_ES, &sim::Registers::es},
};

sim::Registers read_registers(uc_engine* cpu) {
  sim::Registers registers;
  for (const RegisterSlot& slot : kRegisterSlots)
    registers.*slot.field = read_register(cpu, slot.reg);
  const std::uint32_t flags = read_flags(cpu);
  registers.carry = (flags & kCarryFlag) != 0;
  registers.zero = (flags & kZeroFlag) != 0;
  return registers;
}

void write_registers(uc_engine* cpu, const sim::Registers& registers) {
  for (const RegisterSlot& slot : kRegisterSlots)
    write_register(cpu, slot.reg, registers.*slot.field);
  std::uint32_t flags = read_flags(cpu) & ~(kCarryFlag | kZeroFlag);
  if (registers.carry) flags |= kCarryFlag;
  if (registers.zero) flags |= kZeroFlag;
  write_flags(cpu, flags);
}

// The closing prompt's pause is a wait on the timer's count: what runs from
// the program's first read of the count up to its latest is that wait.
void note_tick_read(Run& run) {
  settle_timing(run);
  if (run.machine.timer.reads == 0) {
    run.instructions_at_first_tick_read = run.stats.instructions;
    run.cycles_at_first_tick_read = run.stats.cycles;
  }
  run.stats.pause_instructions = run.stats.instructions - run.instructions_at_first_tick_read;
  run.stats.pause_cycles = run.stats.cycles - run.cycles_at_first_tick_read;
}

void serve(Run& run, std::uint8_t number) {
  sim::Registers registers = read_registers(run.cpu);
  if (number == kTimer) note_tick_read(run);
  sim::interrupt(run.machine, number, registers);
  write_registers(run.cpu, registers);
  if (run.machine.dos.ended) check(uc_emu_stop(run.cpu), "stopping the emulated CPU");
}

// CS:IP of the instruction that raised the interrupt (INT n, or the one
// that faulted): the last one the instruction hook saw.
std::string raising_instruction(Run& run) {
  const std::uint16_t segment = read_register(run.cpu, UC_X86_REG_CS);
  const auto offset =
      static_cast<std::uint16_t>(run.previous_address - FarPointer{segment, 0}.linear());
  return far_pointer_text({segment, offset});
}

// Where the handler returns: the emulator stands past INT n, and at the
// faulting instruction after a fault; an 8086 returns from a divide fault
// past the DIV or IDIV. INT 0 as an instruction is not one.
std::uint16_t return_offset(const Run& run, std::uint8_t number) {
  const std::uint16_t ip = read_register(run.cpu, UC_X86_REG_IP);
  if (run.settings.cpu == Cpu::i8086 && number == kDivideFault && run.previous_divides)
    return static_cast<std::uint16_t>(ip + run.previous_size);
  return ip;
}

void take_interrupt(Run& run, std::uint32_t number) {
  if (number > 0xFF)
    throw sim::Failure("the emulated CPU raised exception " + std::to_string(number));
  const auto vector_number = static_cast<std::uint8_t>(number);
  const FarPointer vector = interrupt_vector(run.machine, vector_number);
  if (is_own_handler(vector)) {
    enter_handler(run, vector, return_offset(run, vector_number));
  } else {
    serve(run, vector_number);
  }
}

void on_interrupt(uc_engine*, std::uint32_t number, void* data) {
  Run& run = *static_cast<Run*>(data);
  guarded(run, [&] {
    const std::string where = raising_instruction(run);
    try {
      take_interrupt(run, number);
    } catch (const sim::Failure& failure) {
      throw sim::Failure(std::string(failure.what()) + " (interrupt raised at " + where + ")");
    }
  });
}

// An address in the BIOS ROM that no vector names: the handler's IRET
// returns there, to DOS, and the emulator stops before running it.
constexpr FarPointer kDosReturnAddress{0xF000, 0xFF00};
constexpr std::uint8_t kCtrlBreakVector = 0x23;
constexpr std::uint8_t kCriticalErrorVector = 0x24;

}  // namespace

void hook_interrupts(Run& run) {
  uc_hook hook;
  check(
      uc_hook_add(run.cpu, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &run, 1, 0),
      "adding the interrupt hook");
}

namespace {

// What a handler that DOS called leaves: AL, and whether it returned with
// IRET (SP back where it stood before the call) rather than RETF.
struct HandlerReturn {
  std::uint8_t al;
  bool by_iret;
};

// Runs the program's handler at `vector` as DOS calls it from inside a
// request, with the registers `load` sets, up to its return to DOS; the
// CPU's state is given back after.
template <typename Load>
HandlerReturn run_for_dos(Run& run, const FarPointer& vector, const std::string& handler,
                          const Load& load) {
  uc_context* saved = nullptr;
  check(uc_context_alloc(run.cpu, &saved), "making room for the CPU's state");
  struct Release {
    uc_context* context;
    ~Release() { uc_context_free(context); }
  } release{saved};
  check(uc_context_save(run.cpu, saved), "saving the CPU's state");

  load();
  const std::uint16_t stack = read_register(run.cpu, UC_X86_REG_SP);
  write_register(run.cpu, UC_X86_REG_CS, kDosReturnAddress.segment);
  enter_handler(run, vector, kDosReturnAddress.offset);
  check(uc_emu_start(run.cpu, vector.linear(), kDosReturnAddress.linear(), 0, 0),
        "running the " + handler);
  rethrow_hook_failure(run);
  if (run.machine.dos.ended) throw sim::Failure("the program ended inside its " + handler);
  const FarPointer stop{read_register(run.cpu, UC_X86_REG_CS),
                        read_register(run.cpu, UC_X86_REG_IP)};
  if (stop.linear() != kDosReturnAddress.linear())
    throw sim::Failure("the " + handler + " stopped at " + code_address(run.cpu) +
                       " without returning to DOS");
  const HandlerReturn returned{sim::low(read_register(run.cpu, UC_X86_REG_AX)),
                               read_register(run.cpu, UC_X86_REG_SP) == stack};
  check(uc_context_restore(run.cpu, saved), "restoring the CPU's state");
  return returned;
}

FarPointer own_vector(const Run& run, std::uint8_t number) {
  const FarPointer vector = interrupt_vector(run.machine, number);
  if (!is_own_handler(vector)) {
    char name[4];
    std::snprintf(name, sizeof name, "%02X", number);
    throw sim::Failure("DOS needs the program's handler, and vector " + std::string(name) +
                       "h points to " + far_pointer_text(vector) + ", outside the program");
  }
  return vector;
}

}  // namespace

std::uint8_t call_critical_error_handler(Run& run, std::uint8_t ah, std::uint16_t di) {
  const FarPointer vector = own_vector(run, kCriticalErrorVector);
  // DOS passes the error in AH and DI, and a device header in BP:SI that
  // this machine does not keep.
  return run_for_dos(run, vector, "critical-error handler",
                     [&] {
                       std::uint16_t ax = read_register(run.cpu, UC_X86_REG_AX);
                       sim::set_high(ax, ah);
                       write_register(run.cpu, UC_X86_REG_AX, ax);
                       write_register(run.cpu, UC_X86_REG_DI, di);
                       write_register(run.cpu, UC_X86_REG_BP, 0);
                       write_register(run.cpu, UC_X86_REG_SI, 0);
                     })
      .al;
}

void call_ctrl_break_handler(Run& run) {
  const FarPointer vector = own_vector(run, kCtrlBreakVector);
  if (!run_for_dos(run, vector, "Ctrl-Break handler", [] {}).by_iret)
    throw sim::Failure(
        "the Ctrl-Break handler returned with RETF, whose carry flag this machine does not "
        "model");
}

}  // namespace pcsim::emulated
