// The emulated engine on tiny hand-assembled .COM programs: what the program
// finds at entry, how interrupts, flags and ports reach the machine, the
// program's own handlers, the guards, the 8086's differences and the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"

namespace {

constexpr std::uint16_t kStart = 0x0100;

// Bytes placed at an offset of the program's segment.
struct Piece {
  std::uint16_t offset;
  std::vector<std::uint8_t> bytes;
};

// A .COM image from pieces; gaps are filled with NOP (90h).
std::vector<std::uint8_t> program(std::initializer_list<Piece> pieces) {
  std::vector<std::uint8_t> image;
  for (const Piece& piece : pieces) {
    const std::size_t at = piece.offset - kStart;
    if (image.size() < at + piece.bytes.size()) image.resize(at + piece.bytes.size(), 0x90);
    std::copy(piece.bytes.begin(), piece.bytes.end(), image.begin() + at);
  }
  return image;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> first,
                                    const std::vector<std::uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const std::vector<std::uint8_t> kExit = {
    0xB8, 0x00, 0x4C,  // mov ax, 4C00h
    0xCD, 0x21,        // int 21h
};

// Points vector `number` at offset `handler` of the program's segment.
std::vector<std::uint8_t> set_vector(std::uint8_t number, std::uint16_t handler) {
  return {
      0xB4,
      0x25,  // mov ah, 25h
      0xB0,
      number,  // mov al, number
      0xBA,
      sim::low(handler),
      sim::high(handler),  // mov dx, handler
      0xCD,
      0x21,  // int 21h
  };
}

// The one setup: a machine just switched on, a chip with its time set, the
// program run with an empty command tail. Tests change the machine before
// run() and read it after.
class EmulatedEngineTest : public testing::Test {
 protected:
  EmulatedEngineTest() {
    sim::power_on(machine);
    sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  }

  void run(const std::vector<std::uint8_t>& image, const pcsim::EmulationSettings& settings = {}) {
    sim::build_psp(machine, sim::typed_tail(""));
    pcsim::run_emulated(machine, image, settings, &stats);
  }

  // The failure's message, or "no failure".
  std::string failure_of(const std::vector<std::uint8_t>& image,
                         const pcsim::EmulationSettings& settings = {}) {
    try {
      run(image, settings);
    } catch (const sim::Failure& failure) {
      return failure.what();
    }
    return "no failure";
  }

  std::uint16_t word(std::uint16_t offset) const {
    return sim::word_at(machine, sim::kProgramSegment * 16u + offset);
  }
  std::uint8_t byte(std::uint16_t offset) {
    return sim::byte_at(machine, sim::kProgramSegment, offset);
  }

  sim::Machine machine;
  pcsim::EmulationStats stats;
};

constexpr std::uint16_t kCarry = 0x0001, kZero = 0x0040, kInterrupts = 0x0200;

pcsim::EmulationSettings on(pcsim::Cpu cpu) {
  pcsim::EmulationSettings settings;
  settings.cpu = cpu;
  return settings;
}

std::string cpu_text(pcsim::Cpu cpu) {
  return cpu == pcsim::Cpu::i8086 ? "8086" : "386";
}

}  // namespace

// Found by argument-dependent lookup, where gtest names a CPU in a parameter.
namespace pcsim {

void PrintTo(Cpu cpu, std::ostream* out) {
  *out << cpu_text(cpu);
}

}  // namespace pcsim

namespace {

// ---- Entry ----

struct EntryCase {
  std::uint16_t top_of_memory;
  std::uint16_t stack_pointer;
};

// The case's name in the test's name: "memory_A000".
std::string case_name(const EntryCase& entry) {
  char name[16];
  std::snprintf(name, sizeof name, "memory_%04X", entry.top_of_memory);
  return name;
}

void PrintTo(const EntryCase& entry, std::ostream* out) {
  *out << case_name(entry);
}

class EntryTest : public EmulatedEngineTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTest, SegmentsAndStackAreAsDosLeavesThem) {
  machine.dos.top_of_memory = GetParam().top_of_memory;
  const std::uint32_t stack_word = sim::kProgramSegment * 16u + GetParam().stack_pointer;
  sim::set_word_at(machine, stack_word, 0xFFFF);
  run(program({{kStart,
                std::vector<std::uint8_t>{
                    0x8C, 0x0E, 0x00, 0x02,        // mov [0200h], cs
                    0x8C, 0x1E, 0x02, 0x02,        // mov [0202h], ds
                    0x8C, 0x06, 0x04, 0x02,        // mov [0204h], es
                    0x8C, 0x16, 0x06, 0x02,        // mov [0206h], ss
                    0x89, 0x26, 0x08, 0x02,        // mov [0208h], sp
                    0x66, 0x89, 0x26, 0x0C, 0x02,  // mov [020Ch], esp
                    0x58,                          // pop ax
                    0xA3, 0x0A, 0x02,              // mov [020Ah], ax
                    0x9C,                          // pushf
                    0x8F, 0x06, 0x10, 0x02,        // pop word [0210h]
                } + kExit}}),
      on(pcsim::Cpu::i386));  // the 386, whose ESP has an upper half

  EXPECT_EQ(word(0x200), sim::kProgramSegment);
  EXPECT_EQ(word(0x202), sim::kProgramSegment);
  EXPECT_EQ(word(0x204), sim::kProgramSegment);
  EXPECT_EQ(word(0x206), sim::kProgramSegment);
  EXPECT_EQ(word(0x208), GetParam().stack_pointer);
  EXPECT_EQ(word(0x20A), 0) << "the word DOS pushes, for a RET to PSP offset 0";
  EXPECT_NE(word(0x20E), 0) << "the upper half of ESP is not DOS's to clear";
  EXPECT_NE(word(0x210) & kInterrupts, 0);
  EXPECT_EQ(machine.dos.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(MemoryGiven, EntryTest,
                         testing::Values(EntryCase{0xA000, 0xFFFE}, EntryCase{0x1800, 0x7FFE}),
                         [](const auto& info) { return case_name(info.param); });

TEST_F(EmulatedEngineTest, PlainReturnEndsThroughThePspsInt20h) {
  run(program({{kStart, {0xC3}}}));  // ret

  EXPECT_TRUE(machine.dos.ended);
  EXPECT_EQ(machine.dos.exit_code, -1);
  EXPECT_EQ(machine.dos.requests, std::vector<std::string>{"20"});
}

TEST_F(EmulatedEngineTest, AddressesPastOneMebibyteWrapToItsStart) {
  run(program({{kStart, std::vector<std::uint8_t>{
                            0xB8, 0xFF, 0xFF,                    // mov ax, 0FFFFh
                            0x8E, 0xC0,                          // mov es, ax
                            0x26, 0xC6, 0x06, 0x10, 0x00, 0x5A,  // mov byte es:[0010h], 5Ah
                        } + kExit}}));

  EXPECT_EQ(machine.memory[0], 0x5A);
}

// ---- Requests and flags ----

TEST_F(EmulatedEngineTest, DosRequestsReachTheMachine) {
  run(program({{kStart,
                {
                    0xB4, 0x02,        // mov ah, 02h
                    0xB2, 'Q',         // mov dl, 'Q'
                    0xCD, 0x21,        // int 21h
                    0xB8, 0x07, 0x4C,  // mov ax, 4C07h
                    0xCD, 0x21,        // int 21h
                }}}));

  EXPECT_EQ(sim::screen_row(machine, 0).substr(0, 2), "Q ");
  EXPECT_EQ(machine.dos.exit_code, 7);
  EXPECT_EQ(machine.dos.requests, (std::vector<std::string>{"21/02", "21/4C"}));
}

struct CarryCase {
  std::uint8_t handle;
  std::uint8_t flag_before;  // F9h STC or F8h CLC
  bool carry;
  std::uint16_t ax;
};

// "handle_1_clears_carry".
std::string case_name(const CarryCase& carry) {
  return "handle_" + std::to_string(carry.handle) + (carry.carry ? "_sets" : "_clears") + "_carry";
}

void PrintTo(const CarryCase& carry, std::ostream* out) {
  *out << case_name(carry);
}

class CarryTest : public EmulatedEngineTest, public testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, CarryComesBackFromDos) {
  run(program({{kStart, std::vector<std::uint8_t>{
                            0xB8, 0x00, 0x44,               // mov ax, 4400h
                            0xBB, GetParam().handle, 0x00,  // mov bx, handle
                            GetParam().flag_before,         // stc or clc
                            0xCD, 0x21,                     // int 21h
                            0x9C,                           // pushf
                            0x8F, 0x06, 0x00, 0x02,         // pop word [0200h]
                            0xA3, 0x02, 0x02,               // mov [0202h], ax
                        } + kExit}}));

  EXPECT_EQ((word(0x200) & kCarry) != 0, GetParam().carry);
  EXPECT_EQ(word(0x202), GetParam().ax);
}

INSTANTIATE_TEST_SUITE_P(Handles, CarryTest,
                         testing::Values(CarryCase{1, 0xF9, false, 0x80D3},
                                         CarryCase{9, 0xF8, true, 0x0006}),
                         [](const auto& info) { return case_name(info.param); });

struct KeyCase {
  std::string keys;
  bool zero;
  std::uint8_t al;
};

// "no_key" or "key_k".
std::string case_name(const KeyCase& key) {
  return key.keys.empty() ? "no_key" : "key_" + key.keys;
}

void PrintTo(const KeyCase& key, std::ostream* out) {
  *out << case_name(key);
}

class ZeroFlagTest : public EmulatedEngineTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ZeroFlagTest, ZeroFlagComesBackFromDirectInput) {
  machine.dos.type_ahead.assign(GetParam().keys.begin(), GetParam().keys.end());
  run(program({{kStart, std::vector<std::uint8_t>{
                            0xB4, 0x06,              // mov ah, 06h
                            0xB2, 0xFF,              // mov dl, 0FFh
                            0xCD, 0x21,              // int 21h
                            0x9C,                    // pushf
                            0x8F, 0x06, 0x00, 0x02,  // pop word [0200h]
                            0xA2, 0x02, 0x02,        // mov [0202h], al
                        } + kExit}}));

  EXPECT_EQ((word(0x200) & kZero) != 0, GetParam().zero);
  EXPECT_EQ(byte(0x202), GetParam().al);
}

INSTANTIATE_TEST_SUITE_P(Keys, ZeroFlagTest,
                         testing::Values(KeyCase{"", true, 0}, KeyCase{"k", false, 'k'}),
                         [](const auto& info) { return case_name(info.param); });

// ---- Ports ----

TEST_F(EmulatedEngineTest, PortAccessesReachTheMachineByteByByte) {
  run(program({{kStart, std::vector<std::uint8_t>{
                            0xB0, 0x0A,        // mov al, 0Ah
                            0xE6, 0xE0,        // out 0E0h, al
                            0xE4, 0xE1,        // in al, 0E1h
                            0xA2, 0x00, 0x02,  // mov [0200h], al
                            0xE4, 0x60,        // in al, 60h
                            0xA2, 0x01, 0x02,  // mov [0201h], al
                            0xB8, 0x09, 0x34,  // mov ax, 3409h
                            0xE7, 0xE0,        // out 0E0h, ax
                        } + kExit}}));

  EXPECT_EQ(byte(0x200), 0x26);
  EXPECT_EQ(byte(0x201), 0xFF);
  using namespace mc146818;
  const std::vector<sim::PortAccess> expected = {
      {true, kIndexPort, kStatusA}, {false, kDataPort, 0x26}, {false, 0x60, 0xFF},
      {true, kIndexPort, kYear},    {true, kDataPort, 0x34},
  };
  EXPECT_EQ(machine.port_log, expected);
  EXPECT_EQ(machine.chip.registers[kYear], 0x34);
}

// ---- The program's own handlers ----

// Vector 0 points at the handler at 0180h, which keeps what the CPU pushed
// (IP at 0200h, CS at 0202h, FLAGS at 0204h) and its own FLAGS (0206h);
// `code` runs from 0109h, and the word at 1234h is a zero divisor.
std::vector<std::uint8_t> divide_program(const std::vector<std::uint8_t>& code) {
  return program({
      {kStart, set_vector(0x00, 0x0180) + code},
      {0x0180,
       std::vector<std::uint8_t>{
           0x9C,                    // pushf
           0x8F, 0x06, 0x06, 0x02,  // pop word [0206h]
           0x8F, 0x06, 0x00, 0x02,  // pop word [0200h]: IP
           0x8F, 0x06, 0x02, 0x02,  // pop word [0202h]: CS
           0x8F, 0x06, 0x04, 0x02,  // pop word [0204h]: FLAGS
       } + kExit},
      {0x1234, {0x00, 0x00}},
  });
}

struct DivideCase {
  const char* name;
  std::vector<std::uint8_t> code;
  std::uint16_t return_on_386;   // the faulting instruction, or the one after INT 0
  std::uint16_t return_on_8086;  // the instruction after the faulting one
};

const DivideCase kDivides[] = {
    {"div_register",
     {
         0x31, 0xDB,  // 0109: xor bx, bx
         0xF7, 0xF3,  // 010B: div bx
     },
     0x010B,
     0x010D},
    {"idiv_register",
     {
         0x31, 0xDB,  // 0109: xor bx, bx
         0xF7, 0xFB,  // 010B: idiv bx
     },
     0x010B,
     0x010D},
    {"div_memory",
     {
         0x31, 0xDB,              // 0109: xor bx, bx
         0xF7, 0xB7, 0x34, 0x12,  // 010B: div word [bx+1234h]
     },
     0x010B,
     0x010F},
    {"idiv_byte_with_segment",
     {
         0x31, 0xDB,                    // 0109: xor bx, bx
         0x2E, 0xF6, 0xBF, 0x34, 0x12,  // 010B: idiv byte cs:[bx+1234h]
     },
     0x010B,
     0x0110},
    {"int_0",
     {
         0xCD, 0x00,  // 0109: int 0
     },
     0x010B,
     0x010B},
    {"int_0_after_a_division",
     {
         0x31, 0xC0,  // 0109: xor ax, ax
         0xB3, 0x01,  // 010B: mov bl, 1
         0xF6, 0xF3,  // 010D: div bl
         0xCD, 0x00,  // 010F: int 0
     },
     0x0111,
     0x0111},
};

void PrintTo(const DivideCase& divide, std::ostream* out) {
  *out << divide.name;
}

class DivideFaultTest : public EmulatedEngineTest,
                        public testing::WithParamInterface<std::tuple<DivideCase, pcsim::Cpu>> {};

TEST_P(DivideFaultTest, ReachesTheProgramsHandler) {
  const auto& [divide, cpu] = GetParam();
  run(divide_program(divide.code), on(cpu));

  EXPECT_EQ(word(0x200), cpu == pcsim::Cpu::i8086 ? divide.return_on_8086 : divide.return_on_386);
  EXPECT_EQ(word(0x202), sim::kProgramSegment);
  EXPECT_NE(word(0x204) & kInterrupts, 0) << "the flags before the fault";
  EXPECT_EQ(word(0x206) & kInterrupts, 0) << "interrupts off in the handler";
}

INSTANTIATE_TEST_SUITE_P(
    Divisions, DivideFaultTest,
    testing::Combine(testing::ValuesIn(kDivides),
                     testing::Values(pcsim::Cpu::i386, pcsim::Cpu::i8086)),
    [](const testing::TestParamInfo<std::tuple<DivideCase, pcsim::Cpu>>& info) {
      return std::string(std::get<0>(info.param).name) + "_on_" + cpu_text(std::get<1>(info.param));
    });

TEST_F(EmulatedEngineTest, SoftwareInterruptReachesTheProgramsHandlerAndReturns) {
  run(program({
      {kStart, set_vector(0x60, 0x0180) +
                   std::vector<std::uint8_t>{
                       0xCD, 0x60,              // int 60h
                       0xCD, 0x60,              // int 60h
                       0xFF, 0x06, 0x02, 0x02,  // inc word [0202h]
                   } +
                   kExit},
      {0x0180,
       {
           0xFF, 0x06, 0x00, 0x02,  // inc word [0200h]
           0xCF,                    // iret
       }},
  }));

  EXPECT_EQ(word(0x200), 2);
  EXPECT_EQ(word(0x202), 1);
  EXPECT_EQ(machine.dos.exit_code, 0);
}

// A write of 'X' (at 0300h) to standard output with SI = 1234h, then the
// outcome: FLAGS at 0200h, AX at 0202h, SI at 0204h. The critical-error
// handler at 0180h keeps AH at 0210h and DI at 0212h and answers from 0214h.
const std::vector<std::uint8_t> kWriteWithCriticalError = program({
    {kStart, set_vector(0x24, 0x0180) +
                 std::vector<std::uint8_t>{
                     0xB4, 0x40,              // mov ah, 40h
                     0xBB, 0x01, 0x00,        // mov bx, 1
                     0xB9, 0x01, 0x00,        // mov cx, 1
                     0xBA, 0x00, 0x03,        // mov dx, 0300h
                     0xBE, 0x34, 0x12,        // mov si, 1234h
                     0xCD, 0x21,              // int 21h
                     0x9C,                    // pushf
                     0x8F, 0x06, 0x00, 0x02,  // pop word [0200h]
                     0xA3, 0x02, 0x02,        // mov [0202h], ax
                     0x89, 0x36, 0x04, 0x02,  // mov [0204h], si
                 } +
                 kExit},
    {0x0180,
     {
         0x88, 0x26, 0x10, 0x02,  // mov [0210h], ah
         0x89, 0x3E, 0x12, 0x02,  // mov [0212h], di
         0xA0, 0x14, 0x02,        // mov al, [0214h]
         0xCF,                    // iret
     }},
    {0x0214, {0x00}},
    {0x0300, {'X'}},
});

struct AnswerCase {
  std::uint8_t answer;
  bool carry;
  std::uint16_t ax;
};

// "answer_3".
std::string case_name(const AnswerCase& answer) {
  return "answer_" + std::to_string(answer.answer);
}

void PrintTo(const AnswerCase& answer, std::ostream* out) {
  *out << case_name(answer);
}

class CriticalErrorTest : public EmulatedEngineTest,
                          public testing::WithParamInterface<AnswerCase> {};

TEST_P(CriticalErrorTest, DosAsksTheProgramsHandler) {
  machine.dos.output = sim::Device::printer;
  machine.dos.output_fault.fails_from_write = 0;
  machine.dos.output_fault.code = 0x09;  // out of paper
  std::vector<std::uint8_t> image = kWriteWithCriticalError;
  image[0x0214 - kStart] = GetParam().answer;
  run(image);

  EXPECT_EQ(byte(0x210), 0x80 | 0x01 | 0x38) << "a character device, a write, all answers allowed";
  EXPECT_EQ(word(0x212), 0x09);
  EXPECT_EQ((word(0x200) & kCarry) != 0, GetParam().carry);
  EXPECT_EQ(word(0x202), GetParam().ax);
  EXPECT_EQ(word(0x204), 0x1234) << "the handler's registers are DOS's, not the program's";
  EXPECT_FALSE(machine.call_critical_error) << "the binding ends with the run";
}

INSTANTIATE_TEST_SUITE_P(Answers, CriticalErrorTest,
                         testing::Values(AnswerCase{0x03, true, 0x0053},
                                         AnswerCase{0x00, false, 0x0001}),
                         [](const auto& info) { return case_name(info.param); });

// With the break check on, a Ctrl-C typed after the first request reaches
// DOS at the version request: DOS calls the program's INT 23h handler at
// 0180h, which counts its calls at 0200h, and then serves the request, whose
// answer lands at 0202h.
std::vector<std::uint8_t> version_after_ctrl_c(std::uint8_t handler_return) {
  return program({
      {kStart, set_vector(0x23, 0x0180) +
                   std::vector<std::uint8_t>{
                       0xB4, 0x30,        // mov ah, 30h
                       0xCD, 0x21,        // int 21h
                       0xA3, 0x02, 0x02,  // mov [0202h], ax
                   } +
                   kExit},
      {0x0180,
       {
           0xFF,
           0x06,
           0x00,
           0x02,  // inc word [0200h]
           handler_return,
       }},
  });
}

TEST_F(EmulatedEngineTest, DosCallsTheProgramsCtrlBreakHandlerThenServesTheRequest) {
  machine.dos.break_check = true;
  machine.dos.keys_during_run = {{1, 0x03}};
  run(version_after_ctrl_c(0xCF));  // iret

  EXPECT_EQ(word(0x200), 1);
  EXPECT_EQ(word(0x202), 0x1E03);
  EXPECT_EQ(machine.dos.exit_code, 0);
  EXPECT_FALSE(machine.dos.ended_by_break);
  EXPECT_FALSE(machine.call_ctrl_break) << "the binding ends with the run";
}

TEST_F(EmulatedEngineTest, ACtrlBreakHandlerThatReturnsWithRetfFails) {
  machine.dos.break_check = true;
  machine.dos.keys_during_run = {{1, 0x03}};
  const std::string message = failure_of(version_after_ctrl_c(0xCB));  // retf
  EXPECT_NE(message.find("returned with RETF"), std::string::npos) << message;
}

// ---- Guards ----

struct FailureCase {
  const char* name;
  std::vector<std::uint8_t> image;
  const char* message;  // a part of the failure's message
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.name;
}

const FailureCase kFailures[] = {
    {"fld1", program({{kStart, {0xD9, 0xE8}}}), "x87 instruction (D9 E8) at 1000:0100"},
    {"wait", program({{kStart, {0x90, 0x9B}}}), "x87 instruction (9B) at 1000:0101"},
    {"fld_with_segment", program({{kStart, {0x2E, 0xDD, 0x06, 0x00, 0x02}}}),
     "x87 instruction (2E DD 06 00 02)"},
    {"fninit_with_operand_size", program({{kStart, {0x66, 0xDB, 0xE3}}}), "x87 instruction"},
    {"runaway", program({{kStart, {0xEB, 0xFE}}}), "step limit of 1000 instructions, at 1000:0100"},
    {"key_never_comes", program({{kStart, {0xB4, 0x00, 0xCD, 0x16}}}),
     "INT 16h AH=00h waits for a key that never comes"},
    {"unknown_dos_function", program({{kStart, {0xB4, 0xFF, 0xCD, 0x21}}}),
     "unknown request INT 21h AH=FFh"},
    {"interrupt_without_handler", program({{kStart, {0xCD, 0x60}}}), "unknown request INT 60h"},
    {"halt", program({{kStart, {0xF4}}}), "without ending through DOS"},
    // mov cs, ax: an 8086 instruction, so no guard refuses it, and invalid on the 386.
    {"invalid_instruction", program({{kStart, {0x8E, 0xC8}}}), "the emulated CPU stopped at"},
    {"critical_error_without_handler",
     program({{kStart, {0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0x01, 0x00, 0xCD, 0x21}}}),
     "vector 24h points to 0116:1090, outside the program"},
    {"critical_error_handler_runs_away",
     program({{kStart,
               set_vector(0x24, 0x0180) + std::vector<std::uint8_t>{0xB4, 0x40, 0xBB, 0x01, 0x00,
                                                                    0xB9, 0x01, 0x00, 0xCD, 0x21}},
              {0x0180, {0xEB, 0xFE}}}),
     "step limit of 1000 instructions, at 1000:0180"},
};

class GuardTest : public EmulatedEngineTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GuardTest, RunFailsClearly) {
  machine.dos.output = sim::Device::printer;
  machine.dos.output_fault.fails_from_write = 0;
  pcsim::EmulationSettings settings;
  settings.step_limit = 1000;

  const std::string message = failure_of(GetParam().image, settings);

  EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
  EXPECT_FALSE(machine.call_critical_error);
}

INSTANTIATE_TEST_SUITE_P(Failures, GuardTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EmulatedEngineTest, ImageLargerThanTheMemoryGivenIsRefused) {
  machine.dos.top_of_memory = sim::kProgramSegment + 0x10;  // 256 bytes: the PSP alone
  EXPECT_NE(failure_of(kExit).find("does not fit the memory DOS gives"), std::string::npos);
}

// ---- The 8086 ----

std::vector<std::uint8_t> then_exit(const std::vector<std::uint8_t>& code) {
  return program({{kStart, code + kExit}});
}

const std::vector<std::uint8_t> kPushEightWords = {0x50, 0x50, 0x50, 0x50,
                                                   0x50, 0x50, 0x50, 0x50};  // push ax (8x)
const std::vector<std::uint8_t> kPortAndBuffer = {
    0xBA, 0x80, 0x00,  // mov dx, 80h
    0xBE, 0x00, 0x03,  // mov si, 0300h
    0xBF, 0x00, 0x03,  // mov di, 0300h
};

struct RefusedCase {
  const char* name;
  std::vector<std::uint8_t> image;
  const char* refusal;  // on the 8086: the instruction's bytes and address
  const char* on_386;   // on the 386: a part of the failure's message, or "no failure"
};

void PrintTo(const RefusedCase& refused, std::ostream* out) {
  *out << refused.name;
}

const RefusedCase kRefused[] = {
    {"0F_movzx", then_exit({0x0F, 0xB6, 0xC0}), "(0F B6 C0) at 1000:0100", "no failure"},
    {"60_pusha", then_exit({0x60}), "(60) at 1000:0100", "no failure"},
    {"61_popa", then_exit(kPushEightWords + std::vector<std::uint8_t>{0x61}), "(61) at 1000:0108",
     "no failure"},
    {"62_bound",
     program(
         {{kStart, std::vector<std::uint8_t>{0x62, 0x06, 0x00, 0x02} + kExit},  // bound ax, [0200h]
          {0x0200, {0x00, 0x80, 0xFF, 0x7F}}}),
     "(62 06 00 02) at 1000:0100", "no failure"},
    // ARPL does not exist in real mode: the emulator knows no length for it.
    {"63_arpl", then_exit({0x63, 0xC0}), "(63) at 1000:0100",
     "the emulated CPU stopped at 1000:0100"},
    {"64_fs", then_exit({0x64, 0x8B, 0x07}), "(64 8B 07) at 1000:0100", "no failure"},
    {"65_gs", then_exit({0x65, 0xA1, 0x00, 0x02}), "(65 A1 00 02) at 1000:0100", "no failure"},
    {"66_operand_size", then_exit({0x66, 0x40}), "(66 40) at 1000:0100", "no failure"},
    {"67_address_size", then_exit({0x67, 0x8D, 0x00}), "(67 8D 00) at 1000:0100", "no failure"},
    {"66_after_a_segment", then_exit({0x2E, 0x66, 0xA1, 0x00, 0x02}),
     "(2E 66 A1 00 02) at 1000:0100", "no failure"},
    {"67_after_two_segments", then_exit({0x26, 0x36, 0x67, 0x8D, 0x00}),
     "(26 36 67 8D 00) at 1000:0100", "no failure"},
    {"68_push_word", then_exit({0x68, 0x34, 0x12}), "(68 34 12) at 1000:0100", "no failure"},
    {"69_imul_word", then_exit({0x69, 0xC0, 0x03, 0x00}), "(69 C0 03 00) at 1000:0100",
     "no failure"},
    {"6A_push_byte", then_exit({0x6A, 0x05}), "(6A 05) at 1000:0100", "no failure"},
    {"6B_imul_byte", then_exit({0x6B, 0xC0, 0x03}), "(6B C0 03) at 1000:0100", "no failure"},
    {"6C_insb", then_exit(kPortAndBuffer + std::vector<std::uint8_t>{0x6C}), "(6C) at 1000:0109",
     "no failure"},
    {"6D_insw", then_exit(kPortAndBuffer + std::vector<std::uint8_t>{0x6D}), "(6D) at 1000:0109",
     "no failure"},
    {"6E_outsb", then_exit(kPortAndBuffer + std::vector<std::uint8_t>{0x6E}), "(6E) at 1000:0109",
     "no failure"},
    {"6F_outsw", then_exit(kPortAndBuffer + std::vector<std::uint8_t>{0x6F}), "(6F) at 1000:0109",
     "no failure"},
    {"C0_shift_byte", then_exit({0xC0, 0xE0, 0x03}), "(C0 E0 03) at 1000:0100", "no failure"},
    {"C1_shift_word", then_exit({0xC1, 0xE0, 0x03}), "(C1 E0 03) at 1000:0100", "no failure"},
    {"C8_enter", then_exit({0xC8, 0x04, 0x00, 0x00}), "(C8 04 00 00) at 1000:0100", "no failure"},
    {"C9_leave", then_exit({0x89, 0xE5, 0xC9}), "(C9) at 1000:0102", "no failure"},  // mov bp, sp
};

class RefusedOn8086Test : public EmulatedEngineTest,
                          public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOn8086Test, RunFailsNamingTheInstruction) {
  const std::string message = failure_of(GetParam().image, on(pcsim::Cpu::i8086));

  EXPECT_NE(message.find(std::string("not an 8086 instruction ") + GetParam().refusal),
            std::string::npos)
      << message;
  EXPECT_FALSE(machine.dos.ended);
}

TEST_P(RefusedOn8086Test, RunGoesOnOnThe386) {
  const std::string message = failure_of(GetParam().image, on(pcsim::Cpu::i386));

  EXPECT_NE(message.find(GetParam().on_386), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Encodings, RefusedOn8086Test, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

// The neighbours of the refused encodings, and every 8086 prefix.
TEST_F(EmulatedEngineTest, NeighboursOfTheRefusedEncodingsRunOnThe8086) {
  const std::string message =
      failure_of(then_exit({
                     0x0E,                                // push cs
                     0x1F,                                // pop ds
                     0x50,                                // push ax
                     0x5F,                                // pop di
                     0x70, 0x00,                          // jo $+2
                     0x7F, 0x00,                          // jg $+2
                     0xBF, 0x00, 0x03,                    // mov di, 0300h
                     0xC6, 0x06, 0x00, 0x02, 0x01,        // mov byte [0200h], 1
                     0xC7, 0x06, 0x02, 0x02, 0x34, 0x12,  // mov word [0202h], 1234h
                     0xD1, 0xE0,                          // shl ax, 1
                     0xD3, 0xE0,                          // shl ax, cl
                     0x26, 0xA1, 0x00, 0x02,              // mov ax, es:[0200h]
                     0x2E, 0xA1, 0x00, 0x02,              // mov ax, cs:[0200h]
                     0x36, 0xA1, 0x00, 0x02,              // mov ax, ss:[0200h]
                     0x3E, 0xA1, 0x00, 0x02,              // mov ax, ds:[0200h]
                     0xF0, 0xFF, 0x06, 0x00, 0x02,        // lock inc word [0200h]
                     0x31, 0xC9,                          // xor cx, cx
                     0xF3, 0xAA,                          // rep stosb
                     0xF2, 0xAE,                          // repne scasb
                     0xE8, 0x00, 0x00,                    // call $+3
                     0x5B,                                // pop bx
                 }),
                 on(pcsim::Cpu::i8086));

  EXPECT_EQ(message, "no failure");
  EXPECT_EQ(word(0x200), 2);
}

TEST_F(EmulatedEngineTest, X87GuardAppliesOnThe8086Too) {
  const std::string message = failure_of(then_exit({0x66, 0xDB, 0xE3}), on(pcsim::Cpu::i8086));

  EXPECT_NE(message.find("x87 instruction (66 DB E3) at 1000:0100"), std::string::npos) << message;
}

// ---- Counts ----

struct CountCase {
  const char* name;
  std::vector<std::uint8_t> image;
  std::uint64_t instructions;
};

void PrintTo(const CountCase& count, std::ostream* out) {
  *out << count.name;
}

const CountCase kCounts[] = {
    {"exit_alone", kExit, 2},
    {"repeated_string_instruction_counts_once",
     program({{kStart,
               std::vector<std::uint8_t>{
                   0xB0, 0xEE,        // mov al, 0EEh
                   0xB9, 0x05, 0x00,  // mov cx, 5
                   0xBF, 0x00, 0x03,  // mov di, 0300h
                   0xF3, 0xAA,        // rep stosb
               } + kExit}}),
     4 + 2},
    {"loop_counts_every_round",
     program({{kStart,
               std::vector<std::uint8_t>{
                   0xB9, 0x03, 0x00,  // mov cx, 3
                   0xE2, 0xFE,        // loop $
               } + kExit}}),
     1 + 3 + 2},
};

class CountTest : public EmulatedEngineTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, InstructionsAreCounted) {
  run(GetParam().image);

  EXPECT_EQ(stats.instructions, GetParam().instructions);
  EXPECT_EQ(stats.pause_instructions, 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, CountTest, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<CountCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EmulatedEngineTest, RepeatedStringInstructionDoesItsWork) {
  run(kCounts[1].image);
  EXPECT_EQ(
      std::vector<std::uint8_t>(machine.memory.begin() + 0x10300, machine.memory.begin() + 0x10306),
      (std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0x00}));
}

TEST_F(EmulatedEngineTest, ProfileCountsByOffset) {
  pcsim::EmulationSettings settings;
  settings.profile = true;
  run(kCounts[2].image, settings);

  ASSERT_EQ(stats.by_offset.size(), 0x10000u);
  EXPECT_EQ(stats.by_offset[0x100], 1u);
  EXPECT_EQ(stats.by_offset[0x103], 3u);
  EXPECT_EQ(stats.by_offset[0x105], 1u);
}

// Reads the timer's tick count `reads` times, `rounds` rounds of a LOOP
// before each read after the first, then ends.
std::vector<std::uint8_t> tick_reads(std::uint8_t reads, std::uint8_t rounds) {
  std::vector<std::uint8_t> code = {
      0x31, 0xC0,  // xor ax, ax
      0xCD, 0x1A,  // int 1Ah
  };
  for (std::uint8_t read = 1; read < reads; ++read) {
    code = code + std::vector<std::uint8_t>{
                      0xB9, rounds, 0x00,  // mov cx, rounds
                      0xE2, 0xFE,          // loop $
                      0x31, 0xC0,          // xor ax, ax
                      0xCD, 0x1A,          // int 1Ah
                  };
  }
  return program({{kStart, code + kExit}});
}

struct TickReadCase {
  std::uint8_t reads;
  std::uint8_t rounds;
  std::uint64_t pause_instructions;  // after the first INT 1Ah, up to the last one
};

// "reads_2_rounds_7".
std::string case_name(const TickReadCase& wait) {
  return "reads_" + std::to_string(wait.reads) + "_rounds_" + std::to_string(wait.rounds);
}

void PrintTo(const TickReadCase& wait, std::ostream* out) {
  *out << case_name(wait);
}

class TickReadTest : public EmulatedEngineTest, public testing::WithParamInterface<TickReadCase> {};

TEST_P(TickReadTest, TheWaitOnTheTimerIsThePause) {
  machine.timer.ticks = 100;
  run(tick_reads(GetParam().reads, GetParam().rounds));

  EXPECT_EQ(stats.pause_instructions, GetParam().pause_instructions);
  EXPECT_EQ(machine.timer.reads, GetParam().reads);
  EXPECT_EQ(machine.timer.ticks, 100u + GetParam().reads);
  std::vector<std::string> requests(GetParam().reads, "1A/00");
  requests.push_back("21/4C");
  EXPECT_EQ(machine.dos.requests, requests);
}

INSTANTIATE_TEST_SUITE_P(Waits, TickReadTest,
                         testing::Values(TickReadCase{1, 0, 0}, TickReadCase{2, 7, 1 + 7 + 2},
                                         TickReadCase{3, 2, 2 * (1 + 2 + 2)}),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
