// The console's state and its two routes, shared by the console's own files
// only.
#pragma once

#include <cstdint>

namespace runtime {

constexpr std::uint8_t kTextAttribute = 0x07;

// The widest line that the fit rule makes of items that fit: 80 columns and
// the CR LF. A longer one, an item wider than the line run on past it, goes
// out in requests of this size.
constexpr int kGatheredSize = 82;

// What a route does with an item's parts. console_start chooses the
// screen's or the stream's once, so that no operation asks again.
struct ConsoleRoute {
  // The route's bit in the table of control bytes: the bytes it acts on.
  std::uint8_t controls;
  // Before and after an item that writes anything.
  void (*begin_item)();
  void (*end_item)();
  // Bytes that are none of the route's control bytes.
  void (*write)(const std::uint8_t* bytes, int count);
  // One of the route's control bytes.
  void (*control)(std::uint8_t code);
  void (*line_end)();
  // After text written through DOS.
  void (*follow_display)();
};

extern const ConsoleRoute kScreenRoute;
extern const ConsoleRoute kStreamRoute;

// console_start sets every field that no item sets. The order lets
// fields that are set together, or from one answer of the display, be
// stored as one word.
struct ConsoleState {
  // Empty before console_start: direct output can come first.
  ConsoleRoute route;
  // The display's mode is not one the console keeps: it sets its own.
  bool mode_to_set;
  // Set at the first screen output; until then the screen is untouched.
  bool had_output;
  std::uint8_t mode;
  std::uint8_t width;
  std::uint8_t page;
  std::uint8_t height;
  // The cursor, 0-based as the BIOS counts. The column is also the count
  // of characters on the current line: on the screen the width when the
  // line is full; on the stream, which has no cursor of its own, held at
  // width + 1 once the line has run past the width.
  std::uint8_t column;
  std::uint8_t row;
  std::uint16_t start_shape;
  // The cursor was found on the row under the window.
  bool scroll_to_do;
  // The stream route lost bytes: DOS wrote fewer than asked, or none, or
  // the device or disk failed.
  bool output_cut;
  // Where the program called the console for the item being written: a
  // stream write that meets a critical error is reported there.
  const void* caller;
  // Bytes that the stream route holds for its next write request.
  std::uint8_t gathered;
  std::uint8_t gathered_bytes[kGatheredSize];
};

extern ConsoleState console;

}  // namespace runtime
