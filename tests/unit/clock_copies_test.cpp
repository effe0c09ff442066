// The copy into the chip forms each register byte from two digits of the
// DOS date or time text. Read the long way, "&H" and the two digits go
// through hex_value and round_to_int16, and the port takes the low byte.
// Both ways must give the same byte for every pair of digits those texts
// can hold.
#include "app/clock_copies.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/conversions.h"
#include "runtime/text_space.h"
#include "support/text_space_fixture.h"

namespace {

using namespace runtime::literals;

using ClockCopies = testing_support::TextSpaceTest<512>;

TEST_F(ClockCopies, TheChipByteIsTheDigitsReadAsHexadecimal) {
  for (std::uint8_t tens = '0'; tens <= '9'; ++tens) {
    for (std::uint8_t units = '0'; units <= '9'; ++units) {
      const std::uint8_t digits[] = {tens, units};
      const runtime::Text source = runtime::concat_text("&H"_text, {digits, 2});
      const std::uint8_t port_byte =
          static_cast<std::uint8_t>(runtime::round_to_int16(runtime::hex_value(source)));
      EXPECT_EQ(app::packed_bcd(tens, units), port_byte) << tens << units;
    }
  }
}

}  // namespace
