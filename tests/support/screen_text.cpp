#include "support/screen_text.h"

#include "sim/screen.h"
#include "support/wording.h"

namespace testing_support {

std::string trim_right(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string mask_locations(std::string text) {
  const std::string marker = kBeforeTheLocation;
  auto is_digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    if (start + 9 > text.size() || text[start + 4] != ':') continue;
    bool location = true;
    for (std::size_t i = 0; i < 9; ++i) location &= i == 4 || is_digit(text[start + i]);
    if (location) text.replace(start, 9, kMaskedLocation);
  }
  return text;
}

std::string screen_line(const sim::Machine& machine, std::uint8_t row) {
  return trim_right(sim::screen_row(machine, row));
}

std::vector<std::string> screen_lines(const sim::Machine& machine) {
  std::vector<std::string> lines;
  for (std::uint8_t row = 0; row < sim::screen_rows(machine); ++row) {
    lines.push_back(mask_locations(screen_line(machine, row)));
  }
  return lines;
}

}  // namespace testing_support
