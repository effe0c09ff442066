#include "number_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

std::string integer_form(std::int16_t value) {
  const int magnitude = std::abs(int{value});
  return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

// Seven significant digits, rounded half up by the eighth digit of the
// value's 16-digit decimal expansion, trailing zeros dropped: D x 10^e with D
// of n digits. Fixed notation when |e| <= 7 and e + n <= 7, without a zero
// before the point; otherwise one digit, the rest after a point, and "E" with
// the exponent's sign and two digits.
std::string single_form(float value) {
  if (value == 0) return " 0 ";
  const std::string sign = value < 0 ? "-" : " ";
  char expansion[32];
  std::snprintf(expansion, sizeof expansion, "%.15e", std::fabs(static_cast<double>(value)));
  std::string digits;
  for (const char* c = expansion; *c != 'e'; ++c) {
    if (*c != '.') digits.push_back(*c);
  }
  int power = std::atoi(std::strchr(expansion, 'e') + 1);  // of the first digit
  long kept = std::stol(digits.substr(0, 7));
  if (digits[7] >= '5' && ++kept == 10000000) {
    kept = 1000000;
    ++power;
  }
  std::string shown = std::to_string(kept);
  shown.erase(shown.find_last_not_of('0') + 1);
  const int n = static_cast<int>(shown.size());
  const int e = power - n + 1;
  std::string body;
  if (std::abs(e) <= 7 && e + n <= 7) {
    const int before_point = n + e;
    if (e >= 0) {
      body = shown + std::string(static_cast<std::size_t>(e), '0');
    } else if (before_point > 0) {
      body = shown.substr(0, before_point) + "." + shown.substr(before_point);
    } else {
      body = "." + std::string(static_cast<std::size_t>(-before_point), '0') + shown;
    }
  } else {
    const int exponent = e + n - 1;
    char tail[8];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body = shown.substr(0, 1) + (n > 1 ? "." + shown.substr(1) : "") + tail;
  }
  return sign + body + " ";
}

}  // namespace fuzz
