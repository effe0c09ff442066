#include "runtime/number_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string integer_text(std::int16_t value) {
  std::uint8_t out[runtime::kLongestNumberForm];
  const int length = runtime::integer_form(value, out);
  return std::string(reinterpret_cast<const char*>(out), length);
}

std::string single_text(float value) {
  std::uint8_t out[runtime::kLongestNumberForm];
  const int length = runtime::single_form(value, out);
  EXPECT_LE(length, runtime::kLongestNumberForm);
  return std::string(reinterpret_cast<const char*>(out), length);
}

float from_bits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(IntegerForm, SignPositionDigitsAndTrailingBlank) {
  const struct {
    std::int16_t value;
    const char* form;
  } cases[] = {
      {0, " 0 "},          {3, " 3 "},          {9, " 9 "},         {12, " 12 "},
      {-5, "-5 "},         {-1, "-1 "},         {10000, " 10000 "}, {32767, " 32767 "},
      {-32767, "-32767 "}, {-32768, "-32768 "}, {-10, "-10 "},
  };
  for (const auto& c : cases) EXPECT_EQ(integer_text(c.value), c.form) << c.value;
}

TEST(IntegerForm, EveryValueShowsItsDecimalDigits) {
  for (int value = -32768; value <= 32767; ++value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    ASSERT_EQ(integer_text(static_cast<std::int16_t>(value)),
              (value < 0 ? "-" : " ") + digits + " ");
  }
}

TEST(SingleForm, HandCheckedValues) {
  const struct {
    float value;
    const char* form;
  } cases[] = {
      // Integral values of up to seven digits: digits alone.
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {9.0f, " 9 "},
      {7.0f, " 7 "},
      {-2.0f, "-2 "},
      {100.0f, " 100 "},
      {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},
      {-32768.0f, "-32768 "},
      // Fixed notation; below 1 without a zero before the point.
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {0.0625f, " .0625 "},
      {0.1f, " .1 "},
      {2.0f / 3.0f, " .6666667 "},
      {123.456f, " 123.456 "},
      {1e-7f, " .0000001 "},
      // The eighth digit rounds: 5 or more up, and a carry may add a digit.
      {1234567.5f, " 1234568 "},
      {1299999.5f, " 1300000 "},
      {8388607.5f, " 8388608 "},
      {99999.9921875f, " 99999.99 "},
      {0.01f, " .01 "},
      {1e-4f, " .0001 "},
      // Past seven digits or seven places: E notation with two exponent digits.
      {1e7f, " 1E+07 "},
      {9999999.5f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {12345670.0f, " 1.234567E+07 "},
      {16777216.0f, " 1.677722E+07 "},
      {99999992.0f, " 9.999999E+07 "},
      {1.5e-7f, " 1.5E-07 "},
      {1.5e-8f, " 1.5E-08 "},
      {-1.5e-8f, "-1.5E-08 "},
      {1e-8f, " 1E-08 "},
      {1e10f, " 1E+10 "},
      {2.5e-15f, " 2.5E-15 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {-3.4028235e38f, "-3.402823E+38 "},
      {1e-45f, " 1.401298E-45 "},
      {1.17549435e-38f, " 1.175494E-38 "},
      // Not numbers the utility prints, but each has a form of its own.
      {std::numeric_limits<float>::infinity(), " INF "},
      {-std::numeric_limits<float>::infinity(), "-INF "},
      {std::numeric_limits<float>::quiet_NaN(), " NAN "},
      {from_bits(0xFFC00001), " NAN "},
  };
  for (const auto& c : cases) EXPECT_EQ(single_text(c.value), c.form) << c.value;
}

// The form built independently from the host's printf, which prints the
// correctly rounded 17 significant digits of the value.
std::string reference_form(float value) {
  if (value == 0.0f) return " 0 ";
  char printed[40];
  std::snprintf(printed, sizeof printed, "%.16e", std::fabs(static_cast<double>(value)));
  std::string digits = std::string(1, printed[0]) + std::string(printed + 2, 16);
  int exponent = std::atoi(std::strchr(printed, 'e') + 1);  // value = d.ddd... x 10^exponent

  auto round_at = [&](std::size_t keep) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    for (std::size_t i = keep; up && i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        return;
      }
      digits[i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      }
    }
  };
  round_at(16);
  round_at(7);
  while (digits.back() == '0') digits.pop_back();

  const int n = static_cast<int>(digits.size());
  const int e = exponent - n + 1;  // value = digits x 10^e
  std::string form = value < 0 ? "-" : " ";
  if (e >= -7 && e <= 7 && e + n <= 7) {
    if (e >= 0) {
      form += digits + std::string(e, '0');
    } else if (n + e > 0) {
      form += digits.substr(0, n + e) + "." + digits.substr(n + e);
    } else {
      form += "." + std::string(-(n + e), '0') + digits;
    }
  } else {
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    form += digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + power;
  }
  return form + " ";
}

TEST(SingleForm, MatchesPrintfOverRandomBitPatterns) {
  std::mt19937 random(20240414);
  for (int i = 0; i < 200000; ++i) {
    const float value = from_bits(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(single_text(value), reference_form(value)) << std::hexfloat << value;
  }
}

// Every exponent and sign, and mantissas spread over their whole range: a
// stride through all 2^32 bit patterns.
TEST(SingleForm, MatchesPrintfOverAStrideThroughEveryBitPattern) {
  constexpr std::uint64_t kStride = 8191;
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += kStride) {
    const float value = from_bits(static_cast<std::uint32_t>(pattern));
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(single_text(value), reference_form(value)) << std::hexfloat << value;
  }
}

// Values near where the notation or the digit count changes, which random bit
// patterns seldom reach.
TEST(SingleForm, MatchesPrintfNearNotationBoundaries) {
  std::mt19937 random(7);
  const float centres[] = {1e-8f, 1e-7f, 1e-6f, 0.1f, 1.0f, 9999999.0f, 1e7f, 1e8f, 65536.0f};
  for (float centre : centres) {
    float below = centre;
    float above = centre;
    for (int step = 0; step < 2000; ++step) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
      ASSERT_EQ(single_text(below), reference_form(below)) << std::hexfloat << below;
      ASSERT_EQ(single_text(above), reference_form(above)) << std::hexfloat << above;
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const float value =
        static_cast<float>(static_cast<std::int32_t>(random() % 40000000) - 20000000);
    ASSERT_EQ(single_text(value), reference_form(value)) << value;
    const float fraction = value / 4096.0f;
    ASSERT_EQ(single_text(fraction), reference_form(fraction)) << std::hexfloat << fraction;
  }
}

}  // namespace
