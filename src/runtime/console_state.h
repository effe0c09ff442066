// The console's state and the two routes' primitives, shared by the console's
// own files only.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace runtime {

constexpr std::uint8_t kTextAttribute = 0x07;

// console_start sets every field. The order lets fields that are set
// together, or from one answer of the display, be stored as one word.
struct ConsoleState {
  bool on_screen;
  // The display's mode is not one the console keeps: it sets its own.
  bool mode_to_set;
  // Set at the first screen output; until then the screen is untouched.
  bool had_output;
  // The cursor was found on the row under the window.
  bool scroll_to_do;
  std::uint8_t mode;
  std::uint8_t width;
  std::uint8_t page;
  std::uint8_t height;
  // Characters on the current line plus one. On the screen the cursor
  // column, width + 1 when the line is full; on the stream the next byte's
  // column, held at width + 2 once the line has run past the width.
  std::uint8_t column;
  // Screen cursor row, 1-based.
  std::uint8_t row;
  std::uint16_t start_shape;
  // The stream route lost bytes: DOS wrote fewer than asked, or none, or
  // the device or disk failed.
  bool output_cut;
  // Bytes that the stream route holds for its next write request.
  std::uint8_t gathered;
};

extern ConsoleState console;

// Screen route. screen_write draws glyphs only and wraps at the right edge.
void screen_begin_output();
void screen_write(const std::uint8_t* bytes, int count);
void screen_control(std::uint8_t code);
void screen_line_end();
void screen_place_cursor();

// Stream route; `caller` is where the program called the console. Bytes are
// gathered and go to DOS a line at a time.
void stream_write(const std::uint8_t* bytes, int count, const void* caller);
void stream_line_end(const void* caller);

}  // namespace runtime
