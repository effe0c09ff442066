#include "runtime/conversions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/sim/sim_binding.h"
#include "runtime/program.h"
#include "runtime/text_space.h"
#include "sim/machine.h"
#include "support/program_ending.h"
#include "support/text_space_fixture.h"
#include "support/text_views.h"

namespace {

using runtime::TextView;
using namespace runtime::literals;

using testing_support::string_of;
using testing_support::view_of;

using ConversionsTest = testing_support::TextSpaceTest<1024>;

// ---- hex_text ----

struct HexTextCase {
  std::int32_t value;
  const char* digits;
};

const HexTextCase kHexTexts[] = {
    {0, "0"},
    {9, "9"},
    {10, "A"},
    {15, "F"},
    {16, "10"},
    {26, "1A"},
    {0x80, "80"},
    {153, "99"},
    {0x9A, "9A"},
    {255, "FF"},
    {256, "100"},
    {0x10000, "10000"},
    {0xABCDEF, "ABCDEF"},
    {0x0F000000, "F000000"},
    {0x10000000, "10000000"},
    {0x7FFFFFFF, "7FFFFFFF"},
    {-1, "FFFFFFFF"},
    {-256, "FFFFFF00"},
    {std::numeric_limits<std::int32_t>::min(), "80000000"},
};

TEST_F(ConversionsTest, HexTextShowsTheBitPatternWithoutLeadingZeros) {
  for (const HexTextCase& c : kHexTexts) {
    EXPECT_EQ(string_of(runtime::hex_text(c.value)), c.digits) << c.value;
  }
}

// ---- hex_value ----

struct HexValueCase {
  std::string text;
  double value;
};

const HexValueCase kHexValues[] = {
    // The register texts that the utility builds.
    {"&H9A", 154},
    {"&h9a", 154},
    {"&H0A", 10},
    {"&H00", 0},
    {"&H09", 9},
    {"&H14", 20},
    {"&H17", 23},
    {"&H59", 0x59},
    {"&H60", 96},
    {"&H90", 0x90},
    {"&H99", 153},
    {"&HFF", 255},
    // Leading blanks, tabs and line feeds are skipped; nothing else is.
    {"  &H12", 18},
    {"\t\n &H12", 18},
    {"\r&H12", 0},
    {"& H12", 0},
    {"&H 12", 0},
    // Reading ends at the first byte that is no digit.
    {"&H1G", 1},
    {"&H12 ", 18},
    {"&H1 2", 1},
    {"&H12%", 18},
    {"&H12&", 18},
    {"&H12!", 18},
    {"&H12#", 18},
    {"&H12.5", 18},
    // No digit after the prefix.
    {"&H", 0},
    {"&H ", 0},
    {"&HG", 0},
    {"&H-1", 0},
    // Up to FFFFh a signed 16-bit integer, above a signed 32-bit one.
    {"&H7FFF", 32767},
    {"&H8000", -32768},
    {"&HFFFF", -1},
    {"&H0000FFFF", -1},
    {"&H10000", 65536},
    {"&H7FFFFFFF", 2147483647},
    {"&H80000000", -2147483648.0},
    {"&HFFFFFFFF", -1},
    {"&H00000000012", 18},
    // Only the "&H" form is read: any other text gives 0.
    {"&O17", 0},
    {"&o17", 0},
    {"&17", 0},
    {"&", 0},
    {"&O40000000000", 0},
    {"17", 0},
    {"+17", 0},
    {"-17", 0},
    {"  42", 0},
    {"2147483648", 0},
    {"99999999999", 0},
    {"", 0},
    {"   ", 0},
    {"R", 0},
    {"H12", 0},
};

TEST_F(ConversionsTest, HexValueReadsPrefixedNumbers) {
  for (const HexValueCase& c : kHexValues) {
    EXPECT_EQ(runtime::hex_value(view_of(c.text)), c.value) << "'" << c.text << "'";
  }
}

// The copy into the chip reads two decimal digits as hexadecimal, which makes
// them the packed-BCD byte.
TEST_F(ConversionsTest, TwoDecimalDigitsReadAsTheirBcdByte) {
  for (int tens = 0; tens <= 9; ++tens) {
    for (int units = 0; units <= 9; ++units) {
      const std::string text = "&H" + std::to_string(tens) + std::to_string(units);
      EXPECT_EQ(runtime::hex_value(view_of(text)), tens * 16 + units) << text;
    }
  }
}

TEST_F(ConversionsTest, EveryRegisterByteReadsBackFromItsText) {
  for (int byte = 0; byte <= 255; ++byte) {
    const runtime::Text digits = runtime::hex_text(byte);
    const std::string text = (byte < 16 ? "&H0" : "&H") + string_of(digits);
    EXPECT_EQ(runtime::hex_value(view_of(text)), byte) << text;
  }
}

// ---- round_to_int16 ----

struct RoundCase {
  double value;
  std::int16_t nearest;
};

// The last row: where the shift to the units takes a whole byte first, and
// ties that only the lowest bit of all breaks.
const RoundCase kRoundings[] = {
    {0.0, 0},           {-0.0, 0},          {5e-324, 0},
    {1e-300, 0},        {0.25, 0},          {0.49999999999999994, 0},
    {0.5, 0},           {-0.5, 0},          {0.5000000000000001, 1},
    {0.75, 1},          {1.0, 1},           {1.25, 1},
    {1.5, 2},           {2.5, 2},           {3.5, 4},
    {-1.5, -2},         {-2.5, -2},         {-3.5, -4},
    {2.5 + 0x1p-40, 3}, {3.5 - 0x1p-40, 3}, {-2.5 - 0x1p-40, -3},
    {9.0, 9},           {153.0, 153},       {-1.0, -1},
    {12345.678, 12346}, {16384.5, 16384},   {16385.5, 16386},
    {32766.5, 32766},   {32767.0, 32767},   {32767.4, 32767},
    {-32767.5, -32768}, {-32768.0, -32768}, {-32768.5, -32768},
    {127.5, 128},       {255.5, 256},       {256.5, 256},
    {-255.5, -256},     {2.5 + 0x1p-51, 3}, {-3.5 + 0x1p-51, -3},
};

TEST(RoundToInt16, RoundsToNearestAndHalvesToEven) {
  for (const RoundCase& c : kRoundings) {
    EXPECT_EQ(runtime::round_to_int16(c.value), c.nearest) << std::hexfloat << c.value;
  }
}

TEST(RoundToInt16, PortBytesAreTheLowByte) {
  EXPECT_EQ(static_cast<std::uint8_t>(runtime::round_to_int16(153.0)), 0x99);
  EXPECT_EQ(static_cast<std::uint8_t>(runtime::round_to_int16(-1.0)), 0xFF);
}

// The host's nearbyint rounds halves to even in the default rounding mode.
TEST(RoundToInt16, AgreesWithTheHostAcrossTheRange) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  std::vector<double> values;
  for (int quarter = -32768 * 4 - 2; quarter < 32768 * 4 - 2; ++quarter) {
    values.push_back(quarter / 4.0);
  }
  std::mt19937_64 random(153);
  std::uniform_real_distribution<double> spread(-32768.49, 32767.49);
  for (int i = 0; i < 200000; ++i) values.push_back(spread(random));
  for (double value : values) {
    ASSERT_EQ(runtime::round_to_int16(value), std::nearbyint(value)) << std::hexfloat << value;
  }
}

// Singles round by the same rule: every one, across the range, with
// subnormals, infinities and NaNs from their own bit patterns.
TEST(RoundToInt16, RoundsSinglesAsTheHostDoes) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  std::vector<float> values = {0.0f, -0.0f, 0x1p-149f,   -0x1p-149f,  0x1p-126f,
                               0.5f, -0.5f, 0.49999997f, 0.50000006f, 2.5f,
                               3.5f, -2.5f, 9.0f,        7.0f};
  for (int quarter = -32768 * 4 - 2; quarter < 32768 * 4 - 2; ++quarter) {
    values.push_back(static_cast<float>(quarter / 4.0));
  }
  std::mt19937 random(99);
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::fabs(value) < 32767.5f) values.push_back(value);
  }
  for (float value : values) {
    ASSERT_EQ(runtime::round_to_int16(value), std::nearbyint(value)) << std::hexfloat << value;
  }
}

// A stride through every bit pattern of a single, each one in range.
TEST(RoundToInt16, RoundsAStrideOfAllSinglesAsTheHostDoes) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += 257) {
    const std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!(std::fabs(value) <= 32767.5f) || value == 32767.5f) continue;
    ASSERT_EQ(runtime::round_to_int16(value), std::nearbyint(value)) << std::hexfloat << value;
  }
}

// ---- Overflows: the program ends with a report ----

using testing_support::Ending;
using testing_support::holds_report;
using testing_support::reported_address;
using testing_support::run_program;

struct OverflowCase {
  const char* name;
  void (*driver)();
};

const OverflowCase kOverflows[] = {
    {"round 32767.5", [] { runtime::round_to_int16(32767.5); }},
    {"round 32768", [] { runtime::round_to_int16(32768.0); }},
    {"round -32769", [] { runtime::round_to_int16(-32769.0); }},
    {"round 65536", [] { runtime::round_to_int16(65536.0); }},
    {"round 1e300", [] { runtime::round_to_int16(1e300); }},
    {"round -inf", [] { runtime::round_to_int16(-std::numeric_limits<double>::infinity()); }},
    {"round NaN", [] { runtime::round_to_int16(std::numeric_limits<double>::quiet_NaN()); }},
    {"round single 32767.5", [] { runtime::round_to_int16(32767.5f); }},
    {"round single -32769", [] { runtime::round_to_int16(-32769.0f); }},
    {"round single 3e38", [] { runtime::round_to_int16(3e38f); }},
    {"round single inf", [] { runtime::round_to_int16(std::numeric_limits<float>::infinity()); }},
    {"round single NaN", [] { runtime::round_to_int16(-std::numeric_limits<float>::quiet_NaN()); }},
    {"hex beyond 32 bits", [] { runtime::hex_value("&H100000000"_text); }},
    {"hex nine digits", [] { runtime::hex_value("&H123456789"_text); }},
    {"hex beyond 32 bits after blanks", [] { runtime::hex_value(" \t&hFFFFFFFF0"_text); }},
};

TEST(ConversionOverflow, EndsWithTheOverflowReport) {
  for (const OverflowCase& c : kOverflows) {
    const Ending run = run_program(c.driver);
    EXPECT_EQ(run.exit_code, runtime::kExitRuntimeError) << c.name;
    EXPECT_TRUE(holds_report(run.output, testing_support::messages::kOverflow))
        << c.name << ": " << run.output;
  }
}

// Where the calls below leave their results, so that neither is a tail call
// that would report the caller's caller.
volatile std::int16_t rounded;

// The report names the program's call, not a place inside the conversions,
// so two calls of the same operation report two addresses.
TEST(ConversionOverflow, TheReportNamesTheCallSite) {
  const std::string first =
      reported_address(run_program([] { rounded = runtime::round_to_int16(40000.0); }).output);
  const std::string second =
      reported_address(run_program([] { rounded = runtime::round_to_int16(50000.0) + 1; }).output);
  EXPECT_EQ(first.size(), 9u);
  EXPECT_NE(first, second);
}

}  // namespace
