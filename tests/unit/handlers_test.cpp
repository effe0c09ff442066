// The handlers of the built QUORVANE.COM. The divide-fault handler: a
// division by zero in the 16-bit helper is reported at the helper's DIV
// whether the processor returns past the DIV (8086) or at it (386), and the
// end gives back the replaced vectors and the break check. The overflow
// trap: reported as an overflow, past the INTO. The critical-error
// handler: it answers Fail exactly where the simulated DOS carries Fail
// out, and Ignore elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "nasm_map.h"
#include "pcsim/engine.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "sim/services.h"
#include "support/built_map.h"
#include "support/engines.h"
#include "support/screen_text.h"
#include "support/wording.h"

namespace {

struct Processor {
  const char* name;
  pcsim::Cpu cpu;
};

void PrintTo(const Processor& processor, std::ostream* out) {
  *out << processor.name;
}

constexpr std::uint16_t kImageStart = 0x100;
constexpr std::uint8_t kReplacedVectors[] = {0x00, 0x04, 0x24};

std::uint16_t driver_address(const route::SymbolTable& symbols) {
  return route::address_of_function(symbols, "app::program_driver()");
}

// The built image with `code` at the start of app::program_driver, which
// start-up calls once the handlers are in place.
std::vector<std::uint8_t> with_driver_code(std::vector<std::uint8_t> image,
                                           const route::SymbolTable& symbols,
                                           const std::vector<std::uint8_t>& code) {
  std::copy(code.begin(), code.end(), image.begin() + (driver_address(symbols) - kImageStart));
  return image;
}

// The driver made to divide 1 by 0 through the 16-bit unsigned helper.
std::vector<std::uint8_t> dividing_by_zero(std::vector<std::uint8_t> image,
                                           const route::SymbolTable& symbols) {
  const std::uint16_t helper = route::address_of(symbols, "__mspabi_divu");
  constexpr std::uint16_t kLength = 8;
  const auto relative = static_cast<std::uint16_t>(helper - (driver_address(symbols) + kLength));
  // mov ax, 1; xor dx, dx; call __mspabi_divu
  return with_driver_code(
      std::move(image), symbols,
      {0xB8, 0x01, 0x00, 0x31, 0xD2, 0xE8, sim::low(relative), sim::high(relative)});
}

// Upper-case hexadecimal digits, leading zeros kept.
std::string hex(unsigned value, int digits) {
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += "0123456789ABCDEF"[(value >> shift) & 0xF];
  return text;
}

// The replaced vectors as "number=segment:offset".
std::vector<std::string> replaced_vectors(const sim::Machine& machine) {
  std::vector<std::string> entries;
  for (std::uint8_t vector : kReplacedVectors) {
    entries.push_back(hex(vector, 2) + "=" + hex(sim::word_at(machine, vector * 4u + 2), 4) + ":" +
                      hex(sim::word_at(machine, vector * 4u), 4));
  }
  return entries;
}

std::vector<std::string> screen_lines(const sim::Machine& machine) {
  std::vector<std::string> lines;
  for (std::uint8_t row = 0; row < sim::screen_rows(machine); ++row) {
    lines.push_back(testing_support::screen_line(machine, row));
  }
  return lines;
}

class BuiltProgramDivideFault : public testing::TestWithParam<Processor> {};

TEST_P(BuiltProgramDivideFault, ReportNamesTheHelpersDivide) {
  const std::vector<std::uint8_t> built = pcsim::read_com_file(pcsim::built_com_path());
  const route::SymbolTable symbols = route::read_nasm_map(testing_support::built_map_path());
  const std::uint16_t divide = route::address_of(symbols, "__mspabi_divu.divide");
  // DIV BX, the two-byte register form that the handler steps back over.
  ASSERT_EQ(built.at(divide - kImageStart), 0xF7);
  ASSERT_EQ(built.at(divide - kImageStart + 1), 0xF3);

  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  machine.dos.break_check = true;
  machine.dos.keys_after_flush = {'x'};
  sim::build_psp(machine, sim::typed_tail(""));
  const std::vector<std::string> vectors_before = replaced_vectors(machine);
  pcsim::EmulationSettings settings;
  settings.cpu = GetParam().cpu;

  pcsim::run_emulated(machine, dividing_by_zero(built, symbols), settings);

  ASSERT_TRUE(machine.dos.ended) << "the program never ended";
  EXPECT_EQ(machine.dos.exit_code, 2);
  const std::string location = hex(sim::kProgramSegment, 4) + ":" + hex(divide, 4);
  std::vector<std::string> expected = {
      "", testing_support::report_line(testing_support::messages::kDivisionByZero, location), "",
      testing_support::kClosingPrompt};
  expected.resize(sim::screen_rows(machine));
  EXPECT_EQ(screen_lines(machine), expected);
  EXPECT_EQ(machine.timer.reads, 6) << "the closing prompt's pause: a read, then five changes";
  EXPECT_TRUE(machine.dos.type_ahead.empty() && machine.dos.keys_after_flush.empty())
      << "the closing prompt read no key";
  EXPECT_EQ(replaced_vectors(machine), vectors_before);
  EXPECT_TRUE(machine.dos.break_check);
}

INSTANTIATE_TEST_SUITE_P(BothProcessors, BuiltProgramDivideFault,
                         testing::Values(Processor{"i8086", pcsim::Cpu::i8086},
                                         Processor{"i386", pcsim::Cpu::i386}),
                         [](const testing::TestParamInfo<Processor>& info) {
                           return std::string(info.param.name);
                         });

// INTO traps after itself on every processor, so the report names the
// instruction that follows it, with the overflow's own message.
TEST(BuiltProgramOverflowTrap, ReportsOverflowPastTheInto) {
  const route::SymbolTable symbols = route::read_nasm_map(testing_support::built_map_path());
  // mov al, 7Fh; add al, 1 (signed overflow); into
  const std::vector<std::uint8_t> code = {0xB0, 0x7F, 0x04, 0x01, 0xCE};
  const auto after_into = static_cast<std::uint16_t>(driver_address(symbols) + code.size());
  sim::Machine machine;
  sim::power_on(machine);
  machine.dos.keys_after_flush = {'x'};
  sim::build_psp(machine, sim::typed_tail(""));

  pcsim::run_emulated(
      machine, with_driver_code(pcsim::read_com_file(pcsim::built_com_path()), symbols, code),
      pcsim::EmulationSettings{});

  ASSERT_TRUE(machine.dos.ended) << "the program never ended";
  EXPECT_EQ(machine.dos.exit_code, 2);
  EXPECT_EQ(testing_support::screen_line(machine, 1), "Overflow in module KELDOR   at address " +
                                                          hex(sim::kProgramSegment, 4) + ":" +
                                                          hex(after_into, 4));
}

struct DosVersion {
  std::uint8_t major;
  std::uint8_t minor;
};

void PrintTo(const DosVersion& version, std::ostream* out) {
  *out << int{version.major} << "." << (version.minor < 10 ? "0" : "") << int{version.minor};
}

class BuiltProgramCriticalError : public testing::TestWithParam<DosVersion> {};

// The printer times out on the third write, once: DOS asks the handler,
// which records the fault for the run-time error report that ends the run.
TEST_P(BuiltProgramCriticalError, AnswersFailWhereDosCarriesItOut) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  machine.dos.major = GetParam().major;
  machine.dos.minor = GetParam().minor;
  machine.dos.output = sim::Device::printer;
  machine.dos.output_fault = {2, 1, false, 0x02};
  sim::build_psp(machine, sim::typed_tail(""));

  testing_support::run_built_com(machine);

  ASSERT_TRUE(machine.dos.ended) << "the program never ended";
  EXPECT_EQ(machine.dos.exit_code, 2);
  std::vector<std::string> answers;
  std::copy_if(machine.dos.requests.begin(), machine.dos.requests.end(),
               std::back_inserter(answers),
               [](const std::string& request) { return request.rfind("24/", 0) == 0; });
  const std::uint8_t expected = sim::carries_out_fail(machine.dos) ? 3 : 0;
  // AH: a character device, a write, Fail, Retry and Ignore allowed.
  EXPECT_EQ(answers, std::vector<std::string>{"24/B9=" + sim::hex_byte(expected)});
}

INSTANTIATE_TEST_SUITE_P(DosVersions, BuiltProgramCriticalError,
                         testing::Values(DosVersion{2, 11}, DosVersion{3, 0}, DosVersion{3, 10},
                                         DosVersion{3, 30}, DosVersion{5, 0}),
                         [](const testing::TestParamInfo<DosVersion>& info) {
                           return "dos_" + std::to_string(info.param.major) + "_" +
                                  (info.param.minor < 10 ? "0" : "") +
                                  std::to_string(info.param.minor);
                         });

}  // namespace
