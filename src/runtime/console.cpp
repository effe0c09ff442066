// The console's operations: start and end, the fit rule, and the put_*
// entries that the program calls.
#include "runtime/console.h"

#include "platform/platform.h"
#include "runtime/console_state.h"
#include "runtime/number_form.h"

namespace runtime {

// [[gnu::used]] keeps it one record through the DOS build's optimiser,
// which would split it into a variable for each field, so that fields
// stored together go as one word.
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

// Bytes that a route gives a meaning of its own. On the screen: bell, tab,
// line feed, home, clear, carriage return and the four cursor moves; on the
// stream carriage return and line feed, each a line end. Every other byte is
// a glyph.
constexpr std::uint32_t kScreenControls = 0xF0003E80;
constexpr std::uint32_t kStreamControls = 0x00002400;

// The two masks as one table by byte, so that testing a byte takes no
// 32-bit shift, which a 16-bit processor does bit by bit.
constexpr std::uint8_t kOnStream = 1;
// One more, so that kOnStream plus the on-screen flag is the route's bit.
constexpr std::uint8_t kOnScreen = kOnStream + 1;
struct ControlTable {
  std::uint8_t routes[0x20];
};
constexpr ControlTable control_table() {
  ControlTable table{};
  for (int byte = 0; byte < 0x20; ++byte) {
    if ((kScreenControls >> byte) & 1) table.routes[byte] |= kOnScreen;
    if ((kStreamControls >> byte) & 1) table.routes[byte] |= kOnStream;
  }
  return table;
}
constexpr ControlTable kControls = control_table();

bool is_control(std::uint8_t byte, std::uint8_t route) {
  return byte < 0x20 && (kControls.routes[byte] & route) != 0;
}

// Out of line: write_item ends a line at two places.
[[gnu::noinline]] void line_end(const void* caller) {
  if (console.on_screen) {
    screen_line_end();
  } else {
    stream_line_end(caller);
  }
}

// The text in runs of glyphs between the route's control bytes.
void write_text(const TextView& text, const void* caller) {
  const std::uint8_t* next = text.bytes;
  const std::uint8_t* const end = next + text.length;
  while (next < end) {
    const std::uint8_t* const run = next;
    const auto controls = static_cast<std::uint8_t>(kOnStream + console.on_screen);
    while (next < end && !is_control(*next, controls)) ++next;
    if (next != run) {
      const int count = static_cast<int>(next - run);
      if (console.on_screen) {
        screen_write(run, count);
      } else {
        stream_write(run, count, caller);
      }
    }
    if (next == end) break;
    if (console.on_screen) {
      screen_control(*next);
    } else {
      stream_line_end(caller);
    }
    ++next;
  }
}

// An item starts a new line first unless it fits on the current one: C
// characters stand there, and a line that has run past the width leaves
// negative room. An empty item on the screen changes nothing, so it is no
// output.
void write_item(const TextView& text, bool then_line_end, const void* caller) {
  if (console.on_screen) {
    if (text.length == 0 && !then_line_end) return;
    if (!console.had_output) screen_begin_output();
  }
  const int used = console.column - 1;
  if (used > 0 && text.length > console.width - used) line_end(caller);
  write_text(text, caller);
  if (then_line_end) line_end(caller);
  if (console.on_screen) screen_place_cursor();
}

}  // namespace

bool is_console(std::uint16_t handle) {
  return is_console_device(platform::device_information(handle));
}

// Out of line: start-up tests three device information words.
[[gnu::noinline]] bool is_console_device(std::uint16_t information) {
  // Of the three bits, the character-device bit and at least one other: the
  // masked word is then above the character-device bit alone.
  constexpr std::uint16_t kBits =
      platform::kDeviceCharacter | platform::kDeviceConsoleInput | platform::kDeviceConsoleOutput;
  static_assert(
      platform::kDeviceCharacter > (platform::kDeviceConsoleInput | platform::kDeviceConsoleOutput),
      "the character-device bit is the highest of the three");
  return (information & kBits) > platform::kDeviceCharacter;
}

// Each answer goes into the state as it comes (the cursor as the display
// counts it, until the rules below place it): kept in locals, the answers
// would wait across the later requests in stack words.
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
  console.on_screen = is_console_device(output);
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
    const int row = console.row + 1;
    const int last_window_row = console.height - 1;
    if (row >= console.height) console.scroll_to_do = true;
    if (console.on_screen) {
      console.row = static_cast<std::uint8_t>(row < last_window_row ? row : last_window_row);
      console.column = static_cast<std::uint8_t>(console.column < console.width ? console.column + 1
                                                                                : console.width);
      return output;
    }
  }
  // The stream, and a screen in the console's own mode, start in column 1.
  console.row = 1;
  console.column = 1;
  return output;
}

void console_end() {
  if (!console.on_screen || !console.had_output) return;
  screen_place_cursor();
  platform::set_cursor_shape(console.start_shape);
}

bool console_output_cut() {
  return console.output_cut;
}

void console_follow_display() {
  if (!console.on_screen) return;
  const platform::CursorState cursor = platform::cursor_state(console.page);
  console.row = static_cast<std::uint8_t>(cursor.row + 1);
  console.column = static_cast<std::uint8_t>(cursor.column + 1);
}

[[gnu::noinline]] void put_text(const TextView& text) {
  write_item(text, false, __builtin_return_address(0));
}

[[gnu::noinline]] void put_line(const TextView& text) {
  write_item(text, true, __builtin_return_address(0));
}

[[gnu::noinline]] void put_number(std::int16_t value) {
  std::uint8_t form[kLongestNumberForm];
  const int length = integer_form(value, form);
  write_item({form, static_cast<std::int16_t>(length)}, false, __builtin_return_address(0));
}

[[gnu::noinline]] void put_number(float value) {
  std::uint8_t form[kLongestNumberForm];
  const int length = single_form(value, form);
  write_item({form, static_cast<std::int16_t>(length)}, false, __builtin_return_address(0));
}

}  // namespace runtime
