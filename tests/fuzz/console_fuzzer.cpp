// Random sequences of put_text, put_line and put_number on either route, at
// 40 or 80 columns and 25, 43 or 50 rows, from any cursor position. On the
// screen the cursor stays in the text window and the last row keeps what it
// showed; on the stream every byte, and so every line end, is the fit rule's
// and the texts' own, and DOS is given each line whole at its end (a line
// longer than the gathering in parts of it). A model written from those rules
// runs beside the console.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "number_forms.h"
#include "platform/sim/sim_binding.h"
#include "runtime/console.h"
#include "sim/machine.h"
#include "sim/screen.h"

namespace {

struct Geometry {
  std::uint8_t mode;
  int width;
  int height;
};

const Geometry kGeometries[] = {{1, 40, 25}, {1, 40, 43}, {1, 40, 50},
                                {3, 80, 25}, {3, 80, 43}, {3, 80, 50}};

constexpr int kMostOperations = 300;
// The bytes that the stream route gathers for one write request at most.
constexpr std::size_t kGatheredSize = 82;

bool is_screen_control(char c) {
  return std::strchr("\x07\x09\x0A\x0B\x0C\x0D\x1C\x1D\x1E\x1F", c) != nullptr && c != 0;
}

// The fit rule: an item fits when the line holds no more than the width and
// the item fits in what is left of it.
bool fits(int used, int length, int width) {
  return used <= width && length <= width - used;
}

struct StreamModel {
  int width;
  int column = 1;
  std::string bytes;

  void line_end() {
    bytes += "\r\n";
    column = 1;
  }
  // What DOS has been given: every line that has ended, and the full parts
  // of the gathering that the open line has filled and gone past.
  std::string handed_over() const {
    const std::size_t last_end = bytes.rfind("\r\n");
    const std::size_t open = last_end == std::string::npos ? 0 : last_end + 2;
    const std::size_t held = bytes.size() - open;
    const std::size_t parts = held == 0 ? 0 : (held - 1) / kGatheredSize;
    return bytes.substr(0, open + parts * kGatheredSize);
  }
  void item(const std::string& text, bool then_line_end) {
    if (!fits(column - 1, static_cast<int>(text.size()), width) && column > 1) line_end();
    for (char c : text) {
      if (c == '\r' || c == '\n') {
        line_end();
      } else {
        bytes += c;
        ++column;
      }
    }
    if (then_line_end) line_end();
  }
};

// The screen for texts without control codes. Rows and columns 1-based; a
// column of width + 1 means the line is full and the wrap still pending.
struct ScreenModel {
  int width;
  int height;
  std::vector<std::string> rows;
  int row;
  int column;
  bool scroll_first;
  bool had_output = false;

  void scroll() {
    rows.erase(rows.begin());
    rows.insert(rows.begin() + (height - 2), std::string(static_cast<std::size_t>(width), ' '));
  }
  void line_end() {
    column = 1;
    if (row == height - 1) {
      scroll();
    } else {
      ++row;
    }
  }
  void draw(char c) {
    if (column == width + 1) line_end();
    rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = c;
    ++column;
  }
  void item(const std::string& text, bool then_line_end) {
    if (text.empty() && !then_line_end) return;
    if (!had_output && scroll_first) scroll();
    had_output = true;
    if (!fits(column - 1, static_cast<int>(text.size()), width) && column > 1) line_end();
    for (char c : text) draw(c);
    if (then_line_end) line_end();
  }
};

std::vector<std::string> screen_of(const sim::Machine& machine) {
  std::vector<std::string> rows;
  for (std::uint8_t row = 0; row < sim::screen_rows(machine); ++row) {
    rows.push_back(sim::screen_row(machine, row));
  }
  return rows;
}

struct Cursor {
  int row;  // 0-based, as the BIOS keeps it
  int column;
  bool operator==(const Cursor& o) const { return row == o.row && column == o.column; }
};

Cursor bios_cursor(const sim::Machine& machine) {
  const sim::ScreenCursor cursor = sim::screen_cursor(machine);
  return {cursor.row, cursor.column};
}

std::string shown(const Cursor& cursor) {
  return "(" + std::to_string(cursor.row) + ", " + std::to_string(cursor.column) + ")";
}

float finite_single(std::uint32_t bits) {
  if ((bits & 0x7F800000) == 0x7F800000) bits &= ~0x00800000u;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

runtime::TextView view(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()),
          static_cast<std::int16_t>(text.size())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const Geometry& g = kGeometries[input.ConsumeIntegralInRange<std::size_t>(0, 5)];
  const bool on_screen = input.ConsumeBool();
  const bool controls = input.ConsumeBool();
  const int start_row = input.ConsumeIntegralInRange(0, g.height - 1);
  const int start_column = input.ConsumeIntegralInRange(0, g.width - 1);

  sim::Machine machine;
  sim::power_on(machine);
  sim::set_text_mode(machine, g.mode, static_cast<std::uint8_t>(g.height));
  for (int row = 0; row < g.height; ++row) {
    sim::write_screen_row(machine, static_cast<std::uint8_t>(row), "row " + std::to_string(row));
  }
  sim::place_cursor(machine, static_cast<std::uint8_t>(start_row),
                    static_cast<std::uint8_t>(start_column));
  if (!on_screen) machine.dos.output = sim::Device::file;
  platform::bind_machine(&machine);
  const std::vector<std::string> screen_before = screen_of(machine);
  const Cursor cursor_before = bios_cursor(machine);
  runtime::console_start();

  StreamModel stream{g.width, 1, ""};
  ScreenModel screen{g.width,          g.height,
                     screen_before,    std::min(start_row + 1, g.height - 1),
                     start_column + 1, start_row == g.height - 1};
  const bool modelled = !on_screen || !controls;
  for (int step = 0; step < kMostOperations && input.remaining_bytes() > 0; ++step) {
    const int operation = input.ConsumeIntegralInRange(0, 3);
    std::string item;
    if (operation < 2) {
      item = input.ConsumeRandomLengthString(static_cast<std::size_t>(g.width * 2 + 8));
      if (on_screen && !controls) {
        for (char& c : item) c = is_screen_control(c) ? static_cast<char>(c | 0x40) : c;
      }
      (operation == 0 ? runtime::put_text : runtime::put_line)(view(item));
    } else if (operation == 2) {
      const auto value = input.ConsumeIntegral<std::int16_t>();
      item = fuzz::integer_form(value);
      runtime::put_number(value);
    } else {
      const float value = finite_single(input.ConsumeIntegral<std::uint32_t>());
      item = fuzz::single_form(value);
      runtime::put_number(value);
    }
    const bool then_line_end = operation == 1;
    stream.item(item, then_line_end);
    screen.item(item, then_line_end);

    if (!on_screen) {
      const std::string given(machine.dos.output_bytes.begin(), machine.dos.output_bytes.end());
      fuzz::require(given == stream.handed_over(), [&] {
        return "given to DOS\n" + given + "\nexpected\n" + stream.handed_over();
      });
    }
    const Cursor cursor = bios_cursor(machine);
    fuzz::require(
        sim::screen_row(machine, static_cast<std::uint8_t>(g.height - 1)) == screen_before.back(),
        [] { return "the last row changed"; });
    if (!on_screen) continue;
    // Until its first output the console leaves the cursor where it was found,
    // even on the last row; the model knows when that output comes, control
    // codes or not.
    if (!screen.had_output) {
      fuzz::require(cursor == cursor_before, [] { return "the cursor moved before any output"; });
    } else if (modelled) {
      const Cursor expected{screen.row - 1, std::min(screen.column, g.width) - 1};
      fuzz::require(cursor == expected, [&] {
        return "cursor " + shown(cursor) + ", expected " + shown(expected) + " after '" + item +
               "'";
      });
    } else {
      fuzz::require(cursor.row < g.height - 1 && cursor.column < g.width,
                    [&] { return "cursor " + shown(cursor) + " outside the window"; });
    }
  }
  // As before any other output and at the end.
  runtime::console_flush();
  platform::bind_machine(nullptr);

  const std::string written(machine.dos.output_bytes.begin(), machine.dos.output_bytes.end());
  if (!on_screen) {
    fuzz::require(written == stream.bytes,
                  [&] { return "stream\n" + written + "\nexpected\n" + stream.bytes; });
    fuzz::require(screen_of(machine) == screen_before, [] { return "the screen changed"; });
    fuzz::require(bios_cursor(machine) == cursor_before, [] { return "the cursor moved"; });
  } else if (modelled) {
    fuzz::require(written.empty(), [] { return "the screen route wrote to the stream"; });
    fuzz::require(screen_of(machine) == screen.rows, [] { return "the screen differs"; });
  }
  return 0;
}
