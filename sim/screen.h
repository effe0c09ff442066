// The screen read back from outside the simulated PC: what the active page of
// the display shows and what the video BIOS keeps about it in the BIOS data
// area. pcsim, the native binding and the tests read the screen through these
// and leave display addresses and BIOS data offsets to the machine.
#pragma once

#include <cstdint>
#include <string>

#include "sim/machine.h"

namespace sim {

std::uint8_t video_mode(const Machine& machine);
std::uint8_t screen_rows(const Machine& machine);
std::uint8_t screen_columns(const Machine& machine);

struct ScreenCell {
  std::uint8_t character = 0;
  std::uint8_t attribute = 0;
};

// The cell at a 0-based row and column of the active page.
ScreenCell screen_cell(const Machine& machine, int row, int column);
// The characters of a 0-based row of the active page, trailing blanks kept.
std::string screen_row(const Machine& machine, std::uint8_t row);

struct ScreenCursor {
  std::uint8_t row = 0, column = 0;  // 0-based, on the active page
  std::uint16_t shape = 0;           // start line in the high byte, end line in the low byte
};

ScreenCursor screen_cursor(const Machine& machine);
// Whether the cursor shape leaves the cursor on (its bit 13 clear).
bool cursor_visible(const Machine& machine);

// Where the active page starts, as an offset in the display memory.
std::uint16_t active_page_start(const Machine& machine);
// The linear address where the display memory of a text mode starts.
std::uint32_t display_memory(std::uint8_t mode);

}  // namespace sim
