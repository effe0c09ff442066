#include "support/wording.h"

#include <cstdio>

namespace testing_support {
namespace {

// The console's number form of a count or a register number: " n ".
std::string number(int value) {
  return " " + std::to_string(value) + " ";
}

std::string two_hex_digits(std::uint8_t value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value);
  return digits;
}

std::string register_refused(const char* clock, int reg, std::uint8_t value) {
  return std::string("Wrong RTC ") + clock + "(" + number(reg) + ": " + two_hex_digits(value) +
         ") !!";
}

}  // namespace

std::string rule_line() {
  return " " + std::string(42, '-');
}

std::vector<std::string> banner_lines() {
  return {"",
          "",
          rule_line(),
          "      Quorvane Ver 1.0a",
          "           Battery clock utility",
          "         (MC146818 Address E0h/E1h)",
          rule_line()};
}

std::string date_line(const std::string& chip_date, const std::string& dos_date) {
  return kDateLineStart + chip_date + "   DOS: " + dos_date;
}

std::string time_line(const std::string& chip_time, const std::string& dos_time) {
  return kTimeLineStart + chip_time + "     DOS: " + dos_time;
}

std::string wrong_date_register(int reg, std::uint8_t value) {
  return register_refused("Date", reg, value);
}

std::string wrong_time_register(int reg, std::uint8_t value) {
  return register_refused("Time", reg, value);
}

std::string wrong_expression(int length) {
  return "Wrong expression(" + number(length) + ") !!";
}

std::string report_line(const std::string& message, const std::string& location) {
  return message + kBeforeTheLocation + location;
}

std::string report_stream(const std::string& message) {
  return "\r\n" + report_line(message) + "\r\n";
}

}  // namespace testing_support
