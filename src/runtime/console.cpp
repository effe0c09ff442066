// The console's start, the fit rule, and the put_* entries that the
// program calls.
#include "runtime/console.h"

#include "platform/platform.h"
#include "runtime/console_controls.h"
#include "runtime/console_state.h"
#include "runtime/inlining.h"
#include "runtime/number_form.h"

namespace runtime {

// [[gnu::used]]: one record, not a variable a field, so fields stored together go as a word.
[[gnu::used]] ConsoleState console = {};

namespace {

// The BIOS text modes, at 25 rows or at the taller heights of the adapters
// that can show them.
bool mode_is_kept(std::uint8_t mode, std::uint8_t rows) {
  if (mode > 3 && mode != 7) return false;
  if (rows == 25) return true;
  if (rows == 43) return platform::ega_present() || platform::vga_present();
  if (rows == 50) return platform::vga_present();
  return false;
}

constexpr RoutesByByte kRoutesByByte = routes_by_byte();

bool is_control(std::uint8_t byte, std::uint8_t route) {
  return byte < kFirstGlyph && (kRoutesByByte.routes[byte] & route) != 0;
}

// The text in runs of glyphs between the route's control bytes.
void write_text(const TextView& text) {
  const std::uint8_t* next = text.bytes;
  const std::uint8_t* const end = next + text.length;
  while (next < end) {
    const std::uint8_t* const run = next;
    while (next < end && !is_control(*next, console.route.controls)) ++next;
    if (next != run) console.route.write(run, static_cast<int>(next - run));
    if (next == end) break;
    console.route.control(*next);
    ++next;
  }
}

// An item starts a new line first unless it fits on the current one: the
// column counts the characters there, and a line that has run past the
// width (the stream's only) leaves negative room. An empty item that ends
// no line writes nothing, unless the line has run past the width: it is
// no output, and on the screen it changes nothing, not even the cursor.
void write_item(const TextView& text, bool then_line_end, const void* caller) {
  if (text.length == 0 && !then_line_end && console.column <= console.width) return;
  console.caller = caller;
  console.route.begin_item();
  if (console.column > 0 && text.length > console.width - console.column) console.route.line_end();
  write_text(text);
  if (then_line_end) console.route.line_end();
  console.route.end_item();
}

}  // namespace

bool is_console(std::uint16_t handle) {
  return is_console_device(platform::device_information(handle));
}

// Out of line for its size: start-up tests three device information words.
QUORVANE_OUT_OF_LINE bool is_console_device(std::uint16_t information) {
  // Of the three bits, the character-device bit and at least one other: the
  // masked word is then above the character-device bit alone.
  constexpr std::uint16_t kBits =
      platform::kDeviceCharacter | platform::kDeviceConsoleInput | platform::kDeviceConsoleOutput;
  static_assert(
      platform::kDeviceCharacter > (platform::kDeviceConsoleInput | platform::kDeviceConsoleOutput),
      "the character-device bit is the highest of the three");
  return (information & kBits) > platform::kDeviceCharacter;
}

// Each answer goes into the state as it comes: in a local it would wait in a stack word.
std::uint16_t console_start() {
  const platform::VideoState video = platform::video_state();
  console.mode = video.mode;
  console.width = video.columns;
  console.page = video.page;
  console.height = platform::video_rows();
  const platform::CursorState cursor = platform::cursor_state(console.page);
  console.start_shape = cursor.shape;
  console.column = cursor.column;
  console.row = cursor.row;
  const std::uint16_t output = platform::device_information(platform::kStandardOutput);
  const bool on_screen = is_console_device(output);
  console.route = on_screen ? kScreenRoute : kStreamRoute;
  console.had_output = false;
  console.output_cut = false;
  console.gathered = 0;
  console.scroll_to_do = false;
  console.mode_to_set = !mode_is_kept(console.mode, console.height);
  if (console.mode_to_set) {
    // Its own mode keeps a monochrome display monochrome (mode 7) and a
    // 40-column display at 40 columns (mode 1); any other gets mode 3.
    if (console.mode != 7) console.mode = console.width == 40 ? 1 : 3;
    if (console.mode != 1) console.width = 80;
    console.page = 0;
    console.height = 25;
  } else {
    const int last_window_row = console.height - 2;
    if (console.row > last_window_row) {
      console.scroll_to_do = true;
      console.row = static_cast<std::uint8_t>(last_window_row);
    }
    if (on_screen) {
      if (console.column >= console.width)
        console.column = static_cast<std::uint8_t>(console.width - 1);
      return output;
    }
  }
  // The stream, and a screen in the console's own mode, start at the left.
  console.row = 0;
  console.column = 0;
  return output;
}

bool console_output_cut() {
  return console.output_cut;
}

// Direct output can come before the console has started: the report that
// DOS is too old.
void console_follow_display() {
  if (console.route.follow_display != nullptr) console.route.follow_display();
}

QUORVANE_REPORTS_CALLER void put_text(const TextView& text) {
  write_item(text, false, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER void put_line(const TextView& text) {
  write_item(text, true, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER void put_number(std::int16_t value) {
  std::uint8_t form[kLongestNumberForm];
  const int length = integer_form(value, form);
  write_item({form, static_cast<std::int16_t>(length)}, false, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER void put_number(float value) {
  std::uint8_t form[kLongestNumberForm];
  const int length = single_form(value, form);
  write_item({form, static_cast<std::int16_t>(length)}, false, __builtin_return_address(0));
}

}  // namespace runtime
