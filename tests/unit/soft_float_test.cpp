// The DOS build's real-number routines against the host's IEEE 754
// arithmetic: bit for bit, over the values the program meets and a wide
// random sample with the special values mixed in.
#include "platform/dos/soft_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using soft_float::Double;
using soft_float::Single;

constexpr unsigned kRandomSeed = 19900414;
constexpr int kRandomValues = 1000000;

Single bits_of(float value) {
  Single bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

Double bits_of(double value) {
  Double bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float single_of(Single bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double double_of(Double bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Bit patterns where rounding and encoding have their edges.
const std::vector<Single> kSpecialSingles = {
    0x00000000, 0x80000000,  // +0, -0
    0x00000001, 0x80000001,  // smallest subnormals
    0x007FFFFF, 0x807FFFFF,  // largest subnormals
    0x00800000, 0x80800000,  // smallest normals
    0x00800001, 0x00FFFFFF,  // just above them
    0x3F800000, 0xBF800000,  // +1, -1
    0x3F800001, 0x3F7FFFFF,  // next to 1
    0x4B000000, 0x4B7FFFFF,  // 2^23, 2^24 - 1: the last odd integers
    0x4B800000, 0x4B800001,  // 2^24 and the next single
    0x7F7FFFFF, 0xFF7FFFFF,  // largest finite
    0x7F000000, 0x7E800000,  // large powers of two
    0x7F800000, 0xFF800000,  // infinities
    0x7FC00000, 0xFFC00000,  // quiet NaNs
    0x7F800001, 0x7FA00000,  // signalling NaNs
};

// The program's own real numbers: register numbers and slot counters, small
// integers, and register bytes 0 to 255, with halves around them.
std::vector<float> program_singles() {
  std::vector<float> values;
  for (int value = -16; value <= 255; ++value) values.push_back(static_cast<float>(value));
  for (float value : {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, 152.5f, 153.5f, 95.5f, 96.5f, -0.0f}) {
    values.push_back(value);
  }
  return values;
}

// Random singles of every kind: any bit pattern, or a chosen exponent (zero
// and subnormal, small, near 1, huge, infinite or NaN) with random fraction.
class SingleSource {
 public:
  explicit SingleSource(unsigned seed) : engine_(seed) {}

  Single next() {
    const std::uint32_t pick = engine_() % 8;
    const Single sign = engine_() & 0x80000000u;
    const Single fraction = engine_() & 0x007FFFFFu;
    switch (pick) {
      case 0:
        return kSpecialSingles[engine_() % kSpecialSingles.size()];
      case 1:
        return sign | fraction;  // subnormal (or zero)
      case 2:
        return sign | (engine_() % 8 + 1) << 23 | fraction;  // just above the subnormals
      case 3:
        return sign | (127 + engine_() % 16 - 8) << 23 | fraction;  // around 1
      case 4:
        return sign | (254 - engine_() % 8) << 23 | fraction;  // near overflow
      default:
        return engine_();
    }
  }

  std::uint32_t raw() { return engine_(); }

 private:
  std::mt19937 engine_;
};

::testing::AssertionResult same_double(Double expected, Double actual) {
  const bool both_nan = std::isnan(double_of(expected)) && std::isnan(double_of(actual));
  if (expected == actual || both_nan) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "expected 0x" << expected << ", got 0x" << actual;
}

TEST(SoftFloatConversions, SinglesWidenExactly) {
  SingleSource source(kRandomSeed + 1);
  std::vector<Single> values = kSpecialSingles;
  for (float value : program_singles()) values.push_back(bits_of(value));
  for (int i = 0; i < kRandomValues; ++i)
    values.push_back(i % 2 == 0 ? source.next() : source.raw());
  for (Single value : values) {
    const Double expected = bits_of(static_cast<double>(single_of(value)));
    ASSERT_TRUE(same_double(expected, soft_float::double_from_single(value)))
        << "for 0x" << std::hex << value;
  }
}

TEST(SoftFloatConversions, Int32sBecomeDoublesExactly) {
  std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::min() + 1,
                                      std::numeric_limits<std::int32_t>::max(),
                                      0xFFFF,
                                      0x10000,
                                      -0xFFFF,
                                      -0x10000};
  for (std::int32_t value = -300; value <= 300; ++value) values.push_back(value);
  std::mt19937 engine(kRandomSeed + 2);
  for (int i = 0; i < kRandomValues; ++i) {
    const std::uint32_t bits = engine();
    values.push_back(static_cast<std::int32_t>(bits >> (engine() % 32)));
    values.push_back(static_cast<std::int32_t>(bits));
  }
  for (std::int32_t value : values) {
    const Double expected = bits_of(static_cast<double>(value));
    ASSERT_TRUE(same_double(expected, soft_float::double_from_int32(value))) << "for " << value;
  }
}

}  // namespace
