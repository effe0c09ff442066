// The video adapter's text modes, kept the way its BIOS keeps them: the BIOS
// data area holds mode, columns, rows, page, cursors and cursor shape, and
// everything here reads them from there.
#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint32_t kColourMemory = 0xB8000;
constexpr std::uint32_t kMonochromeMemory = 0xB0000;
constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint8_t kBlankAttribute = 0x07;
constexpr std::uint32_t kEquipment = 0x10;
constexpr std::uint32_t kCrtcPort = 0x63;
constexpr int kPages = 8;

bool keeps_rows(Adapter adapter) {
  return adapter == Adapter::ega || adapter == Adapter::vga;
}

bool has_mode(Adapter adapter, std::uint8_t mode) {
  switch (adapter) {
    case Adapter::mda:
      return mode == kMonochromeMode;
    case Adapter::cga:
      return mode <= 3;
    case Adapter::ega:
    case Adapter::vga:
      return mode <= 3 || mode == kMonochromeMode;
  }
  return false;
}

bool has_rows(Adapter adapter, std::uint8_t rows) {
  return rows == 25 || (rows == 43 && keeps_rows(adapter)) ||
         (rows == 50 && adapter == Adapter::vga);
}

const char* adapter_name(Adapter adapter) {
  switch (adapter) {
    case Adapter::mda:
      return "MDA";
    case Adapter::cga:
      return "CGA";
    case Adapter::ega:
      return "EGA";
    case Adapter::vga:
      return "VGA";
  }
  return "?";
}

std::uint32_t display_memory_size(Adapter adapter) {
  switch (adapter) {
    case Adapter::mda:
      return 0x1000;
    case Adapter::cga:
      return 0x4000;
    case Adapter::ega:
    case Adapter::vga:
      return 0x8000;
  }
  return 0;
}

std::uint8_t font_height(Adapter adapter, std::uint8_t rows) {
  if (rows != 25) return 8;
  return adapter == Adapter::vga ? 16 : 14;
}

std::uint8_t columns_of(const Machine& machine) {
  return low(bda_word(machine, kBdaColumns));
}

std::uint32_t cell_address(const Machine& machine, std::uint8_t row, std::uint8_t column) {
  return active_page_address(machine) + (std::uint32_t{row} * columns_of(machine) + column) * 2;
}

void blank_cell(Machine& machine, std::uint32_t address, std::uint8_t attribute) {
  machine.memory[address] = ' ';
  machine.memory[address + 1] = attribute;
}

void line_feed(Machine& machine, std::uint8_t page) {
  const std::uint16_t cursor = page_cursor(machine, page);
  const std::uint8_t row = high(cursor);
  const std::uint8_t last_row = static_cast<std::uint8_t>(screen_rows(machine) - 1);
  if (row < last_row) {
    set_page_cursor(machine, page, static_cast<std::uint8_t>(row + 1), low(cursor));
    return;
  }
  scroll_window(machine, 1, 0, 0, last_row, static_cast<std::uint8_t>(columns_of(machine) - 1),
                kBlankAttribute);
}

}  // namespace

std::uint32_t display_memory(std::uint8_t mode) {
  return mode == kMonochromeMode ? kMonochromeMemory : kColourMemory;
}

std::uint32_t active_page_address(const Machine& machine) {
  return display_memory(video_mode(machine)) + active_page_start(machine);
}

std::uint16_t page_cursor(const Machine& machine, std::uint8_t page) {
  return bda_word(machine, kBdaCursors + 2u * page);
}

void set_page_cursor(Machine& machine, std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  set_bda_word(machine, kBdaCursors + 2u * page, static_cast<std::uint16_t>((row << 8) | column));
}

void enter_text_mode(Machine& machine, std::uint8_t mode, std::uint8_t rows, bool clear) {
  const Adapter adapter = machine.video.adapter;
  if (!has_mode(adapter, mode))
    fail("video mode " + hex_byte(mode) + "h is not a text mode of the " + adapter_name(adapter) +
         " adapter");
  if (!has_rows(adapter, rows))
    fail(std::to_string(rows) + " rows are not a text mode of the " + adapter_name(adapter) +
         " adapter");
  const std::uint8_t columns = mode <= 1 ? 40 : 80;
  const std::uint32_t page_bytes = std::uint32_t{rows} * columns * 2;
  set_bda_byte(machine, kBdaMode, mode);
  set_bda_word(machine, kBdaColumns, columns);
  set_bda_word(machine, kBdaPageSize, static_cast<std::uint16_t>((page_bytes + 0xFF) & ~0xFFu));
  set_bda_word(machine, kBdaPageStart, 0);
  for (std::uint8_t page = 0; page < kPages; ++page) set_page_cursor(machine, page, 0, 0);
  set_bda_word(machine, kBdaCursorShape, mode == kMonochromeMode ? 0x0B0C : 0x0607);
  set_bda_byte(machine, kBdaActivePage, 0);
  set_bda_word(machine, kCrtcPort, mode == kMonochromeMode ? 0x3B4 : 0x3D4);
  // Equipment bits 4-5: the initial video mode (40 or 80 colour columns, or monochrome).
  const std::uint16_t video_bits = mode == kMonochromeMode ? 0x30 : columns == 80 ? 0x20 : 0x10;
  set_bda_word(machine, kEquipment,
               static_cast<std::uint16_t>((bda_word(machine, kEquipment) & ~0x30) | video_bits));
  if (keeps_rows(adapter)) {
    set_bda_byte(machine, kBdaRows, static_cast<std::uint8_t>(rows - 1));
    set_bda_word(machine, kBdaCharacterHeight, font_height(adapter, rows));
  }
  if (!clear) return;
  const std::uint32_t base = display_memory(mode);
  for (std::uint32_t offset = 0; offset < display_memory_size(adapter); offset += 2)
    blank_cell(machine, base + offset, kBlankAttribute);
}

void scroll_window(Machine& machine, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
                   std::uint8_t bottom, std::uint8_t right, std::uint8_t attribute) {
  const std::uint8_t last_row = static_cast<std::uint8_t>(screen_rows(machine) - 1);
  const std::uint8_t last_column = static_cast<std::uint8_t>(columns_of(machine) - 1);
  if (bottom > last_row) bottom = last_row;
  if (right > last_column) right = last_column;
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = static_cast<std::uint8_t>(height);
  const std::uint32_t width_bytes = (right - left + 1) * 2u;
  for (int row = top; row <= bottom; ++row) {
    const std::uint32_t target = cell_address(machine, static_cast<std::uint8_t>(row), left);
    if (row + lines <= bottom) {
      const std::uint32_t source =
          cell_address(machine, static_cast<std::uint8_t>(row + lines), left);
      for (std::uint32_t i = 0; i < width_bytes; ++i)
        machine.memory[target + i] = machine.memory[source + i];
    } else {
      for (std::uint32_t i = 0; i < width_bytes; i += 2) blank_cell(machine, target + i, attribute);
    }
  }
}

void teletype(Machine& machine, std::uint8_t character) {
  const std::uint8_t page = bda_byte(machine, kBdaActivePage);
  const std::uint16_t cursor = page_cursor(machine, page);
  const std::uint8_t row = high(cursor);
  const std::uint8_t column = low(cursor);
  switch (character) {
    case 0x07:
      ++machine.video.bells;
      return;
    case 0x08:
      if (column > 0) set_page_cursor(machine, page, row, static_cast<std::uint8_t>(column - 1));
      return;
    case 0x0A:
      line_feed(machine, page);
      return;
    case 0x0D:
      set_page_cursor(machine, page, row, 0);
      return;
  }
  machine.memory[cell_address(machine, row, column)] = character;  // the attribute stays
  if (column + 1 < columns_of(machine)) {
    set_page_cursor(machine, page, row, static_cast<std::uint8_t>(column + 1));
    return;
  }
  set_page_cursor(machine, page, row, 0);
  line_feed(machine, page);
}

// ---- Setting a screen up ----

void set_text_mode(Machine& machine, std::uint8_t mode, std::uint8_t rows) {
  enter_text_mode(machine, mode, rows, true);
}

void place_cursor(Machine& machine, std::uint8_t row, std::uint8_t column) {
  set_page_cursor(machine, bda_byte(machine, kBdaActivePage), row, column);
}

void write_screen_row(Machine& machine, std::uint8_t row, const std::string& text) {
  const std::uint8_t columns = columns_of(machine);
  const std::uint32_t start = display_memory(bda_byte(machine, kBdaMode)) + row * columns * 2u;
  for (std::size_t column = 0; column < text.size() && column < columns; ++column) {
    machine.memory[start + column * 2] = static_cast<std::uint8_t>(text[column]);
    machine.memory[start + column * 2 + 1] = kBlankAttribute;
  }
}

// ---- Reading a screen back ----

std::uint8_t video_mode(const Machine& machine) {
  return bda_byte(machine, kBdaMode);
}

std::uint16_t active_page_start(const Machine& machine) {
  return bda_word(machine, kBdaPageStart);
}

ScreenCell screen_cell(const Machine& machine, int row, int column) {
  const std::uint32_t cell =
      active_page_address(machine) + std::uint32_t(row * screen_columns(machine) + column) * 2;
  return {machine.memory[cell], machine.memory[cell + 1]};
}

ScreenCursor screen_cursor(const Machine& machine) {
  const std::uint16_t place = page_cursor(machine, bda_byte(machine, kBdaActivePage));
  return {high(place), low(place), bda_word(machine, kBdaCursorShape)};
}

std::string screen_row(const Machine& machine, std::uint8_t row) {
  std::string text;
  const std::uint8_t columns = columns_of(machine);
  const std::uint32_t start = active_page_address(machine) + row * columns * 2u;
  for (std::uint8_t column = 0; column < columns; ++column)
    text.push_back(static_cast<char>(machine.memory[start + column * 2u]));
  return text;
}

std::uint8_t screen_rows(const Machine& machine) {
  if (!keeps_rows(machine.video.adapter)) return 25;
  return static_cast<std::uint8_t>(bda_byte(machine, kBdaRows) + 1);
}

std::uint8_t screen_columns(const Machine& machine) {
  return columns_of(machine);
}

bool cursor_visible(const Machine& machine) {
  return (bda_word(machine, kBdaCursorShape) & 0x2000) == 0;
}

}  // namespace sim
