// The video BIOS requests, each one INT 10h call, and the text screen's
// display memory.
#include "platform/dos/request_registers.h"
#include "platform/platform.h"

namespace platform {

namespace {

RequestRegisters request(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                         std::uint16_t dx = 0) {
  return request_through(video_request, ax, bx, cx, dx);
}

constexpr std::uint16_t kColourDisplay = 0xB800;
constexpr std::uint16_t kMonochromeDisplay = 0xB000;
constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kBiosActivePageStart = 0x004E;

std::uint16_t display_segment = kColourDisplay;
std::uint16_t page_start = 0;

}  // namespace

VideoState video_state() {
  const RequestRegisters answer = request(0x0F00);
  return {low(answer.ax), high(answer.ax), high(answer.bx)};
}

// DL is left alone by a BIOS without the request, so 0 there means 25 rows.
std::uint8_t video_rows() {
  constexpr std::uint8_t kUnansweredRows = 25;
  const std::uint8_t last_row = low(request(0x1130).dx);
  return last_row == 0 ? kUnansweredRows : static_cast<std::uint8_t>(last_row + 1);
}

bool vga_present() {
  constexpr std::uint8_t kDisplayCombinationAnswered = 0x1A;
  return low(request(0x1A00).ax) == kDisplayCombinationAnswered;
}

// BL stays 10h without an EGA.
bool ega_present() {
  constexpr std::uint16_t kEgaInformation = 0x0010;
  return low(request(0x1200, kEgaInformation).bx) != kEgaInformation;
}

void set_video_mode(std::uint8_t mode) {
  request(mode);
}

CursorState cursor_state(std::uint8_t page) {
  const RequestRegisters answer = request(0x0300, word_of(page, 0));
  return {high(answer.dx), low(answer.dx), answer.cx};
}

void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  request(0x0200, word_of(page, 0), 0, word_of(row, column));
}

void set_cursor_shape(std::uint16_t shape) {
  request(0x0100, 0, shape);
}

void scroll_up(std::uint8_t lines, std::uint8_t top, std::uint8_t bottom, std::uint8_t right_column,
               std::uint8_t attribute) {
  request(word_of(0x06, lines), word_of(attribute, 0), word_of(top, 0),
          word_of(bottom, right_column));
}

// Teletype output of the bell character, page 0.
void bell() {
  request(0x0E07);
}

// The console draws on the active page; the BIOS keeps that page's start in
// its data area, so `page` needs no reckoning of its own here.
void select_display(std::uint8_t mode, [[maybe_unused]] std::uint8_t page) {
  display_segment = mode == kMonochromeMode ? kMonochromeDisplay : kColourDisplay;
  page_start = far_word(kBiosData, kBiosActivePageStart);
}

void draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
               std::uint8_t attribute) {
  if (count == 0) return;
  far_cells(display_segment, static_cast<std::uint16_t>(page_start + cell * 2), bytes, count,
            attribute);
}

}  // namespace platform
