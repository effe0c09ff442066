// Any text given to hex_value must read as the conversion rules read it, or
// end the run with the overflow report; and for the input's first four bytes
// as a 32-bit integer v, hex_text(v) gives v's hexadecimal digits, which
// hex_value reads back after "&H" (or "&h" in lower case) by the 16-bit rule.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "program_run.h"
#include "runtime/conversions.h"
#include "runtime/program.h"
#include "support/wording.h"

namespace {

struct Reading {
  bool overflow = false;
  double value = 0;
};

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// Only "&H" (or "&h") reads digits, hexadecimal ones; any other text reads
// as 0. Beyond 32 bits is an overflow; up to FFFFh the value is a signed
// 16-bit integer, above it a signed 32-bit one.
Reading read_by_the_rules(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  Reading reading;
  if (at + 1 >= text.size() || text[at] != '&' || (text[at + 1] != 'H' && text[at + 1] != 'h')) {
    return reading;
  }
  std::uint64_t value = 0;
  for (at += 2; at < text.size() && digit_value(text[at]) < 16; ++at) {
    value = value * 16 + digit_value(text[at]);
    if (value > 0xFFFFFFFFu) {
      reading.overflow = true;
      value &= 0xFFFFFFFFu;
    }
  }
  reading.value = value <= 0xFFFF ? static_cast<std::int16_t>(value)
                                  : static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return reading;
}

std::string given;
std::int32_t integer = 0;

struct Results {
  double value;
  std::string digits;
  double upper_back;
  double lower_back;
};
Results results;

runtime::TextView view(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()),
          static_cast<std::int16_t>(text.size())};
}

std::string string_of(runtime::TextView text) {
  return {reinterpret_cast<const char*>(text.bytes), static_cast<std::size_t>(text.length)};
}

void convert_round_trip() {
  results.digits = string_of(runtime::hex_text(integer));
  results.upper_back = runtime::hex_value(view("&H" + results.digits));
  std::string lower = results.digits;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  results.lower_back = runtime::hex_value(view("&h" + lower));
  runtime::end_program();
}

void convert_given() {
  results.value = runtime::hex_value(view(given));
  runtime::end_program();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  given.assign(reinterpret_cast<const char*>(data), size);
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  integer = static_cast<std::int32_t>(bits);

  sim::Machine machine;
  fuzz::switch_on(machine);
  fuzz::run_program(machine, convert_round_trip);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%X", bits);
  fuzz::require(machine.dos.exit_code == 0 && results.digits == digits,
                [&] { return "hex_text gave '" + results.digits + "' for " + digits; });
  const double back = bits <= 0xFFFF ? static_cast<std::int16_t>(bits) : integer;
  fuzz::require(results.upper_back == back && results.lower_back == back,
                [&] { return std::string("read back wrong for ") + digits; });

  const Reading expected = read_by_the_rules(given);
  fuzz::switch_on(machine);
  fuzz::run_program(machine, convert_given);
  if (expected.overflow) {
    const std::string report = testing_support::report_stream(testing_support::messages::kOverflow);
    fuzz::require(machine.dos.exit_code == 2 && fuzz::stream_of(machine) == report,
                  [&] { return "no overflow report for '" + given + "'"; });
  } else {
    fuzz::require(machine.dos.exit_code == 0 && results.value == expected.value, [&] {
      return "'" + given + "' read as " + std::to_string(results.value) + ", not " +
             std::to_string(expected.value);
    });
  }
  return 0;
}
