// The screen route: draws into the text window (rows 1 to height - 1) and
// keeps the console's cursor, a line end away from wrapping at the right edge.
#include "platform/platform.h"
#include "runtime/console_state.h"

namespace runtime {

namespace {

void scroll_window(std::uint8_t lines) {
  platform::scroll_up(lines, static_cast<std::uint8_t>(console.height - 2),
                      static_cast<std::uint8_t>(console.width - 1), kTextAttribute);
}

void wrap_if_full() {
  if (console.column > console.width) screen_line_end();
}

int room_on_line() {
  return console.width - console.column + 1;
}

// Draws bytes that fit on the current line from the cursor on.
void draw_run(const std::uint8_t* bytes, int count) {
  const std::uint16_t cell =
      static_cast<std::uint16_t>((console.row - 1) * console.width + console.column - 1);
  platform::draw_text(cell, bytes, static_cast<std::uint16_t>(count), kTextAttribute);
  console.column = static_cast<std::uint8_t>(console.column + count);
}

// Blanks up to the next stop, every 8 columns, but not past the right edge:
// within the line, so screen_write draws them without a wrap.
void tab() {
  static constexpr std::uint8_t kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  wrap_if_full();
  const int to_stop = 8 - ((console.column - 1) & 7);
  const int room = room_on_line();
  screen_write(kBlanks, to_stop < room ? to_stop : room);
}

}  // namespace

void screen_begin_output() {
  if (console.mode_to_set) platform::set_video_mode(console.mode);
  platform::select_display(console.mode);
  platform::set_cursor_shape(platform::kCursorHidden);
  if (console.scroll_to_do) scroll_window(1);
  console.had_output = true;
}

// Out of line, so that its loop takes no registers of write_item's, and
// draw_run, which only it calls, goes into it.
[[gnu::noinline]] void screen_write(const std::uint8_t* bytes, int count) {
  while (count > 0) {
    wrap_if_full();
    const int room = room_on_line();
    const int part = count < room ? count : room;
    draw_run(bytes, part);
    bytes += part;
    count -= part;
  }
}

// Out of line as well: write_item's loop keeps its registers.
[[gnu::noinline]] void screen_control(std::uint8_t code) {
  switch (code) {
    case 0x07:
      platform::bell();
      break;
    case 0x09:
      tab();
      break;
    case 0x0C:
      scroll_window(0);
      [[fallthrough]];
    case 0x0B:
      console.row = 1;
      console.column = 1;
      break;
    case 0x1C:
      if (console.column < console.width) ++console.column;
      break;
    case 0x1D:
      if (console.column > 1) --console.column;
      break;
    case 0x1E:
      if (console.row > 1) --console.row;
      break;
    case 0x1F:
      if (console.row < console.height - 1) ++console.row;
      break;
    default:
      screen_line_end();
      break;
  }
}

void screen_line_end() {
  console.column = 1;
  if (console.row >= console.height - 1) {
    scroll_window(1);
    console.row = static_cast<std::uint8_t>(console.height - 1);
  } else {
    ++console.row;
  }
}

void screen_place_cursor() {
  const std::uint8_t column = console.column > console.width ? console.width : console.column;
  platform::set_cursor_position(console.page, static_cast<std::uint8_t>(console.row - 1),
                                static_cast<std::uint8_t>(column - 1));
}

}  // namespace runtime
