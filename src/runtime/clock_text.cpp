#include "runtime/clock_text.h"

#include "runtime/errors.h"

namespace runtime {
namespace {

// A text being read from left to right; nothing is ever skipped.
struct Reading {
  const std::uint8_t* next;
  const std::uint8_t* end;
};

Reading start_reading(const TextView& text) {
  return {text.bytes, text.bytes + text.length};
}

bool at_end(const Reading& reading) {
  return reading.next == reading.end;
}

bool digit_follows(const Reading& reading) {
  return !at_end(reading) && *reading.next >= '0' && *reading.next <= '9';
}

std::uint8_t take_digit(Reading& reading) {
  return static_cast<std::uint8_t>(*reading.next++ - '0');
}

// One or two digits; returns how many were read, 0 when no digit stands here.
int read_field(Reading& reading, std::uint8_t* value) {
  if (!digit_follows(reading)) return 0;
  *value = take_digit(reading);
  if (!digit_follows(reading)) return 1;
  *value = static_cast<std::uint8_t>(*value * 10 + take_digit(reading));
  return 2;
}

bool read_separator(Reading& reading, std::uint8_t one, std::uint8_t other) {
  if (at_end(reading)) return false;
  if (*reading.next != one && *reading.next != other) return false;
  ++reading.next;
  return true;
}

void put_two_digits(std::uint8_t value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>('0' + value / 10);
  out[1] = static_cast<std::uint8_t>('0' + value % 10);
}

// The carry stops at midnight: the date is a request of its own.
void round_to_second(platform::DosTime* time) {
  if (time->hundredths < 50) return;
  if (++time->seconds < 60) return;
  time->seconds = 0;
  if (++time->minutes < 60) return;
  time->minutes = 0;
  if (++time->hours < 24) return;
  time->hours = 0;
}

}  // namespace

bool read_date_text(const TextView& text, platform::DosDate* date) {
  Reading reading = start_reading(text);
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t year_start = 0;
  if (read_field(reading, &month) == 0 || !read_separator(reading, '-', '/')) return false;
  if (read_field(reading, &day) == 0 || !read_separator(reading, '-', '/')) return false;
  if (read_field(reading, &year_start) == 0) return false;
  std::uint16_t year = static_cast<std::uint16_t>(1900 + year_start);
  if (!at_end(reading)) {
    // Two more digits make four: a one-digit field always stops at a non-digit.
    std::uint8_t year_end = 0;
    if (read_field(reading, &year_end) != 2) return false;
    year = static_cast<std::uint16_t>(year_start * 100 + year_end);
  }
  *date = {year, month, day};
  return true;
}

// A text may end after any field or separator once the hours are read; what
// is missing counts as 0, so '12', '12:' and '12:3' read like '12:3:'.
bool read_time_text(const TextView& text, platform::DosTime* time) {
  Reading reading = start_reading(text);
  platform::DosTime read{0, 0, 0, 0};
  if (read_field(reading, &read.hours) == 0) return false;
  std::uint8_t* const later_fields[] = {&read.minutes, &read.seconds};
  for (std::uint8_t* field : later_fields) {
    if (at_end(reading)) break;
    if (!read_separator(reading, ':', '.')) return false;
    if (at_end(reading)) break;
    if (read_field(reading, field) == 0) return false;
  }
  *time = read;
  return true;
}

void form_date_text(const platform::DosDate& date, std::uint8_t out[10]) {
  put_two_digits(date.month, out);
  out[2] = '-';
  put_two_digits(date.day, out + 3);
  out[5] = '-';
  const bool before_2000 = date.year < 2000;
  put_two_digits(before_2000 ? 19 : 20, out + 6);
  put_two_digits(static_cast<std::uint8_t>(date.year - (before_2000 ? 1900 : 2000)), out + 8);
}

void form_time_text(platform::DosTime time, std::uint8_t out[8]) {
  round_to_second(&time);
  put_two_digits(time.hours, out);
  out[2] = ':';
  put_two_digits(time.minutes, out + 3);
  out[5] = ':';
  put_two_digits(time.seconds, out + 6);
}

[[gnu::noinline]] Text get_date_text() {
  const platform::DosDate date = platform::get_date();
  Text text = Text::with_length(10, __builtin_return_address(0));
  form_date_text(date, text.bytes_for_writing());
  return text;
}

[[gnu::noinline]] Text get_time_text() {
  const platform::DosTime time = platform::get_time();
  Text text = Text::with_length(8, __builtin_return_address(0));
  form_time_text(time, text.bytes_for_writing());
  return text;
}

[[gnu::noinline]] void set_date_text(const TextView& text) {
  platform::DosDate date{0, 0, 0};
  if (!read_date_text(text, &date) || !platform::set_date(date)) {
    raise_error_from(kIllegalFunctionCall, __builtin_return_address(0));
  }
}

[[gnu::noinline]] void set_time_text(const TextView& text) {
  platform::DosTime time{0, 0, 0, 0};
  if (!read_time_text(text, &time) || !platform::set_time(time)) {
    raise_error_from(kIllegalFunctionCall, __builtin_return_address(0));
  }
}

}  // namespace runtime
