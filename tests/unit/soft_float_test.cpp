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
constexpr int kRandomPairs = 400000;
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

// The program's own real numbers: register numbers and slot counters count
// down or up by 1 and 2 from small integers, register bytes 0 to 255 are
// compared with 153 and 96, with halves around them for the rounding.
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

  // A partner for `other` with a nearby exponent, so that sums cancel or
  // round at every alignment distance.
  Single near(Single other) {
    const int exponent = static_cast<int>((other >> 23) & 0xFF);
    const int shifted = exponent + static_cast<int>(engine_() % 55) - 27;
    const Single partner_exponent = static_cast<Single>(shifted < 0     ? 0
                                                        : shifted > 254 ? 254
                                                                        : shifted);
    const Single sign = engine_() & 0x80000000u;
    return sign | partner_exponent << 23 | (engine_() & 0x007FFFFFu);
  }

  std::uint32_t raw() { return engine_(); }

 private:
  std::mt19937 engine_;
};

// Equal bit patterns, or a NaN on both sides.
::testing::AssertionResult same_single(Single expected, Single actual) {
  const bool both_nan = std::isnan(single_of(expected)) && std::isnan(single_of(actual));
  if (expected == actual || both_nan) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "expected 0x" << expected << ", got 0x" << actual;
}

::testing::AssertionResult same_double(Double expected, Double actual) {
  const bool both_nan = std::isnan(double_of(expected)) && std::isnan(double_of(actual));
  if (expected == actual || both_nan) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "expected 0x" << expected << ", got 0x" << actual;
}

struct BinaryOperation {
  const char* name;
  Single (*ours)(Single, Single);
  float (*host)(float, float);
};

// A subtraction is the addition of the negated operand, as the program's
// loops count down.
const BinaryOperation kSingleOperations[] = {
    {"add", soft_float::single_add, [](float a, float b) { return a + b; }},
    {"add the negated",
     [](Single a, Single b) { return soft_float::single_add(a, b ^ 0x80000000u); },
     [](float a, float b) { return a - b; }},
};

::testing::AssertionResult agrees(const BinaryOperation& operation, Single a, Single b) {
  const Single expected = bits_of(operation.host(single_of(a), single_of(b)));
  auto result = same_single(expected, operation.ours(a, b));
  if (!result) result << " for " << operation.name << " of 0x" << std::hex << a << ", 0x" << b;
  return result;
}

TEST(SoftFloatSingleArithmetic, AgreesWithTheHostOnTheProgramsValues) {
  const std::vector<float> values = program_singles();
  for (const BinaryOperation& operation : kSingleOperations) {
    for (float a : values) {
      for (float b : values) ASSERT_TRUE(agrees(operation, bits_of(a), bits_of(b)));
    }
  }
}

TEST(SoftFloatSingleArithmetic, AgreesWithTheHostOnSpecialValues) {
  for (const BinaryOperation& operation : kSingleOperations) {
    for (Single a : kSpecialSingles) {
      for (Single b : kSpecialSingles) ASSERT_TRUE(agrees(operation, a, b));
    }
  }
}

TEST(SoftFloatSingleArithmetic, AgreesWithTheHostOnRandomPairs) {
  SingleSource source(kRandomSeed);
  for (const BinaryOperation& operation : kSingleOperations) {
    for (int i = 0; i < kRandomPairs; ++i) {
      const Single a = source.next();
      const Single b = i % 2 == 0 ? source.next() : source.near(a);
      ASSERT_TRUE(agrees(operation, a, b));
    }
  }
}

TEST(SoftFloatSingleArithmetic, KeepsTheSignsOfZeroAndRoundsTiesToEven) {
  struct Case {
    Single a, b, sum;
  };
  const Case cases[] = {
      {0x00000000, 0x80000000, 0x00000000},  // +0 + -0 = +0
      {0x80000000, 0x80000000, 0x80000000},  // -0 + -0 = -0
      {0x3F800000, 0xBF800000, 0x00000000},  // 1 + -1 = +0
      {0x4B800000, 0x3F800000, 0x4B800000},  // 2^24 + 1: a tie, to the even 2^24
      {0x4B800001, 0x3F800000, 0x4B800002},  // (2^24 + 2) + 1: a tie, to the even 2^24 + 4
      {0x7F7FFFFF, 0x7F7FFFFF, 0x7F800000},  // overflow to infinity
      {0x00000001, 0x00000001, 0x00000002},  // subnormals add exactly
      {0x007FFFFF, 0x00000001, 0x00800000},  // ... into the smallest normal
  };
  for (const Case& test : cases) {
    EXPECT_TRUE(same_single(test.sum, soft_float::single_add(test.a, test.b)));
  }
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

TEST(SoftFloatComparison, ComparesSinglesAsTheHostDoes) {
  std::vector<Single> values = kSpecialSingles;
  // The loops compare register numbers counting down by 1 and 2 with 7 and 0.
  for (float value : program_singles()) values.push_back(bits_of(value));
  for (float value : {6.5f, 7.5f, -2.0f, -1.0f, -0.5f}) values.push_back(bits_of(value));
  for (Single a : values) {
    for (Single b : values) {
      ASSERT_EQ(single_of(a) <= single_of(b), soft_float::single_at_most(a, b))
          << std::hex << "0x" << a << " against 0x" << b;
    }
  }

  SingleSource source(kRandomSeed + 3);
  for (int i = 0; i < kRandomPairs; ++i) {
    const Single a = source.next();
    // Half of the partners share the sign and exponent, so fractions decide.
    const Single b = i % 2 == 0 ? source.next() : (a & 0xFF800000u) | (source.raw() & 0x007FFFFFu);
    ASSERT_EQ(single_of(a) <= single_of(b), soft_float::single_at_most(a, b))
        << std::hex << "0x" << a << " against 0x" << b;
  }
}

}  // namespace
