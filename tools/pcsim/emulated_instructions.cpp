// Every instruction before it runs: counted, timed once the next one comes,
// checked against the step limit, and refused when it is an x87
// instruction, since the program must run on machines without a math
// coprocessor, and with Cpu::i8086 when it needs a later processor than the
// 8086.
#include <algorithm>
#include <array>
#include <cstdio>

#include "pcsim/emulated_engine.h"

namespace pcsim::emulated {

namespace {

constexpr std::uint8_t kRepeatWhileEqual = 0xF3;
constexpr std::uint8_t kRepeatWhileNotEqual = 0xF2;
constexpr std::uint8_t kWait = 0x9B;         // waits for the coprocessor
constexpr std::uint8_t kFirstEscape = 0xD8;  // D8h to DFh: coprocessor instructions
constexpr std::uint8_t kLastEscape = 0xDF;
constexpr std::uint8_t kDivideByte = 0xF6;  // F6h and F7h with reg 6 (DIV) or 7 (IDIV)
constexpr std::uint8_t kDivideWord = 0xF7;
constexpr std::uint8_t kFirstDivideReg = 6;

bool is_prefix(std::uint8_t byte) {
  switch (byte) {
    case 0x26:  // ES:
    case 0x2E:  // CS:
    case 0x36:  // SS:
    case 0x3E:  // DS:
    case 0x64:  // FS:
    case 0x65:  // GS:
    case 0x66:  // operand size
    case 0x67:  // address size
    case 0xF0:  // LOCK
    case kRepeatWhileNotEqual:
    case kRepeatWhileEqual:
      return true;
  }
  return false;
}

struct Instruction {
  std::array<std::uint8_t, kLongestInstruction> bytes{};
  std::size_t size = 0;
  std::size_t opcode = 0;  // index of the first byte after the prefixes
  bool repeated = false;
};

// The emulator gives no usable size for an instruction it cannot decode
// (one longer than any instruction); its known bytes are then the prefixes
// and the opcode.
Instruction fetch(const sim::Machine& machine, std::uint64_t address, std::uint32_t size) {
  Instruction instruction;
  for (std::size_t i = 0; i < kLongestInstruction; ++i)
    instruction.bytes[i] = machine.memory[(address + i) % sim::kMemorySize];
  while (instruction.opcode < kLongestInstruction &&
         is_prefix(instruction.bytes[instruction.opcode])) {
    const std::uint8_t prefix = instruction.bytes[instruction.opcode++];
    if (prefix == kRepeatWhileEqual || prefix == kRepeatWhileNotEqual) instruction.repeated = true;
  }
  instruction.size =
      size <= kLongestInstruction ? size : std::min(instruction.opcode + 1, kLongestInstruction);
  return instruction;
}

bool is_x87(const Instruction& instruction) {
  if (instruction.opcode >= instruction.size) return false;
  const std::uint8_t opcode = instruction.bytes[instruction.opcode];
  return opcode == kWait || (opcode >= kFirstEscape && opcode <= kLastEscape);
}

// The 386's segment and size prefixes, which an 8086 lacks.
bool is_later_prefix(std::uint8_t byte) {
  return byte >= 0x64 && byte <= 0x67;
}

// Opcodes that a later processor added and that an 8086 runs as something
// else: 0Fh (POP CS), 60h-6Fh (the conditional jumps' aliases), C0h, C1h
// (RET's) and C8h, C9h (RETF's).
bool is_later_opcode(std::uint8_t opcode) {
  return opcode == 0x0F || (opcode >= 0x60 && opcode <= 0x6F) || opcode == 0xC0 || opcode == 0xC1 ||
         opcode == 0xC8 || opcode == 0xC9;
}

bool needs_later_cpu(const Instruction& instruction) {
  const auto prefixes = instruction.bytes.begin();
  if (std::any_of(prefixes, prefixes + instruction.opcode, is_later_prefix)) return true;
  return instruction.opcode < instruction.size &&
         is_later_opcode(instruction.bytes[instruction.opcode]);
}

bool divides(const Instruction& instruction) {
  if (instruction.opcode + 1 >= instruction.size) return false;
  const std::uint8_t opcode = instruction.bytes[instruction.opcode];
  const int reg = (instruction.bytes[instruction.opcode + 1] >> 3) & 7;
  return (opcode == kDivideByte || opcode == kDivideWord) && reg >= kFirstDivideReg;
}

std::string bytes_text(const Instruction& instruction) {
  std::string text;
  for (std::size_t i = 0; i < instruction.size; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", instruction.bytes[i]);
    text += byte;
  }
  return text;
}

void count(Run& run, std::uint64_t address) {
  EmulationStats& stats = run.stats;
  ++stats.instructions;
  if (!stats.by_offset.empty()) {
    const std::uint64_t offset = program_offset(address);
    if (offset < stats.by_offset.size()) ++stats.by_offset[offset];
  }
}

void on_instruction(uc_engine*, std::uint64_t address, std::uint32_t size, void* data) {
  Run& run = *static_cast<Run*>(data);
  guarded(run, [&] {
    const Instruction instruction = fetch(run.machine, address, size);
    const bool next_round = instruction.repeated && address == run.previous_address;
    run.previous_address = address;
    if (next_round) return;
    settle_timing(run, address);
    run.previous_size = static_cast<std::uint16_t>(instruction.size);
    run.previous_divides = divides(instruction);
    if (is_x87(instruction))
      throw sim::Failure("x87 instruction (" + bytes_text(instruction) + ") at " +
                         code_address(run.cpu) + ": the program must run without a coprocessor");
    if (run.settings.cpu == Cpu::i8086 && needs_later_cpu(instruction))
      throw sim::Failure("not an 8086 instruction (" + bytes_text(instruction) + ") at " +
                         code_address(run.cpu) + ": the program must run on an 8086 or 8088");
    count(run, address);
    begin_timing(run, address, instruction.bytes.data(), instruction.size);
    if (run.stats.instructions > run.settings.step_limit)
      throw sim::Failure("the program is still running after the step limit of " +
                         std::to_string(run.settings.step_limit) + " instructions, at " +
                         code_address(run.cpu));
  });
}

}  // namespace

void hook_instructions(Run& run) {
  uc_hook hook;
  check(uc_hook_add(run.cpu, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), &run, 1,
                    0),
        "adding the instruction hook");
}

}  // namespace pcsim::emulated
