// The screen route: draws into the text window (all rows but the last) and
// keeps the console's cursor, a line end away from wrapping at the right edge.
#include "platform/platform.h"
#include "runtime/console.h"
#include "runtime/console_controls.h"
#include "runtime/console_state.h"

namespace runtime {

namespace {

void scroll_window(std::uint8_t lines) {
  platform::scroll_up(lines, static_cast<std::uint8_t>(console.height - 2),
                      static_cast<std::uint8_t>(console.width - 1), kTextAttribute);
}

void screen_line_end() {
  console.column = 0;
  if (console.row >= console.height - 2) {
    scroll_window(1);
    console.row = static_cast<std::uint8_t>(console.height - 2);
  } else {
    ++console.row;
  }
}

void wrap_if_full() {
  if (console.column >= console.width) screen_line_end();
}

int room_on_line() {
  return console.width - console.column;
}

// Draws bytes that fit on the current line from the cursor on.
void draw_run(const std::uint8_t* bytes, int count) {
  const std::uint16_t cell =
      static_cast<std::uint16_t>(console.row * console.width + console.column);
  platform::draw_text(cell, bytes, static_cast<std::uint16_t>(count), kTextAttribute);
  console.column = static_cast<std::uint8_t>(console.column + count);
}

void screen_write(const std::uint8_t* bytes, int count) {
  while (count > 0) {
    wrap_if_full();
    const int room = room_on_line();
    const int part = count < room ? count : room;
    draw_run(bytes, part);
    bytes += part;
    count -= part;
  }
}

// Blanks up to the next stop, every 8 columns, but not past the right edge:
// within the line, so screen_write draws them without a wrap.
void tab() {
  static constexpr std::uint8_t kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  wrap_if_full();
  const int to_stop = 8 - (console.column & 7);
  const int room = room_on_line();
  screen_write(kBlanks, to_stop < room ? to_stop : room);
}

void screen_control(std::uint8_t code) {
  switch (code) {
    case kBell:
      platform::bell();
      break;
    case kTab:
      tab();
      break;
    case kClear:
      scroll_window(0);
      [[fallthrough]];
    case kHome:
      console.row = 0;
      console.column = 0;
      break;
    case kCursorRight:
      if (console.column + 1 < console.width) ++console.column;
      break;
    case kCursorLeft:
      if (console.column > 0) --console.column;
      break;
    case kCursorUp:
      if (console.row > 0) --console.row;
      break;
    case kCursorDown:
      if (console.row < console.height - 2) ++console.row;
      break;
    case kCarriageReturn:
    case kLineFeed:
    default:
      screen_line_end();
      break;
  }
}

// The screen is untouched until the first item that writes anything.
void screen_begin_item() {
  if (console.had_output) return;
  if (console.mode_to_set) platform::set_video_mode(console.mode);
  platform::select_display(console.mode);
  platform::set_cursor_shape(platform::kCursorHidden);
  if (console.scroll_to_do) scroll_window(1);
  console.had_output = true;
}

void screen_follow_display() {
  const platform::CursorState cursor = platform::cursor_state(console.page);
  console.row = cursor.row;
  console.column = cursor.column;
}

void screen_place_cursor() {
  const std::uint8_t last_column = static_cast<std::uint8_t>(console.width - 1);
  platform::set_cursor_position(console.page, console.row,
                                console.column > last_column ? last_column : console.column);
}

}  // namespace

// Only the screen has anything to give back, once it has had output.
void console_end() {
  if (!console.had_output) return;
  screen_place_cursor();
  platform::set_cursor_shape(console.start_shape);
}

extern const ConsoleRoute kScreenRoute = {
    kScreenActs,    screen_begin_item, screen_place_cursor,   screen_write,
    screen_control, screen_line_end,   screen_follow_display,
};

}  // namespace runtime
