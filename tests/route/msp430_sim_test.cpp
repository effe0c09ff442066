// The MSP430 driver against what the MSP430's instructions are defined to
// do: flags, byte forms, memory order, labels placed by the loader, a large
// batch kept apart case by case, and cases that never return.
#include "msp430_sim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using route::assemble_msp430;
using route::Msp430Case;
using route::Msp430Outcome;
using route::Msp430Program;
using route::run_msp430;

Msp430Case call(std::uint16_t entry, std::uint16_t r12, std::uint16_t r13 = 0) {
  Msp430Case one;
  one.entry = entry;
  one.registers[12] = r12;
  one.registers[13] = r13;
  return one;
}

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

TEST(Msp430Sim, AddSetsCarryZeroNegativeAndOverflowAsDefined) {
  const Msp430Program program = assemble_msp430("add r13, r12\nret\n");
  const std::uint16_t edges[] = {0, 1, 0x7FFF, 0x8000, 0x8001, 0xFFFF};
  std::vector<Msp430Case> cases;
  for (std::uint16_t a : edges)
    for (std::uint16_t b : edges) cases.push_back(call(program.load_address, a, b));

  const std::vector<Msp430Outcome> outcomes = run_msp430(program, cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::uint32_t a = cases[i].registers[12];
    const std::uint32_t b = cases[i].registers[13];
    const std::uint32_t sum = a + b;
    std::uint16_t flags = 0;
    if (sum > 0xFFFF) flags |= route::kMsp430Carry;
    if ((sum & 0xFFFF) == 0) flags |= route::kMsp430Zero;
    if ((sum & 0x8000) != 0) flags |= route::kMsp430Negative;
    if (((a ^ sum) & (b ^ sum) & 0x8000) != 0) flags |= route::kMsp430Overflow;
    SCOPED_TRACE(hex(a) + " + " + hex(b));
    ASSERT_TRUE(outcomes[i].returned) << outcomes[i].failure;
    EXPECT_EQ(outcomes[i].registers[12], sum & 0xFFFF);
    EXPECT_EQ(outcomes[i].registers[13], b);
    EXPECT_EQ(outcomes[i].registers[route::kMsp430Sr], flags);
  }
}

struct InstructionFact {
  const char* instruction;
  std::uint16_t r12, r13;
  std::uint16_t r12_after, sr_after;
};

// From the instruction set's definitions: byte forms write the low byte
// and clear the high one, and take their flags from bit 7.
constexpr std::uint16_t C = route::kMsp430Carry, Z = route::kMsp430Zero, N = route::kMsp430Negative;
const InstructionFact kInstructionFacts[] = {
    {"mov.b r13, r12", 0xFFFF, 0x1234, 0x0034, 0},
    {"add.b r13, r12", 0x12FF, 0x0001, 0x0000, C | Z},
    {"swpb r12", 0x1234, 0, 0x3412, 0},
    {"sxt r12", 0x0080, 0, 0xFF80, N | C},
    {"rra r12", 0x8001, 0, 0xC000, N | C},
    {"cmp r13, r12", 0x0001, 0x0002, 0x0001, N},
    {"sub r13, r12", 0x0002, 0x0001, 0x0001, C},
};

TEST(Msp430Sim, SingleInstructionsLeaveTheirDefinedResults) {
  for (const InstructionFact& fact : kInstructionFacts) {
    SCOPED_TRACE(fact.instruction);
    const Msp430Program program = assemble_msp430(std::string(fact.instruction) + "\nret\n");
    const Msp430Outcome outcome =
        run_msp430(program, {call(program.load_address, fact.r12, fact.r13)})[0];
    ASSERT_TRUE(outcome.returned) << outcome.failure;
    EXPECT_EQ(outcome.registers[12], fact.r12_after);
    EXPECT_EQ(outcome.registers[route::kMsp430Sr], fact.sr_after);
  }
}

TEST(Msp430Sim, IndexedWordStoreLandsLowByteFirst) {
  const Msp430Program program = assemble_msp430("mov r12, 2(r13)\nret\n");
  Msp430Case one = call(program.load_address, 0xBEEF, 0x2000);
  one.writes = {{0x2000, std::vector<std::uint8_t>(6, 0xAA)}};
  one.reads = {{0x2000, 6}, {0x2003, 1}};

  const Msp430Outcome outcome = run_msp430(program, {one})[0];
  ASSERT_TRUE(outcome.returned) << outcome.failure;
  EXPECT_EQ(outcome.reads.at(0), (std::vector<std::uint8_t>{0xAA, 0xAA, 0xEF, 0xBE, 0xAA, 0xAA}));
  EXPECT_EQ(outcome.reads.at(1), std::vector<std::uint8_t>{0xBE});
}

// Absolute immediates and addresses, a symbolic (PC-relative) operand, a
// call, a jump to a global label and a data word holding an address: all
// placed by the loader, so the code runs alike wherever it is loaded.
constexpr const char* kLabelsSource = R"(
  .globl finish, table
start:
  mov #table, r15
  mov &table, r14
  mov table+2, r13
  call #twice
  jmp finish
  mov #0xDEAD, r4
finish:
  ret
twice:
  rla r12
  ret
table:
  .word 0x1234, table
)";

TEST(Msp430Sim, LabelsResolveForTheLoadAddress) {
  for (std::uint16_t load_address : {std::uint16_t{0x4400}, std::uint16_t{0x8002}}) {
    SCOPED_TRACE(hex(load_address));
    const Msp430Program program = assemble_msp430(kLabelsSource, load_address);
    const std::uint16_t table = program.symbol("table");
    EXPECT_EQ(program.symbol("start"), load_address);
    EXPECT_LT(table, load_address + program.image.size());

    Msp430Case one = call(program.symbol("start"), 21);
    one.registers[4] = 0x4444;
    const Msp430Outcome outcome = run_msp430(program, {one})[0];
    ASSERT_TRUE(outcome.returned) << outcome.failure;
    EXPECT_EQ(outcome.registers[15], table);
    EXPECT_EQ(outcome.registers[14], 0x1234);
    EXPECT_EQ(outcome.registers[13], table);
    EXPECT_EQ(outcome.registers[12], 42);
    EXPECT_EQ(outcome.registers[4], 0x4444);
  }
}

// Every case adds, stores the sum and bumps a counter in the image, which
// each case must find as assembled.
constexpr const char* kBatchSource = R"(
  add r13, r12
  mov r12, 0(r14)
  add #1, &calls
  mov &calls, r15
  ret
calls:
  .word 41
)";

TEST(Msp430Sim, LargeBatchKeepsEveryCaseToItself) {
  const Msp430Program program = assemble_msp430(kBatchSource);
  constexpr std::uint16_t kSlot = 0x3000;
  std::vector<Msp430Case> cases;
  for (std::uint16_t i = 0; i < 2000; ++i) {
    Msp430Case one = call(program.load_address, i, static_cast<std::uint16_t>(i * 7));
    for (int reg = 4; reg < 12; ++reg)
      one.registers[reg] = static_cast<std::uint16_t>(i * 31 + reg);
    one.registers[14] = kSlot;
    one.registers[route::kMsp430Sp] = static_cast<std::uint16_t>(0xF000 - 2 * (i % 16));
    one.reads = {{kSlot, 2}};
    cases.push_back(one);
  }

  const std::vector<Msp430Outcome> outcomes = run_msp430(program, cases);
  ASSERT_EQ(outcomes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const Msp430Outcome& outcome = outcomes[i];
    const std::uint16_t sum = static_cast<std::uint16_t>(i * 8);
    ASSERT_TRUE(outcome.returned) << outcome.failure;
    EXPECT_EQ(outcome.registers[12], sum);
    EXPECT_EQ(outcome.registers[15], 42);
    EXPECT_EQ(outcome.registers[route::kMsp430Sp], cases[i].registers[route::kMsp430Sp]);
    for (int reg = 4; reg < 12; ++reg) EXPECT_EQ(outcome.registers[reg], cases[i].registers[reg]);
    EXPECT_EQ(outcome.reads.at(0),
              (std::vector<std::uint8_t>{static_cast<std::uint8_t>(sum),
                                         static_cast<std::uint8_t>(sum >> 8)}));
  }
}

constexpr const char* kStopsSource = R"(
countdown:
  dec r12
  jnz countdown
  ret
spin:
  jmp spin
illegal:
  .word 0
sleep:
  bis #0x10, sr
  ret
)";

struct Stop {
  const char* entry;
  std::uint16_t r12;
  std::uint32_t instruction_limit;
  bool faults;
  const char* failure;  // a part of it; empty when the case returns
};

// countdown from n takes 2n + 1 instructions, its return included.
const Stop kStops[] = {
    {"countdown", 10, 21, false, ""},
    {"countdown", 10, 20, false, "did not return within 20 instructions"},
    {"spin", 0, 5000, false, "did not return within 5000 instructions"},
    {"countdown", 1, 3, false, ""},
    {"illegal", 0, 5000, true, "unknown single-operand opcode"},
    {"countdown", 2, 5, false, ""},
    {"sleep", 0, 5000, false, "SR 0x10"},
    {"countdown", 3, 7, false, ""},
};

TEST(Msp430Sim, CasesThatDoNotReturnAreReportedAndTheBatchGoesOn) {
  const Msp430Program program = assemble_msp430(kStopsSource);
  std::vector<Msp430Case> cases;
  for (const Stop& stop : kStops) {
    cases.push_back(call(program.symbol(stop.entry), stop.r12));
    cases.back().instruction_limit = stop.instruction_limit;
    cases.back().reads = {{0x3000, 2}};
  }

  const std::vector<Msp430Outcome> outcomes = run_msp430(program, cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Stop& stop = kStops[i];
    const Msp430Outcome& outcome = outcomes[i];
    SCOPED_TRACE(std::string(stop.entry) + " limit " + std::to_string(stop.instruction_limit));
    const bool returns = std::string(stop.failure).empty();
    EXPECT_EQ(outcome.returned, returns) << outcome.failure;
    EXPECT_EQ(outcome.faulted, stop.faults);
    EXPECT_EQ(outcome.reads.size(), stop.faults ? 0u : 1u);
    if (returns) {
      EXPECT_EQ(outcome.failure, "");
      EXPECT_EQ(outcome.registers[12], 0);
    } else {
      EXPECT_NE(outcome.failure.find(stop.failure), std::string::npos) << outcome.failure;
    }
  }
}

TEST(Msp430Sim, RefusesSourceItCannotPlace) {
  const std::pair<const char*, const char*> sources[] = {
      {"bogus r12\n", "llvm-mc refused"},
      {".data\n.word 1\n", "keep the code and its data in .text"},
      {"call #nowhere\n", "undefined symbol nowhere"},
  };
  for (const auto& [source, message] : sources) {
    try {
      assemble_msp430(source);
      ADD_FAILURE() << "assembled " << source;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

TEST(Msp430Sim, RefusesCasesOutsideTheUsableMemory) {
  const Msp430Program program = assemble_msp430("ret\n");
  Msp430Case into_reserved = call(program.load_address, 0);
  into_reserved.writes = {{route::kMsp430ReservedStart - 1, {1, 2}}};
  Msp430Case from_peripherals = call(program.load_address, 0);
  from_peripherals.reads = {{0x01FF, 2}};
  Msp430Case odd_stack = call(program.load_address, 0);
  odd_stack.registers[route::kMsp430Sp] = 0x3001;
  for (const Msp430Case& one : {into_reserved, from_peripherals, odd_stack})
    EXPECT_THROW(run_msp430(program, {call(program.load_address, 0), one}), std::invalid_argument);
}

}  // namespace
