// The stream route: plain bytes to standard output, CR LF line ends, no
// wrapping at the right edge.
#include "platform/platform.h"
#include "runtime/console_state.h"
#include "runtime/errors.h"

namespace runtime {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

bool is_line_end(std::uint8_t byte) {
  return byte == kCarriageReturn || byte == kLineFeed;
}

// A short or refused write is not an error of the console's; a critical
// error that DOS met on the way is.
void write_bytes(const std::uint8_t* bytes, int count, const void* caller) {
  platform::write_standard_output(bytes, static_cast<std::uint16_t>(count));
  check_critical_error(caller);
}

}  // namespace

void stream_write(const TextView& text, const void* caller) {
  const std::uint8_t* next = text.bytes;
  const std::uint8_t* const end = next + text.length;
  while (next < end) {
    if (is_line_end(*next)) {
      stream_line_end(caller);
      ++next;
      continue;
    }
    const std::uint8_t* const run = next;
    while (next < end && !is_line_end(*next)) ++next;
    const int count = static_cast<int>(next - run);
    write_bytes(run, count, caller);
    const int column = console.stream_column + count;
    const int past_width = console.width + 2;
    console.stream_column = static_cast<std::uint16_t>(column < past_width ? column : past_width);
  }
}

void stream_line_end(const void* caller) {
  static constexpr std::uint8_t kLineEnd[2] = {kCarriageReturn, kLineFeed};
  write_bytes(kLineEnd, 2, caller);
  console.stream_column = 1;
}

}  // namespace runtime
