// The report's register text and its checks. The text is formed from the
// byte's two nibbles; formed the long way, it is hex_text of the byte with
// "0" before a single digit. The checks compare the register byte with the
// largest that passes; read the long way, the byte's two-digit text behind
// "&H" goes through hex_value and round_to_int16 and is compared with the
// largest value in decimal. Both ways must give the same text and decide
// alike for every byte.
#include "app/clock_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/conversions.h"
#include "runtime/text_space.h"
#include "support/text_space_fixture.h"
#include "support/text_views.h"

namespace {

using namespace runtime::literals;
using testing_support::string_of;

std::string string_of(const app::RegisterText& text) {
  return std::string(text.digits, text.digits + sizeof text.digits);
}

using ClockReport = testing_support::TextSpaceTest<512>;

TEST_F(ClockReport, TheRegisterTextIsTwoUpperCaseHexDigits) {
  for (int byte = 0; byte < 256; ++byte) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    const runtime::Text hex = runtime::hex_text(byte);
    const runtime::Text long_way =
        runtime::text_length(hex) == 1 ? runtime::concat_text("0"_text, hex) : hex;
    const std::string text = string_of(app::HEX2(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(text, digits);
    EXPECT_EQ(text, string_of(long_way)) << byte;
  }
}

struct RegisterCheck {
  const char* line;
  std::uint8_t largest_byte;
  std::int16_t largest_value;
};

const RegisterCheck kChecks[] = {
    {"date", app::kLargestDateByte, 153},
    {"time", app::kLargestTimeByte, 96},
};

TEST_F(ClockReport, TheByteCheckDecidesAsTheTextReadBack) {
  for (const RegisterCheck& check : kChecks) {
    for (int value = 0; value < 256; ++value) {
      const std::uint8_t byte = static_cast<std::uint8_t>(value);
      const app::RegisterText text = app::HEX2(byte);
      const runtime::Text read_back = runtime::concat_text("&H"_text, {text.digits, 2});
      const bool fails_as_text =
          runtime::round_to_int16(runtime::hex_value(read_back)) > check.largest_value;
      EXPECT_EQ(byte > check.largest_byte, fails_as_text) << check.line << " register " << value;
    }
  }
}

}  // namespace
