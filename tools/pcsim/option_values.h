// The values of pcsim's options, read from their texts. A reader refuses a
// text out of form or range by throwing BadValue with the reason; the caller
// names the option and the text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/machine.h"

namespace pcsim {

struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RegisterValue {
  std::uint8_t reg;
  std::uint8_t value;
};

struct DosVersion {
  std::uint8_t major;
  std::uint8_t minor;
};

struct CursorPlace {
  std::uint8_t row;
  std::uint8_t column;
};

// A whole number of `base`'s digits alone, from `lowest` to `highest`.
long read_number(const std::string& text, int base, long lowest, long highest);

// "MM-DD": the chip's month and day registers in packed BCD.
std::vector<RegisterValue> read_chip_date(const std::string& text);
// "HH:MM:SS": the chip's hour, minute and second registers in packed BCD.
std::vector<RegisterValue> read_chip_time(const std::string& text);
// "RR=VV", both in hex: one raw register of the chip's 64.
RegisterValue read_chip_register(const std::string& text);

// "MM-DD-YYYY": a date that DOS holds, from 01-01-1980 to 12-31-2099.
sim::Date read_dos_date(const std::string& text);
// "HH:MM:SS" or "HH:MM:SS.hh": a time that DOS holds, up to 23:59:59.99. The
// hundredths read as a decimal fraction: .5 is .50.
sim::Time read_dos_time(const std::string& text);
// "M.mm" as DOS writes its version: the minor number has two digits, and a
// single one is the tens (2.1 is 2.10, 2.01 is 2.01).
DosVersion read_dos_version(const std::string& text);

// "ROW,COL", 0-based.
CursorPlace read_cursor(const std::string& text);
// Pairs of hex digits, blanks between them ignored: "720078 0D".
std::vector<std::uint8_t> read_hex_bytes(const std::string& text);

// The bytes of the PSP from 81h to FFh that a command tail may take, its
// carriage return included.
constexpr std::size_t kTailArea = 127;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// A raw command tail in hex pairs: it fits the tail area and holds the 0D
// that ends every tail DOS leaves (bytes after it stand in the area as
// they are).
std::vector<std::uint8_t> read_command_tail(const std::string& text);

// The value named by `text` among `choices`.
template <typename Value>
Value read_choice(const std::string& text,
                  const std::vector<std::pair<std::string, Value>>& choices) {
  std::string names;
  for (const auto& choice : choices) {
    if (choice.first == text) return choice.second;
    names += (names.empty() ? "" : ", ") + choice.first;
  }
  throw BadValue("not one of " + names);
}

}  // namespace pcsim
