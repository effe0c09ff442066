#include "clock_text_rules.h"

namespace model {
namespace {

bool is_digit_at(const std::string& text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// One or two digits from `at` on; `digits` is 0 when no digit stands there.
struct Field {
  int value = 0;
  int digits = 0;
};

Field field_at(const std::string& text, std::size_t& at) {
  Field field;
  while (field.digits < 2 && is_digit_at(text, at)) {
    field.value = field.value * 10 + (text[at++] - '0');
    ++field.digits;
  }
  return field;
}

bool separator_at(const std::string& text, std::size_t& at, char one, char other) {
  if (at >= text.size() || (text[at] != one && text[at] != other)) return false;
  ++at;
  return true;
}

int month_length(int year, int month) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kLengths[month - 1];
}

bool dos_sets_date(int year, int month, int day) {
  return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= month_length(year, month);
}

std::string two_digits(int value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::optional<sim::Date> date_read(const std::string& text) {
  std::size_t at = 0;
  const Field month = field_at(text, at);
  if (month.digits == 0 || !separator_at(text, at, '-', '/')) return std::nullopt;
  const Field day = field_at(text, at);
  if (day.digits == 0 || !separator_at(text, at, '-', '/')) return std::nullopt;
  const Field year_start = field_at(text, at);
  if (year_start.digits == 0) return std::nullopt;
  int year = 1900 + year_start.value;
  if (at < text.size()) {
    // Four digits or nothing: what follows the fourth is never looked at.
    if (year_start.digits != 2 || !is_digit_at(text, at) || !is_digit_at(text, at + 1)) {
      return std::nullopt;
    }
    year = year_start.value * 100 + (text[at] - '0') * 10 + (text[at + 1] - '0');
  }
  return sim::Date{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month.value),
                   static_cast<std::uint8_t>(day.value)};
}

// The layer completes a text that ends after the hours, after the first
// separator or after a one-digit minutes field with zeros, as it does for
// '12:30' and '12:3:'.
std::optional<sim::Time> time_read(const std::string& text) {
  std::size_t at = 0;
  int fields[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && at == text.size()) break;
    if (i > 0 && !separator_at(text, at, ':', '.')) return std::nullopt;
    if (i > 0 && at == text.size()) break;
    const Field field = field_at(text, at);
    if (field.digits == 0) return std::nullopt;
    fields[i] = field.value;
  }
  return sim::Time{static_cast<std::uint8_t>(fields[0]), static_cast<std::uint8_t>(fields[1]),
                   static_cast<std::uint8_t>(fields[2]), 0};
}

std::optional<sim::Date> date_dos_takes(const std::string& text) {
  const auto date = date_read(text);
  if (!date || !dos_sets_date(date->year, date->month, date->day)) return std::nullopt;
  return date;
}

std::optional<sim::Time> time_dos_takes(const std::string& text) {
  const auto time = time_read(text);
  if (!time || time->hours > 23 || time->minutes > 59 || time->seconds > 59) return std::nullopt;
  return time;
}

std::string date_text(const sim::Date& date) {
  return two_digits(date.month) + "-" + two_digits(date.day) + "-" + two_digits(date.year / 100) +
         two_digits(date.year % 100);
}

std::string time_text(const sim::Time& time) {
  int seconds = time.hours * 3600 + time.minutes * 60 + time.seconds + (time.hundredths >= 50);
  seconds %= 24 * 3600;
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

}  // namespace model
