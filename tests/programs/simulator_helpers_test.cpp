// The MSP430 side's own run-time helpers (msp430/helpers.c), compiled as
// the whole-program tests link them, on mspdebug's simulator against the
// host's arithmetic: every helper on edge values and a seeded sample, and
// the copies over overlapping and apart ranges. The differential holds the
// 8086 helpers against these, so they must be right on their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "flat_runner.h"
#include "helper_operations.h"
#include "msp430_sim.h"

namespace {

using route::Helper;
using route::Msp430Case;
using route::Shape;

constexpr std::uint16_t kLoadAddress = 0x4400;
constexpr std::uint16_t kCallerStack = 0xF000;
// Where the pointer that __mulosi4 takes on the stack points.
constexpr std::uint16_t kOverflowInt = 0xF100;
constexpr std::uint32_t kInstructionLimit = 20000;
constexpr std::uint32_t kSeed = 20240601;
constexpr int kSampleSize = 600;
constexpr std::size_t kEdgePairs = 2500;
constexpr int kReportedMismatches = 10;

// The helpers linked at kLoadAddress (HELPERS_IMAGE) and their addresses
// as llvm-nm lists them (HELPERS_SYMBOLS: "0000464c T __mspabi_divi").
route::Msp430Program helpers_program() {
  route::Msp430Program program;
  program.load_address = kLoadAddress;
  program.image = route::read_binary(HELPERS_IMAGE);
  std::ifstream symbols(HELPERS_SYMBOLS);
  std::string address;
  std::string kind;
  std::string name;
  while (symbols >> address >> kind >> name)
    program.symbols[name] = static_cast<std::uint16_t>(std::stoul(address, nullptr, 16));
  return program;
}

const route::Msp430Program& program() {
  static const route::Msp430Program helpers = helpers_program();
  return helpers;
}

Msp430Case call_of(const Helper& helper, route::Operands operands) {
  Msp430Case call;
  call.entry = program().symbol(helper.name);
  call.instruction_limit = kInstructionLimit;
  call.registers[route::kMsp430Sp] = kCallerStack;
  call.registers[12] = static_cast<std::uint16_t>(operands.a);
  if (helper.shape == Shape::kWords) {
    call.registers[13] = static_cast<std::uint16_t>(operands.b);
    return call;
  }
  call.registers[13] = static_cast<std::uint16_t>(operands.a >> 16);
  call.registers[14] = static_cast<std::uint16_t>(operands.b);
  if (helper.shape == Shape::kLongByCount) return call;
  call.registers[15] = static_cast<std::uint16_t>(operands.b >> 16);
  if (helper.shape == Shape::kLongsWithOverflow) {
    // The pointer is the first word on the caller's stack; the int it
    // names starts neither 0 nor 1, so that a helper that leaves it shows.
    call.writes.push_back({kCallerStack, {kOverflowInt & 0xFF, kOverflowInt >> 8}});
    call.writes.push_back({kOverflowInt, {0x55, 0x55}});
    call.reads.push_back({kOverflowInt, 2});
  }
  return call;
}

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

testing::AssertionResult matches_host(const Helper& helper, route::Operands operands,
                                      const route::Msp430Outcome& outcome) {
  const std::string call =
      std::string(helper.name) + "(" + hex(operands.a) + ", " + hex(operands.b) + ")";
  if (!outcome.returned) return testing::AssertionFailure() << call << ": " << outcome.failure;
  const std::uint32_t mask = route::mask(route::first_operand_bits(helper));
  const std::uint32_t result =
      (std::uint32_t{outcome.registers[13]} << 16 | outcome.registers[12]) & mask;
  const std::uint32_t expected = helper.host(operands.a, operands.b) & mask;
  if (result != expected)
    return testing::AssertionFailure()
           << call << " gave " << hex(result) << ", the host " << hex(expected);
  if (helper.overflows) {
    const unsigned overflow = outcome.reads[0][0] | outcome.reads[0][1] << 8;
    if (overflow != (helper.overflows(operands.a, operands.b) ? 1u : 0u))
      return testing::AssertionFailure() << call << " set the overflow int to " << overflow;
  }
  return testing::AssertionSuccess();
}

// Pairs of edge values, then the sample; all of them in one run of the
// simulator, which takes about a millisecond a case. Of the 32-bit
// helpers' twenty thousand edge pairs every few is taken, each edge value
// still meeting a spread of the others.
std::vector<route::Operands> operands_for(const Helper& helper) {
  const std::vector<std::uint32_t> firsts = route::edge_values(route::first_operand_bits(helper));
  const std::vector<std::uint32_t> seconds = route::edge_second_operands(helper);
  const std::size_t stride = firsts.size() * seconds.size() / kEdgePairs + 1;
  std::vector<route::Operands> operands;
  for (std::size_t i = 0; i < firsts.size(); ++i)
    for (std::size_t j = 0; j < seconds.size(); ++j)
      if ((i + j) % stride == 0 && (!helper.divides || seconds[j] != 0))
        operands.push_back({firsts[i], seconds[j]});
  std::mt19937 random(kSeed);
  for (int i = 0; i < kSampleSize; ++i) operands.push_back(route::random_operands(random, helper));
  return operands;
}

class SimulatorHelperTest : public testing::TestWithParam<Helper> {};

TEST_P(SimulatorHelperTest, MatchesHostOnEdgeValuesAndSeededSample) {
  const Helper& helper = GetParam();
  const std::vector<route::Operands> operands = operands_for(helper);
  std::vector<Msp430Case> calls;
  for (const route::Operands& pair : operands) calls.push_back(call_of(helper, pair));
  const std::vector<route::Msp430Outcome> outcomes = route::run_msp430(program(), calls);
  int mismatches = 0;
  for (std::size_t i = 0; i < operands.size() && mismatches < kReportedMismatches; ++i) {
    const testing::AssertionResult result = matches_host(helper, operands[i], outcomes[i]);
    EXPECT_TRUE(result);
    if (!result) ++mismatches;
  }
}

std::string helper_name(const testing::TestParamInfo<Helper>& info) {
  return route::short_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Helpers, SimulatorHelperTest, testing::ValuesIn(route::kHelpers),
                         helper_name);

// memcpy, memmove and memset on a patterned block: each copy or fill of
// every length from 0 to 8 at offsets that overlap forwards, backwards
// and not at all, against the host's own.
TEST(SimulatorCopies, MatchHostOnOverlappingAndSeparateRanges) {
  constexpr std::uint16_t kBlock = 0xC000;
  constexpr std::uint16_t kBlockSize = 32;
  std::vector<std::uint8_t> pattern(kBlockSize);
  for (std::uint16_t i = 0; i < kBlockSize; ++i) pattern[i] = static_cast<std::uint8_t>(0xA0 + i);
  struct Copy {
    const char* function;
    std::uint16_t to;
    std::uint16_t from;  // for memset, the byte
    std::uint16_t count;
  };
  std::vector<Copy> copies;
  for (std::uint16_t count = 0; count <= 8; ++count) {
    for (const auto& [to, from] : {std::pair{4, 8}, std::pair{8, 4}, std::pair{6, 7},
                                   std::pair{7, 6}, std::pair{2, 20}, std::pair{5, 5}}) {
      copies.push_back(
          {"memmove", static_cast<std::uint16_t>(to), static_cast<std::uint16_t>(from), count});
      if (to + count <= from || from + count <= to)
        copies.push_back(
            {"memcpy", static_cast<std::uint16_t>(to), static_cast<std::uint16_t>(from), count});
    }
    copies.push_back({"memset", 9, 0x1E5, count});
  }
  std::vector<Msp430Case> calls;
  for (const Copy& copy : copies) {
    Msp430Case call;
    call.entry = program().symbol(copy.function);
    call.instruction_limit = kInstructionLimit;
    call.registers[route::kMsp430Sp] = kCallerStack;
    const bool fill = std::string(copy.function) == "memset";
    call.registers[12] = kBlock + copy.to;
    call.registers[13] = fill ? copy.from : kBlock + copy.from;
    call.registers[14] = copy.count;
    call.writes.push_back({kBlock, pattern});
    call.reads.push_back({kBlock, kBlockSize});
    calls.push_back(call);
  }
  const std::vector<route::Msp430Outcome> outcomes = route::run_msp430(program(), calls);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const Copy& copy = copies[i];
    std::vector<std::uint8_t> expected = pattern;
    if (std::string(copy.function) == "memset") {
      std::memset(expected.data() + copy.to, copy.from & 0xFF, copy.count);
    } else {
      std::memmove(expected.data() + copy.to, pattern.data() + copy.from, copy.count);
    }
    const std::string call = std::string(copy.function) + "(block+" + std::to_string(copy.to) +
                             ", " + std::to_string(copy.from) + ", " + std::to_string(copy.count) +
                             ")";
    ASSERT_TRUE(outcomes[i].returned) << call << ": " << outcomes[i].failure;
    EXPECT_EQ(outcomes[i].reads[0], expected) << call;
    EXPECT_EQ(outcomes[i].registers[12], kBlock + copy.to) << call << " returns its destination";
  }
}

}  // namespace
