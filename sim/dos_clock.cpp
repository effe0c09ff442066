// The rules by which DOS accepts a date (function 2Bh) and a time (2Dh), and
// the day of the week that function 2Ah reports.
#include "sim/services.h"

namespace sim {

namespace {

bool is_leap(std::uint16_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::uint8_t days_in_month(std::uint16_t year, std::uint8_t month) {
  static const std::uint8_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kLengths[month - 1];
}

}  // namespace

bool date_exists(const Date& date) {
  if (date.year < 1980 || date.year > 2099) return false;
  if (date.month < 1 || date.month > 12) return false;
  return date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

bool time_exists(const Time& time) {
  return time.hours <= 23 && time.minutes <= 59 && time.seconds <= 59 && time.hundredths <= 99;
}

std::uint8_t day_of_week(const Date& date) {
  constexpr int kTuesday = 2;  // 1 January 1980
  long days = 0;
  for (std::uint16_t year = 1980; year < date.year; ++year) days += is_leap(year) ? 366 : 365;
  for (std::uint8_t month = 1; month < date.month && month <= 12; ++month)
    days += days_in_month(date.year, month);
  days += date.day - 1;
  return static_cast<std::uint8_t>((kTuesday + days) % 7);
}

}  // namespace sim
