#include "support/screen_text.h"

#include <algorithm>

#include "sim/screen.h"
#include "support/wording.h"

namespace testing_support {

std::string trim_right(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string mask_locations(std::string text) {
  const std::string marker = kBeforeTheLocation;
  const std::string masked = kMaskedLocation;
  // A '#' of the mask stands for an upper-case hex digit.
  auto fits = [](char c, char mask) {
    return mask == '#' ? (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') : c == mask;
  };
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    const std::size_t length = std::min(masked.size(), text.size() - start);
    bool location = true;
    for (std::size_t i = 0; i < length; ++i) location &= fits(text[start + i], masked[i]);
    if (location) text.replace(start, length, masked, 0, length);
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
