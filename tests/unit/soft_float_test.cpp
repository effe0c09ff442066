// The DOS build's real-number routine against the host's IEEE 754
// conversion: bit for bit, over the values the program meets, the edges of
// the range and a wide random sample.
#include "platform/dos/soft_float.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using soft_float::Double;

constexpr unsigned kRandomSeed = 19900414;
constexpr int kRandomValues = 1000000;

Double bits_of(double value) {
  Double bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// hex_value's results: register bytes, the 16-bit readings up to FFFFh and
// the 32-bit ones above it.
TEST(SoftFloatConversions, Int32sBecomeDoublesExactly) {
  std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::min() + 1,
                                      std::numeric_limits<std::int32_t>::max(),
                                      0xFFFF,
                                      0x10000,
                                      -0xFFFF,
                                      -0x10000};
  for (std::int32_t value = -300; value <= 300; ++value) values.push_back(value);
  // Each place the leading 1 can stand, in either 16-bit half, and beside it.
  for (int bit = 0; bit < 31; ++bit) {
    const std::int32_t power = std::int32_t{1} << bit;
    for (std::int32_t value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
  }
  std::mt19937 engine(kRandomSeed);
  for (int i = 0; i < kRandomValues; ++i) {
    const std::uint32_t bits = engine();
    values.push_back(static_cast<std::int32_t>(bits >> (engine() % 32)));
    values.push_back(static_cast<std::int32_t>(bits));
  }
  for (std::int32_t value : values) {
    ASSERT_EQ(bits_of(static_cast<double>(value)), soft_float::double_from_int32(value))
        << std::hex << "for 0x" << value;
  }
}

}  // namespace
