// The 8088's clocks for one instruction, from Intel's published 8086/8088
// instruction timings: the instruction set timing tables and the effective
// address calculation times of Intel's iAPX 86/88 User's Manual, as the 808x
// columns of HelpPC 2.10's instruction reference reproduce them (the 8086's
// figures, with "W88" for the 8088's word forms where they differ). Each row
// holds the 8086's clocks and bus transfers; the 8088 moves a word in two
// byte cycles on its 8-bit bus, so each word transfer costs it 4 clocks more.
//
// An estimate: no prefetch queue (on the 8088 an instruction also waits for
// its own bytes), no DRAM refresh (the PC's DMA takes bus cycles), no wait
// states, and nothing of DOS's or the BIOS's own code (an INT that the
// machine serves counts as the INT alone). MUL and DIV take the mid value of
// Intel's range, rounded down, since their time depends on the operands.
#include "pcsim/cycles_8088.h"

namespace pcsim {
namespace {

// As Intel's table gives a form for the 8086: its clocks (the effective
// address apart) and its bus transfers.
struct Cost {
  std::uint16_t clocks;
  std::uint8_t transfers = 0;
};

// A documented range of clocks (MUL, DIV).
struct Range {
  std::uint16_t low;
  std::uint16_t high;
};

constexpr std::uint16_t mid(Range range) {
  return static_cast<std::uint16_t>((range.low + range.high) / 2);
}

enum class Form : std::uint8_t {
  fixed,           // `cost`
  operand,         // an operand byte: `cost` on a register, `memory` + EA on memory
  memory_operand,  // an operand byte that must name memory: `memory` + EA
  shift_by_cl,     // as operand, plus kClocksPerBit for each bit CL moves
  jump,            // `taken`, or `cost` when the branch is not taken
  string,          // `cost` once; kRepeatStart plus `round` for each round under REP
  untimed,         // the 8086 runs it, but Intel gives no timing for it
};

// The width of a form's transfers: byte, word, or as the opcode's w bit says.
enum class Width : std::uint8_t { byte, word, w_bit };

// The instructions a row takes: the opcode (the first byte after the
// prefixes) under `mask`, and the operand byte under `operand_mask` (0: any).
struct Key {
  std::uint8_t mask;
  std::uint8_t opcode;
  std::uint8_t operand_mask = 0;
  std::uint8_t operand = 0;
};

struct Row {
  Key key;
  Form form;
  Width width;
  Cost cost;
  Cost memory;
  Cost taken;
  Cost round;
};

constexpr Key opcode(std::uint8_t value) {
  return {0xFF, value};
}
constexpr Key opcodes(std::uint8_t mask, std::uint8_t value) {
  return {mask, value};
}
// An opcode whose operand byte's reg field (bits 5-3) picks the instruction.
constexpr Key group(std::uint8_t value, std::uint8_t reg) {
  return {0xFF, value, 0x38, static_cast<std::uint8_t>(reg << 3)};
}
constexpr Key groups(std::uint8_t mask, std::uint8_t value, std::uint8_t reg) {
  return {mask, value, 0x38, static_cast<std::uint8_t>(reg << 3)};
}

// Stack, vector and far-pointer transfers are words; the width matters only
// for forms that transfer.
constexpr Row fixed(Key key, Cost cost, Width width = Width::word) {
  return {key, Form::fixed, width, cost, {}, {}, {}};
}
constexpr Row operand(Key key, Cost on_register, Cost on_memory, Width width = Width::w_bit) {
  return {key, Form::operand, width, on_register, on_memory, {}, {}};
}
constexpr Row memory_operand(Key key, Cost on_memory) {
  return {key, Form::memory_operand, Width::word, {}, on_memory, {}, {}};
}
constexpr Row shift_by_cl(Key key, Cost on_register, Cost on_memory) {
  return {key, Form::shift_by_cl, Width::w_bit, on_register, on_memory, {}, {}};
}
constexpr Row multiply(Key key, Range on_register, Range on_memory) {
  return operand(key, {mid(on_register)}, {mid(on_memory), 1});
}
constexpr Row jump(Key key, Cost taken, Cost not_taken) {
  return {key, Form::jump, Width::word, not_taken, {}, taken, {}};
}
constexpr Row string(Key key, Cost once, Cost round) {
  return {key, Form::string, Width::w_bit, once, {}, {}, round};
}
constexpr Row untimed(Key key) {
  return {key, Form::untimed, Width::word, {}, {}, {}, {}};
}

// Intel's 8086/8088 timings, form by form; the first row that takes an
// instruction gives its timing. Opcodes that no row takes (0Fh, 60h-6Fh,
// 82h, C0h, C1h, C8h, C9h, D6h, F1h: a later processor's, or undocumented)
// are untimed. Register forms are "reg", memory forms "mem"
// (+EA); transfers in parentheses.
constexpr Row kTimings[] = {
    // CMP reg,reg 3; reg,mem and mem,reg 9+EA (1); acc,imm 4.
    operand(opcodes(0xFC, 0x38), {3}, {9, 1}),
    fixed(opcodes(0xFE, 0x3C), {4}),
    // ADD, OR, ADC, SBB, AND, SUB, XOR (00xxx0dw): reg,reg 3; mem,reg
    // 16+EA (2); reg,mem 9+EA (1); acc,imm 4.
    operand(opcodes(0xC6, 0x00), {3}, {16, 2}),
    operand(opcodes(0xC6, 0x02), {3}, {9, 1}),
    fixed(opcodes(0xC6, 0x04), {4}),
    // PUSH segreg 10 (1); POP segreg 8 (1), POP CS (0Fh) being none.
    fixed(opcodes(0xE7, 0x06), {10, 1}),
    fixed(opcode(0x07), {8, 1}),
    fixed(opcode(0x17), {8, 1}),
    fixed(opcode(0x1F), {8, 1}),
    // DAA, DAS, AAA, AAS 4.
    fixed(opcodes(0xE7, 0x27), {4}),
    // INC, DEC reg16 2; PUSH reg16 11 (1); POP reg16 8 (1).
    fixed(opcodes(0xF0, 0x40), {2}),
    fixed(opcodes(0xF8, 0x50), {11, 1}),
    fixed(opcodes(0xF8, 0x58), {8, 1}),
    // Jcc: 16 taken, 4 not.
    jump(opcodes(0xF0, 0x70), {16}, {4}),
    // Immediate group 80h, 81h, 83h: CMP reg,imm 4, mem,imm 10+EA (1); the
    // others reg,imm 4, mem,imm 17+EA (2).
    operand(groups(0xFE, 0x80, 7), {4}, {10, 1}),
    operand(group(0x83, 7), {4}, {10, 1}),
    operand(opcodes(0xFE, 0x80), {4}, {17, 2}),
    operand(opcode(0x83), {4}, {17, 2}),
    // TEST reg,reg 3, reg,mem 9+EA (1); XCHG reg,reg 4, mem,reg 17+EA (2).
    operand(opcodes(0xFE, 0x84), {3}, {9, 1}),
    operand(opcodes(0xFE, 0x86), {4}, {17, 2}),
    // MOV reg,reg 2; mem,reg 9+EA (1); reg,mem 8+EA (1).
    operand(opcodes(0xFE, 0x88), {2}, {9, 1}),
    operand(opcodes(0xFE, 0x8A), {2}, {8, 1}),
    // MOV reg16,segreg 2, mem16,segreg 9+EA (1), for the four segment
    // registers (reg 4-7 name none); MOV segreg,reg16 2, segreg,mem16 8+EA
    // (1), CS not among them.
    untimed({0xFD, 0x8C, 0x20, 0x20}),
    untimed(group(0x8E, 1)),
    operand(opcode(0x8C), {2}, {9, 1}, Width::word),
    operand(opcode(0x8E), {2}, {8, 1}, Width::word),
    // LEA 2+EA.
    memory_operand(opcode(0x8D), {2}),
    // POP reg16 8 (1), mem16 17+EA (2).
    operand(group(0x8F, 0), {8, 1}, {17, 2}),
    // XCHG AX,reg16 3, NOP (XCHG AX,AX) among them.
    fixed(opcodes(0xF8, 0x90), {3}),
    // CBW 2; CWD 5; CALL far 28 (2); WAIT 3 (+5 a wait for a coprocessor,
    // which these machines lack); PUSHF 10 (1); POPF 8 (1); SAHF, LAHF 4.
    fixed(opcode(0x98), {2}),
    fixed(opcode(0x99), {5}),
    fixed(opcode(0x9A), {28, 2}),
    fixed(opcode(0x9B), {3}),
    fixed(opcode(0x9C), {10, 1}),
    fixed(opcode(0x9D), {8, 1}),
    fixed(opcodes(0xFE, 0x9E), {4}),
    // MOV acc,mem and mem,acc 10 (1).
    fixed(opcodes(0xFC, 0xA0), {10, 1}, Width::w_bit),
    // String instructions once, and a round under REP (after 9): MOVS 18 (2),
    // 17 (2); CMPS 22 (2), 22 (2); STOS 11 (1), 10 (1); LODS 12 (1), 13 (1);
    // SCAS 15 (1), 15 (1).
    string(opcodes(0xFE, 0xA4), {18, 2}, {17, 2}),
    string(opcodes(0xFE, 0xA6), {22, 2}, {22, 2}),
    string(opcodes(0xFE, 0xAA), {11, 1}, {10, 1}),
    string(opcodes(0xFE, 0xAC), {12, 1}, {13, 1}),
    string(opcodes(0xFE, 0xAE), {15, 1}, {15, 1}),
    // TEST acc,imm 4; MOV reg,imm 4.
    fixed(opcodes(0xFE, 0xA8), {4}),
    fixed(opcodes(0xF0, 0xB0), {4}),
    // RET near 16 (1), adding to SP 20 (1); far 26 (2), adding to SP 25 (2).
    fixed(opcode(0xC2), {20, 1}),
    fixed(opcode(0xC3), {16, 1}),
    fixed(opcode(0xCA), {25, 2}),
    fixed(opcode(0xCB), {26, 2}),
    // LES, LDS 16+EA (2).
    memory_operand(opcodes(0xFE, 0xC4), {16, 2}),
    // MOV reg,imm 4, mem,imm 10+EA (1).
    operand(groups(0xFE, 0xC6, 0), {4}, {10, 1}),
    // INT 3 52 (5), INT n 51 (5), INTO 53 (5) taken or 4, IRET 32 (3).
    fixed(opcode(0xCC), {52, 5}),
    fixed(opcode(0xCD), {51, 5}),
    jump(opcode(0xCE), {53, 5}, {4}),
    fixed(opcode(0xCF), {32, 3}),
    // Shifts and rotates (reg 6 undocumented): by 1 reg 2, mem 15+EA (2);
    // by CL reg 8, mem 20+EA (2), each plus 4 a bit.
    untimed(groups(0xFC, 0xD0, 6)),
    operand(opcodes(0xFE, 0xD0), {2}, {15, 2}),
    shift_by_cl(opcodes(0xFE, 0xD2), {8}, {20, 2}),
    // AAM 83, AAD 60, with the base 0Ah that Intel documents; XLAT 11 (1).
    fixed({0xFF, 0xD4, 0xFF, 0x0A}, {83}),
    fixed({0xFF, 0xD5, 0xFF, 0x0A}, {60}),
    fixed(opcode(0xD7), {11, 1}, Width::byte),
    // ESC reg 2, mem 8+EA (1), the transfer taken as a word.
    operand(opcodes(0xF8, 0xD8), {2}, {8, 1}, Width::word),
    // LOOPNE 19 or 5, LOOPE 18 or 6, LOOP 17 or 5, JCXZ 18 or 6.
    jump(opcode(0xE0), {19}, {5}),
    jump(opcode(0xE1), {18}, {6}),
    jump(opcode(0xE2), {17}, {5}),
    jump(opcode(0xE3), {18}, {6}),
    // IN and OUT by an immediate port 10 (1), by DX 8 (1).
    fixed(opcodes(0xFC, 0xE4), {10, 1}, Width::w_bit),
    fixed(opcodes(0xFC, 0xEC), {8, 1}, Width::w_bit),
    // CALL near 19 (1); JMP near, far and short 15.
    fixed(opcode(0xE8), {19, 1}),
    fixed(opcode(0xE9), {15}),
    fixed(opcodes(0xFE, 0xEA), {15}),
    // HLT 2, CMC 2.
    fixed(opcodes(0xFE, 0xF4), {2}),
    // Group F6h, F7h: TEST reg,imm 5, mem,imm 11+EA (1); NOT, NEG reg 3,
    // mem 16+EA (2); MUL, IMUL, DIV, IDIV reg and mem+EA (1) within Intel's
    // ranges.
    operand(groups(0xFE, 0xF6, 0), {5}, {11, 1}),
    operand(groups(0xFE, 0xF6, 2), {3}, {16, 2}),
    operand(groups(0xFE, 0xF6, 3), {3}, {16, 2}),
    multiply(group(0xF6, 4), {70, 77}, {76, 83}),
    multiply(group(0xF7, 4), {118, 133}, {124, 139}),
    multiply(group(0xF6, 5), {80, 98}, {86, 104}),
    multiply(group(0xF7, 5), {128, 154}, {134, 160}),
    multiply(group(0xF6, 6), {80, 90}, {86, 96}),
    multiply(group(0xF7, 6), {144, 162}, {150, 168}),
    multiply(group(0xF6, 7), {101, 112}, {107, 118}),
    multiply(group(0xF7, 7), {165, 184}, {171, 190}),
    // CLC, STC, CLI, STI, CLD, STD 2.
    fixed(opcodes(0xFC, 0xF8), {2}),
    fixed(opcodes(0xFE, 0xFC), {2}),
    // INC, DEC reg8 3, reg16 2, mem 15+EA (2).
    operand(group(0xFE, 0), {3}, {15, 2}),
    operand(group(0xFE, 1), {3}, {15, 2}),
    operand(group(0xFF, 0), {2}, {15, 2}),
    operand(group(0xFF, 1), {2}, {15, 2}),
    // CALL near reg16 16 (1), mem16 21+EA (2); far mem32 37+EA (4). JMP near
    // reg16 11, mem16 18+EA (1); far mem32 24+EA (2). PUSH reg16 11 (1), mem16
    // 16+EA (2).
    operand(group(0xFF, 2), {16, 1}, {21, 2}),
    memory_operand(group(0xFF, 3), {37, 4}),
    operand(group(0xFF, 4), {11}, {18, 1}),
    memory_operand(group(0xFF, 5), {24, 2}),
    operand(group(0xFF, 6), {11, 1}, {16, 2}),
};

// Effective-address clocks by the operand byte's r/m field: BX+SI, BX+DI,
// BP+SI, BP+DI, SI, DI, BP, BX; without and with a displacement. A
// displacement alone (mod 0, r/m 6) takes 6.
constexpr std::uint8_t kAddressClocks[8] = {7, 8, 8, 7, 5, 5, 5, 5};
constexpr std::uint8_t kDisplacedAddressClocks[8] = {11, 12, 12, 11, 9, 9, 9, 9};
constexpr std::uint8_t kDisplacementAloneClocks = 6;

// A segment override and LOCK take 2 clocks each; REP's are in kRepeatStart.
constexpr std::uint32_t kPrefixClocks = 2;
constexpr std::uint32_t kRepeatStart = 9;
constexpr std::uint32_t kClocksPerBit = 4;
// What the 8088's 8-bit bus adds to each word transfer.
constexpr std::uint32_t kWordTransferClocks = 4;

bool is_segment_override(std::uint8_t byte) {
  return byte == 0x26 || byte == 0x2E || byte == 0x36 || byte == 0x3E;
}
constexpr std::uint8_t kLock = 0xF0;
constexpr std::uint8_t kRepeatWhileNotEqual = 0xF2;
constexpr std::uint8_t kRepeatWhileEqual = 0xF3;

bool takes(const Key& key, std::uint8_t first, const std::uint8_t* second) {
  if ((first & key.mask) != key.opcode) return false;
  if (key.operand_mask == 0) return true;
  return second && (*second & key.operand_mask) == key.operand;
}

const Row* row_for(std::uint8_t first, const std::uint8_t* second) {
  for (const Row& row : kTimings)
    if (takes(row.key, first, second)) return &row;
  return nullptr;
}

std::uint32_t address_clocks(std::uint8_t operand_byte) {
  const int mod = operand_byte >> 6;
  const int rm = operand_byte & 7;
  if (mod == 0 && rm == 6) return kDisplacementAloneClocks;
  return mod == 0 ? kAddressClocks[rm] : kDisplacedAddressClocks[rm];
}

bool moves_words(const Row& row, std::uint8_t first) {
  return row.width == Width::word || (row.width == Width::w_bit && (first & 1) != 0);
}

}  // namespace

std::optional<std::uint32_t> cycles_8088(const std::uint8_t* bytes, std::size_t size,
                                         const RunFacts& facts) {
  std::uint32_t prefix_clocks = 0;
  bool repeated = false;
  std::size_t at = 0;
  for (; at < size; ++at) {
    if (is_segment_override(bytes[at]) || bytes[at] == kLock) {
      prefix_clocks += kPrefixClocks;
    } else if (bytes[at] == kRepeatWhileEqual || bytes[at] == kRepeatWhileNotEqual) {
      repeated = true;
    } else {
      break;
    }
  }
  if (at >= size) return std::nullopt;
  const std::uint8_t first = bytes[at];
  const std::uint8_t* second = at + 1 < size ? &bytes[at + 1] : nullptr;
  const Row* row = row_for(first, second);
  if (!row || row->form == Form::untimed) return std::nullopt;
  if (repeated && row->form != Form::string) return std::nullopt;

  const bool words = moves_words(*row, first);
  const auto on_bus = [words](Cost cost) {
    return cost.clocks + (words ? kWordTransferClocks * cost.transfers : 0);
  };
  std::uint32_t clocks = 0;
  switch (row->form) {
    case Form::fixed:
      clocks = on_bus(row->cost);
      break;
    case Form::operand:
    case Form::memory_operand:
    case Form::shift_by_cl: {
      if (!second) return std::nullopt;
      const bool on_register = (*second >> 6) == 3;
      if (on_register && row->form == Form::memory_operand) return std::nullopt;
      clocks = on_register ? on_bus(row->cost) : on_bus(row->memory) + address_clocks(*second);
      if (row->form == Form::shift_by_cl) clocks += kClocksPerBit * facts.shift_count;
      break;
    }
    case Form::jump:
      clocks = on_bus(facts.branch_taken ? row->taken : row->cost);
      break;
    case Form::string:
      clocks = repeated ? kRepeatStart + facts.rounds * on_bus(row->round) : on_bus(row->cost);
      break;
    case Form::untimed:
      return std::nullopt;
  }
  return prefix_clocks + clocks;
}

}  // namespace pcsim
