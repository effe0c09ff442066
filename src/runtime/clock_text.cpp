#include "runtime/clock_text.h"

#include "runtime/errors.h"
#include "runtime/inlining.h"

namespace runtime {
namespace {

// A text being read from left to right; nothing is ever skipped.
struct Reading {
  const std::uint8_t* next;
  const std::uint8_t* end;
};

bool at_end(const Reading& reading) {
  return reading.next == reading.end;
}

// One or two digits; returns how many were read, 0 when no digit stands here.
int read_field(Reading& reading, std::uint8_t* value) {
  int count = 0;
  *value = 0;
  for (; count < 2 && !at_end(reading) && *reading.next >= '0' && *reading.next <= '9'; ++count) {
    *value = static_cast<std::uint8_t>(*value * 10 + (*reading.next++ - '0'));
  }
  return count;
}

bool read_separator(Reading& reading, std::uint8_t one, std::uint8_t other) {
  if (*reading.next != one && *reading.next != other) return false;
  ++reading.next;
  return true;
}

// Both texts begin with a field, a separator, a field, a separator and a
// field. Reads these five steps up to the text's end and returns how many it
// read, or -1 at a byte that cannot stand where it does.
int read_fields(Reading& reading, std::uint8_t one, std::uint8_t other, std::uint8_t fields[3]) {
  for (int step = 0; step < 5; ++step) {
    if (at_end(reading)) return step;
    const bool read = step % 2 == 0 ? read_field(reading, &fields[step / 2]) != 0
                                    : read_separator(reading, one, other);
    if (!read) return -1;
  }
  return 5;
}

// Two-digit groups, the first two each followed by the separator:
// 'MM-DD-' and the year's two groups, or 'HH:MM:SS'.
void form_groups(const std::uint8_t* values, int count, std::uint8_t separator, std::uint8_t* out) {
  for (const std::uint8_t* value = values; value != values + count; ++value) {
    const std::uint8_t tens = static_cast<std::uint8_t>(*value / 10);
    *out++ = static_cast<std::uint8_t>('0' + tens);
    *out++ = static_cast<std::uint8_t>('0' + *value - tens * 10);
    if (value < values + 2) *out++ = separator;
  }
}

}  // namespace

// The year is the third field plus 1900 when the text ends after it;
// otherwise that field and two more digits make the year's four digits.
bool read_date_text(const TextView& text, platform::DosDate* date) {
  Reading reading = {text.bytes, text.bytes + text.length};
  std::uint8_t fields[3];
  if (read_fields(reading, '-', '/', fields) != 5) return false;
  std::uint16_t year = static_cast<std::uint16_t>(1900 + fields[2]);
  if (!at_end(reading)) {
    // A one-digit field always stops at a non-digit.
    std::uint8_t year_end;
    if (read_field(reading, &year_end) != 2) return false;
    year = static_cast<std::uint16_t>(fields[2] * 100 + year_end);
  }
  *date = {year, fields[0], fields[1]};
  return true;
}

// A text may end after any field or separator once the hours are read; what
// is missing counts as 0, so '12', '12:' and '12:3' read like '12:3:'.
bool read_time_text(const TextView& text, platform::DosTime* time) {
  Reading reading = {text.bytes, text.bytes + text.length};
  std::uint8_t fields[3] = {0, 0, 0};
  if (read_fields(reading, ':', '.', fields) < 1) return false;
  *time = {fields[0], fields[1], fields[2], 0};
  return true;
}

void form_date_text(const platform::DosDate& date, std::uint8_t out[10]) {
  const std::uint8_t century = date.year < 2000 ? 19 : 20;
  const std::uint8_t groups[] = {date.month, date.day, century,
                                 static_cast<std::uint8_t>(date.year - century * 100)};
  form_groups(groups, 4, '-', out);
}

// To the nearest second. The carry stops at midnight: the date is a request
// of its own.
void form_time_text(const platform::DosTime& time, std::uint8_t out[8]) {
  static constexpr std::uint8_t kCounts[] = {24, 60, 60};
  std::uint8_t groups[] = {time.hours, time.minutes, time.seconds};
  for (int i = 2; time.hundredths >= 50 && i >= 0; --i) {
    if (++groups[i] < kCounts[i]) break;
    groups[i] = 0;
  }
  form_groups(groups, 3, ':', out);
}

QUORVANE_REPORTS_CALLER Text get_date_text() {
  const platform::DosDate date = platform::get_date();
  Text text = Text::with_length(10, __builtin_return_address(0));
  form_date_text(date, text.bytes_for_writing());
  return text;
}

QUORVANE_REPORTS_CALLER Text get_time_text() {
  const platform::DosTime time = platform::get_time();
  Text text = Text::with_length(8, __builtin_return_address(0));
  form_time_text(time, text.bytes_for_writing());
  return text;
}

QUORVANE_REPORTS_CALLER void set_date_text(const TextView& text) {
  platform::DosDate date{0, 0, 0};
  if (!read_date_text(text, &date) || !platform::set_date(date)) {
    raise_error_from(kIllegalFunctionCall, __builtin_return_address(0));
  }
}

QUORVANE_REPORTS_CALLER void set_time_text(const TextView& text) {
  platform::DosTime time{0, 0, 0, 0};
  if (!read_time_text(text, &time) || !platform::set_time(time)) {
    raise_error_from(kIllegalFunctionCall, __builtin_return_address(0));
  }
}

}  // namespace runtime
