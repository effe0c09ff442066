#include "pcsim/option_values.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sim/services.h"
#include "src/mc146818/registers.h"

namespace pcsim {
namespace {

constexpr std::size_t kLongestNumber = 9;  // digits: every such number fits a long

bool is_digit_of(char c, int base) {
  return base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                    : std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string number_text(long value, int base) {
  char text[16];
  std::snprintf(text, sizeof text, base == 16 ? "%lX" : "%ld", value);
  return text;
}

// Splits "a<separator>b..." at each separator.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end = text.find(separator); end != std::string::npos;
       end = text.find(separator, start)) {
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  result.push_back(text.substr(start));
  return result;
}

// Splits "a<separator>b..." into exactly `count` pieces.
std::vector<std::string> pieces(const std::string& text, char separator, std::size_t count,
                                const char* form) {
  std::vector<std::string> result = split(text, separator);
  if (result.size() != count) throw BadValue(std::string("not in the form ") + form);
  return result;
}

// Splits a date or a time into its numbers, each as many digits as the
// form's letters at most (the year exactly four), so that a date in
// another order ("2024-04-14") is refused as out of form, not as a month
// out of range.
// `shown` is the form that a refusal names.
std::vector<std::string> clock_pieces(const std::string& text, char separator, const char* form,
                                      const char* shown) {
  const std::vector<std::string> letters = split(form, separator);
  const std::vector<std::string> numbers = pieces(text, separator, letters.size(), shown);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& number = numbers[i];
    const std::size_t most = letters[i].size();
    const bool year = letters[i] == "YYYY";
    const bool digits = std::all_of(number.begin(), number.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    if (!digits || number.empty() || number.size() > most || (year && number.size() != most))
      throw BadValue(std::string("not in the form ") + shown);
  }
  return numbers;
}

// A number within a value of several: the reason names the field.
long field(const std::string& piece, const char* what, long lowest, long highest, int base = 10) {
  try {
    return read_number(piece, base, lowest, highest);
  } catch (const BadValue& bad) {
    throw BadValue(std::string(what) + " " + bad.what());
  }
}

std::uint8_t bcd(long value) {
  return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

// The last day of a month as DOS counts it.
long last_day(std::uint16_t year, std::uint8_t month) {
  std::uint8_t day = 31;
  while (!sim::date_exists({year, month, day})) --day;
  return day;
}

}  // namespace

long read_number(const std::string& text, int base, long lowest, long highest) {
  const bool digits =
      !text.empty() && text.size() <= kLongestNumber &&
      std::all_of(text.begin(), text.end(), [base](char c) { return is_digit_of(c, base); });
  if (!digits) throw BadValue(base == 16 ? "not a hex number" : "not a decimal number");
  const long value = std::stol(text, nullptr, base);
  if (value < lowest || value > highest)
    throw BadValue("out of range " + number_text(lowest, base) + " to " +
                   number_text(highest, base));
  return value;
}

std::vector<RegisterValue> read_chip_date(const std::string& text) {
  const std::vector<std::string> f = clock_pieces(text, '-', "MM-DD", "MM-DD");
  return {{mc146818::kMonth, bcd(field(f[0], "month", 1, 12))},
          {mc146818::kDayOfMonth, bcd(field(f[1], "day", 1, 31))}};
}

std::vector<RegisterValue> read_chip_time(const std::string& text) {
  const std::vector<std::string> f = clock_pieces(text, ':', "HH:MM:SS", "HH:MM:SS");
  return {{mc146818::kHours, bcd(field(f[0], "hours", 0, 23))},
          {mc146818::kMinutes, bcd(field(f[1], "minutes", 0, 59))},
          {mc146818::kSeconds, bcd(field(f[2], "seconds", 0, 59))}};
}

RegisterValue read_chip_register(const std::string& text) {
  const std::vector<std::string> f = pieces(text, '=', 2, "RR=VV");
  return {static_cast<std::uint8_t>(field(f[0], "register", 0, mc146818::kRegisterCount - 1, 16)),
          static_cast<std::uint8_t>(field(f[1], "value", 0, 0xFF, 16))};
}

sim::Date read_dos_date(const std::string& text) {
  const std::vector<std::string> f = clock_pieces(text, '-', "MM-DD-YYYY", "MM-DD-YYYY");
  const auto month = static_cast<std::uint8_t>(field(f[0], "month", 1, 12));
  const auto year = static_cast<std::uint16_t>(field(f[2], "year", 1980, 2099));
  const long last = last_day(year, month);
  try {
    return {year, month, static_cast<std::uint8_t>(field(f[1], "day", 1, last))};
  } catch (const BadValue& bad) {
    throw BadValue(std::string(bad.what()) + " (month " + f[0] + " of " + f[2] + ")");
  }
}

sim::Time read_dos_time(const std::string& text) {
  const std::size_t dot = text.find('.');
  const std::vector<std::string> f =
      clock_pieces(text.substr(0, dot), ':', "HH:MM:SS", "HH:MM:SS.hh");
  long hundredths = 0;
  if (dot != std::string::npos) {
    const std::string fraction = text.substr(dot + 1);
    if (fraction.size() > 2) throw BadValue("hundredths take one or two digits");
    hundredths = field(fraction, "hundredths", 0, 99) * (fraction.size() == 1 ? 10 : 1);
  }
  return {static_cast<std::uint8_t>(field(f[0], "hours", 0, 23)),
          static_cast<std::uint8_t>(field(f[1], "minutes", 0, 59)),
          static_cast<std::uint8_t>(field(f[2], "seconds", 0, 59)),
          static_cast<std::uint8_t>(hundredths)};
}

DosVersion read_dos_version(const std::string& text) {
  const std::vector<std::string> f = pieces(text, '.', 2, "M.mm");
  if (f[1].size() > 2) throw BadValue("the minor version takes one or two digits, as 3.3 or 3.30");
  const long minor = field(f[1], "minor version", 0, 99) * (f[1].size() == 1 ? 10 : 1);
  return {static_cast<std::uint8_t>(field(f[0], "major version", 0, 255)),
          static_cast<std::uint8_t>(minor)};
}

CursorPlace read_cursor(const std::string& text) {
  const std::vector<std::string> f = pieces(text, ',', 2, "ROW,COL");
  return {static_cast<std::uint8_t>(field(f[0], "row", 0, 255)),
          static_cast<std::uint8_t>(field(f[1], "column", 0, 255))};
}

std::vector<std::uint8_t> read_hex_bytes(const std::string& text) {
  std::string digits = text;
  digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
  if (digits.size() % 2) throw BadValue("needs pairs of hex digits");
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(field(digits.substr(i, 2), "byte", 0, 0xFF, 16)));
  return bytes;
}

std::vector<std::uint8_t> read_command_tail(const std::string& text) {
  const std::vector<std::uint8_t> tail = read_hex_bytes(text);
  if (tail.size() > kTailArea) {
    throw BadValue(std::to_string(tail.size()) +
                   " bytes, and the tail area from 81h to FFh holds " + std::to_string(kTailArea));
  }
  if (std::find(tail.begin(), tail.end(), kCarriageReturn) == tail.end())
    throw BadValue("no 0D, the carriage return that ends every command tail DOS leaves (" + text +
                   " 0D)");
  return tail;
}

}  // namespace pcsim
