// The MSP430 EABI arithmetic helpers of src/platform/dos/arithmetic.asm, run
// on the CPU emulator inside arithmetic_harness.asm, against the host's own
// arithmetic: edge values and a seeded sample for every helper, with every
// call checked for what a helper must keep; the divide fault on division by
// zero; and the table of the helpers' DIV instructions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "flat_runner.h"
#include "helper_operations.h"

namespace {

using route::CallResult;
using route::FlatRunner;
using route::Registers;

using route::edge_second_operands;
using route::edge_values;
using route::first_operand_bits;
using route::Helper;
using route::kHelpers;
using route::mask;
using route::Operands;
using route::random_operands;
using route::Shape;

// Each generator in these tests starts from this seed, so every run draws the same stream of
// numbers and a failure can be repeated.
constexpr std::uint32_t kSeed = 20240601;
constexpr int kSampleSize = 4000;
// Counted per test: the tenth mismatch ends it, so that a broken helper does not print thousands
// of them.
constexpr int kReportedMismatches = 10;
// A near call pushes its return address at 0xFFEE, just below this, so the word at 0xFFF0 is where
// a called helper finds its first stack argument.
constexpr std::uint16_t kCallerStack = 0xFFF0;
// Below the caller's stack pointer, where the helpers' own pushes go.
constexpr std::uint16_t kStackRoom = 0x100;
// In the caller's frame, above the stack argument: the int that
// kLongsWithOverflow's pointer names.
constexpr std::uint16_t kOverflowInt = kCallerStack + 2;

// What one call gave. When call.interrupt is set, the helper stopped midway: result is then
// whatever the registers held, and kept stays at its initial success because run() skips the
// check.
struct Outcome {
  std::uint32_t result = 0;
  std::uint16_t overflow = 0;  // the int the pointer argument names, for kLongsWithOverflow
  CallResult call;
  testing::AssertionResult kept = testing::AssertionSuccess();
};

// The helpers' wrapper on the emulator, its table of names read, and the
// memory outside it filled with a pattern, so that any stray write shows.
class Harness {
 public:
  // The image itself stays as loaded. Everything around it gets random bytes because a stray write
  // of 0 into zeroed memory would change nothing and go unseen.
  Harness() : image_(route::read_binary(ARITHMETIC_HARNESS)), runner_(image_) {
    read_symbols();
    std::mt19937 pattern(kSeed);
    std::vector<std::uint8_t>& memory = runner_.memory();
    for (std::size_t i = 0; i < memory.size(); ++i)
      if (i < FlatRunner::kLoadOffset || i >= FlatRunner::kLoadOffset + image_.size())
        memory[i] = static_cast<std::uint8_t>(pattern());
  }

  FlatRunner& runner() { return runner_; }

  // Throws rather than falling back to an address of 0, which a misspelt or missing name would
  // otherwise turn into a call.
  std::uint16_t symbol(const std::string& name) const {
    const auto found = symbols_.find(name);
    if (found == symbols_.end()) throw std::runtime_error(name + " is not in the wrapper's table");
    return found->second;
  }

  // The table is a run of words closed by a zero word. No entry can be 0 itself, as the image
  // starts at offset 100h.
  std::vector<std::uint16_t> divide_instructions() const {
    std::vector<std::uint16_t> addresses;
    for (std::uint16_t at = symbol("arithmetic_divide_instructions"); runner_.word(at) != 0;
         at += 2)
      addresses.push_back(runner_.word(at));
    return addresses;
  }

  // Calls the helper with its operands where the MSP430 EABI passes them
  // and noise in everything else, and checks what it must keep.
  Outcome run(const Helper& helper, std::uint32_t a, std::uint32_t b, std::mt19937& noise) {
    // These two MSP430 registers live in memory words, found through the wrapper's table, so they
    // are set with set_word() rather than through Registers.
    const std::uint16_t r11 = symbol("msp430_r11");
    const std::uint16_t r15 = symbol("msp430_r15");
    Registers in;
    for (std::uint16_t Registers::*field :
         {&Registers::ax, &Registers::bx, &Registers::cx, &Registers::dx, &Registers::si,
          &Registers::di, &Registers::bp})
      in.*field = static_cast<std::uint16_t>(noise());
    in.sp = kCallerStack;
    // Interrupts on and the status flags at random; the direction flag is clear.
    in.flags = static_cast<std::uint16_t>(0x0202 | (noise() & 0x08D5));
    // The noise in r15 stays for kWords and kLongByCount, so a helper of those shapes that reads
    // r15 gets a random value. The other shapes overwrite it below.
    runner_.set_word(r11, static_cast<std::uint16_t>(noise()));
    runner_.set_word(r15, static_cast<std::uint16_t>(noise()));
    in.ax = static_cast<std::uint16_t>(a);
    // Two words go in AX and DX. Otherwise a fills DX:AX and b starts in CX: a = 12345678h and b =
    // 9ABCDEF0h give AX = 5678h, DX = 1234h, CX = DEF0h and r15 = 9ABCh. With kLongByCount only
    // the low word of b is passed.
    if (helper.shape == Shape::kWords) {
      in.dx = static_cast<std::uint16_t>(b);
    } else {
      in.dx = static_cast<std::uint16_t>(a >> 16);
      in.cx = static_cast<std::uint16_t>(b);
      if (helper.shape != Shape::kLongByCount)
        runner_.set_word(r15, static_cast<std::uint16_t>(b >> 16));
    }
    // The memory words a helper may change besides its own stack. The stack argument at
    // kCallerStack is not among them, so a helper that overwrites it fails.
    std::vector<std::uint16_t> free_words{r11, r15};
    if (helper.shape == Shape::kLongsWithOverflow) {
      runner_.set_word(kCallerStack, kOverflowInt);
      // Neither 0 nor 1, so that a helper which leaves it alone shows.
      runner_.set_word(kOverflowInt, static_cast<std::uint16_t>(noise() | 2));
      free_words.push_back(kOverflowInt);
    }

    // A full copy, as memory() is the live segment that the call writes. It is taken after the
    // set_word() calls above, so that the test's own writes do not count as changes.
    const std::vector<std::uint8_t> before = runner_.memory();
    Outcome outcome;
    outcome.call = runner_.call(symbol(helper.name), in);
    const Registers& out = outcome.call.registers;
    // For kWords DX is left out, since the result is AX alone. For longs DX is widened before the
    // shift, so that a high word of 8000h or more does not shift into the sign bit of an int.
    outcome.result = helper.shape == Shape::kWords ? out.ax : std::uint32_t{out.dx} << 16 | out.ax;
    if (helper.shape == Shape::kLongsWithOverflow) outcome.overflow = runner_.word(kOverflowInt);
    // A call stopped by an interrupt has not unwound its stack or restored its registers, so
    // checking it would report false changes.
    if (!outcome.call.interrupt) outcome.kept = kept(in, outcome.call, before, free_words);
    return outcome;
  }

 private:
  // The table opens the image: each entry is an address word followed by a zero-terminated name,
  // and a zero address ends it. The inner loop also steps over the terminator, which leaves `at`
  // on the next entry, at an odd offset if need be.
  void read_symbols() {
    std::uint16_t at = FlatRunner::kLoadOffset;
    while (const std::uint16_t address = runner_.word(at)) {
      at += 2;
      std::string name;
      while (const char c = static_cast<char>(runner_.memory()[at++])) name += c;
      symbols_[name] = address;
    }
  }

  // Reports the first broken rule only. AX, BX, CX, DX, BP and the flags other than the direction
  // flag are not compared, so a helper may leave anything in them.
  testing::AssertionResult kept(const Registers& in, const CallResult& call,
                                const std::vector<std::uint8_t>& before,
                                const std::vector<std::uint16_t>& free_words) const {
    const Registers& out = call.registers;
    const route::Segments& segments = call.segments;
    const std::uint16_t segment = runner_.segment();
    if (segments.ds != segment || segments.es != segment || segments.ss != segment)
      return testing::AssertionFailure() << "a segment register changed";
    if (out.si != in.si || out.di != in.di || out.sp != in.sp)
      return testing::AssertionFailure()
             << "SI, DI, SP went from " << in.si << ", " << in.di << ", " << in.sp << " to "
             << out.si << ", " << out.di << ", " << out.sp;
    if (out.flags & route::kDirectionFlag)
      return testing::AssertionFailure() << "the direction flag is left set";
    const std::vector<std::uint8_t>& after = runner_.memory();
    // Visits each differing byte, resuming one past the last. Both vectors are the whole segment,
    // so the end of one bounds the other.
    auto changed = std::mismatch(after.begin(), after.end(), before.begin());
    for (; changed.first != after.end();
         changed = std::mismatch(changed.first + 1, after.end(), changed.second + 1)) {
      const auto i = static_cast<std::size_t>(changed.first - after.begin());
      // Both bytes of a free word count: for the overflow int at 0xFFF2 they are 0xFFF2 and
      // 0xFFF3.
      const bool free_word = std::any_of(free_words.begin(), free_words.end(),
                                         [i](std::uint16_t at) { return i == at || i == at + 1u; });
      // Offsets 0xFEF0 to 0xFFEF, the pushed return address included. A helper that goes deeper
      // fails as a stray write.
      const bool own_stack = i >= kCallerStack - kStackRoom && i < kCallerStack;
      if (!free_word && !own_stack)
        return testing::AssertionFailure() << "the byte at offset " << i << " changed";
    }
    return testing::AssertionSuccess();
  }

  // Must stay declared before runner_: members are initialised in this order, and runner_ is built
  // from the image.
  std::vector<std::uint8_t> image_;
  FlatRunner runner_;
  std::map<std::string, std::uint16_t> symbols_;
};

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIX32, value);
  return text;
}

// The most instructions one call took, and its operands.
struct WorstCase {
  std::uint64_t instructions = 0;
  Operands operands{};

  // Only a strictly larger count replaces the record, so among equals the first operands stay.
  void note(const Outcome& outcome, Operands called) {
    if (outcome.call.instructions <= instructions) return;
    instructions = outcome.call.instructions;
    operands = called;
  }

  void report(const Helper& helper) const {
    std::printf("%s: worst case %" PRIu64 " instructions, with %s and %s\n", helper.name,
                instructions, hex(operands.a).c_str(), hex(operands.b).c_str());
    testing::Test::RecordProperty("worst_case_instructions", std::to_string(instructions));
  }
};

// The helper's result against the host's, and whether it kept what it must.
testing::AssertionResult matches_host(Harness& harness, const Helper& helper, Operands operands,
                                      std::mt19937& noise, WorstCase* worst = nullptr) {
  const Outcome outcome = harness.run(helper, operands.a, operands.b, noise);
  const std::string call =
      std::string(helper.name) + "(" + hex(operands.a) + ", " + hex(operands.b) + ")";
  // Must come first: after an interrupt neither the result nor kept means anything.
  if (outcome.call.interrupt)
    return testing::AssertionFailure()
           << call << " raised interrupt " << int{outcome.call.interrupt->number};
  if (!outcome.kept) return testing::AssertionFailure() << call << ": " << outcome.kept.message();
  // The host function returns 32 bits. For a 16-bit helper a host value of FFFFFFFFh has to be cut
  // to FFFFh before it can equal AX.
  const std::uint32_t expected =
      helper.host(operands.a, operands.b) & mask(first_operand_bits(helper));
  if (outcome.result != expected)
    return testing::AssertionFailure()
           << call << " gave " << hex(outcome.result) << ", the host " << hex(expected);
  if (helper.overflows && outcome.overflow != helper.overflows(operands.a, operands.b))
    return testing::AssertionFailure() << call << " set the overflow int to " << outcome.overflow
                                       << ", the host " << helper.overflows(operands.a, operands.b);
  // Reached by matching calls only, so a failing call never sets the worst case.
  if (worst) worst->note(outcome, operands);
  return testing::AssertionSuccess();
}

std::string helper_name(const testing::TestParamInfo<Helper>& info) {
  return route::short_name(info.param);
}

class ArithmeticHelperTest : public testing::TestWithParam<Helper> {
 protected:
  // Counts a mismatch; true once enough are reported to stop.
  bool enough_mismatches(const testing::AssertionResult& result) {
    // EXPECT_TRUE records the failure and lets the test go on. The count rises only on a failure,
    // and since GoogleTest builds a new fixture for each test, it starts from 0 for each helper.
    EXPECT_TRUE(result);
    return !result && ++mismatches_ == kReportedMismatches;
  }

 private:
  int mismatches_ = 0;
};

TEST_P(ArithmeticHelperTest, MatchesHostOnEdgeValues) {
  const Helper& helper = GetParam();
  Harness harness;
  std::mt19937 noise(kSeed);
  WorstCase worst;
  for (std::uint32_t a : edge_values(first_operand_bits(helper))) {
    for (std::uint32_t b : edge_second_operands(helper)) {
      // A zero divisor raises the divide fault, which matches_host() counts as a mismatch;
      // ArithmeticDivisionTest covers it.
      if (helper.divides && b == 0) continue;
      if (enough_mismatches(matches_host(harness, helper, {a, b}, noise, &worst))) return;
    }
  }
  worst.report(helper);
}

TEST_P(ArithmeticHelperTest, MatchesHostOnSeededSample) {
  const Helper& helper = GetParam();
  Harness harness;
  std::mt19937 random(kSeed);
  WorstCase worst;
  // One generator serves both operands and noise: the operands are drawn before matches_host()
  // runs, then run() draws its noise. One more draw in run() therefore changes every later operand
  // pair. Nothing here skips a zero divisor, so random_operands() must not give one to a dividing
  // helper.
  for (int i = 0; i < kSampleSize; ++i)
    if (enough_mismatches(
            matches_host(harness, helper, random_operands(random, helper), random, &worst)))
      return;
  worst.report(helper);
}

INSTANTIATE_TEST_SUITE_P(Helpers, ArithmeticHelperTest, testing::ValuesIn(kHelpers), helper_name);

std::vector<Helper> division_helpers() {
  std::vector<Helper> helpers;
  std::copy_if(std::begin(kHelpers), std::end(kHelpers), std::back_inserter(helpers),
               [](const Helper& helper) { return helper.divides; });
  return helpers;
}

class ArithmeticDivisionTest : public testing::TestWithParam<Helper> {};

TEST_P(ArithmeticDivisionTest, DivisionByZeroRaisesTheDivideFaultAtAListedDivide) {
  const Helper& helper = GetParam();
  Harness harness;
  const std::vector<std::uint16_t> listed = harness.divide_instructions();
  std::mt19937 noise(kSeed);
  for (std::uint32_t dividend : edge_values(first_operand_bits(helper))) {
    const Outcome outcome = harness.run(helper, dividend, 0, noise);
    // ASSERT, not EXPECT, because the lines below dereference the interrupt.
    ASSERT_TRUE(outcome.call.interrupt) << helper.name << "(" << hex(dividend) << ", 0) gave "
                                        << hex(outcome.result) << " without a fault";
    EXPECT_EQ(outcome.call.interrupt->number, 0) << hex(dividend);
    // The emulator reports the address of the DIV itself, so it can be looked up in the table
    // unadjusted.
    EXPECT_NE(std::find(listed.begin(), listed.end(), outcome.call.interrupt->ip), listed.end())
        << helper.name << "(" << hex(dividend) << ", 0) faulted at " << outcome.call.interrupt->ip
        << ", not a listed DIV";
  }
}

INSTANTIATE_TEST_SUITE_P(Helpers, ArithmeticDivisionTest, testing::ValuesIn(division_helpers()),
                         helper_name);

constexpr std::uint8_t kGroup3Byte = 0xF6;  // F6h and F7h with ModR/M reg 6 are DIV, 7 IDIV
constexpr std::uint8_t kGroup3Word = 0xF7;

// The middle three bits of the ModR/M byte select the operation: F7 F3 (div bx) gives 6 and
// passes, F7 D0 (not ax) gives 2 and does not. The cast wraps offset FFFFh to 0, which keeps the
// index inside the segment.
bool is_divide(const std::vector<std::uint8_t>& memory, std::uint16_t at) {
  const std::uint8_t opcode = memory[at];
  const unsigned reg = memory[static_cast<std::uint16_t>(at + 1)] >> 3 & 7;
  return (opcode == kGroup3Byte || opcode == kGroup3Word) && (reg == 6 || reg == 7);
}

TEST(ArithmeticDivideTable, ListsTwoByteRegisterDividesOnly) {
  Harness harness;
  const std::vector<std::uint16_t> listed = harness.divide_instructions();
  // With an empty table the loops below would pass without checking anything.
  ASSERT_FALSE(listed.empty());
  const std::vector<std::uint8_t>& memory = harness.runner().memory();
  for (std::uint16_t at : listed) {
    EXPECT_TRUE(is_divide(memory, at)) << "offset " << at << " holds no DIV";
    // ModR/M mod 3: a register operand, so the instruction is two bytes.
    EXPECT_EQ(memory[at + 1] >> 6, 3) << "the DIV at " << at << " has a memory operand";
  }
  // The handler takes an address two bytes past a listed DIV for an 8086's
  // report of that DIV: a DIV right behind another would be misnamed on a
  // 286 and later.
  for (std::uint16_t at : listed) {
    // With DIVs listed at 0200h and 0202h, a reported 0202h could mean either one.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<std::uint16_t>(at + 2)), 0)
        << "a DIV starts right after the one at " << at;
  }
}

TEST(ArithmeticDivideTable, ListsEveryDivideTheHelpersExecute) {
  Harness harness;
  std::set<std::uint16_t> executed;
  const std::vector<std::uint8_t>& memory = harness.runner().memory();
  // Has to be set before the calls below. It looks at each instruction as it is about to run, so
  // data bytes that merely resemble a DIV are not collected.
  harness.runner().set_instruction_observer([&](std::uint16_t at) {
    if (is_divide(memory, at)) executed.insert(at);
  });
  std::mt19937 random(kSeed);
  for (const Helper& helper : kHelpers)
    for (int i = 0; i < kSampleSize / 8; ++i)
      ASSERT_TRUE(matches_host(harness, helper, random_operands(random, helper), random));
  const std::vector<std::uint16_t> listed = harness.divide_instructions();
  // Equality works both ways: a DIV that ran but is not listed fails, and so does a listed one
  // that no sampled call reached. A new DIV on a rare path therefore needs operands in the sample
  // that lead to it.
  EXPECT_EQ(executed, std::set<std::uint16_t>(listed.begin(), listed.end()));
}

}  // namespace
