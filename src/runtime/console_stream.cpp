// The stream route: plain bytes to standard output, CR LF line ends, no
// wrapping at the right edge. The bytes of a line are gathered and go to DOS
// in one write request at its line end, since each request costs DOS a
// round of its own work.
#include "platform/platform.h"
#include "runtime/closing.h"
#include "runtime/console.h"
#include "runtime/console_controls.h"
#include "runtime/console_state.h"
#include "runtime/errors.h"

namespace runtime {

namespace {

// A short or refused write does not stop the output, but the end reports
// it; a critical error that DOS met on the way is a run-time error, unless
// the end is under way already. The bytes count as written first, so that
// the report finds none to write.
void write_gathered() {
  const std::uint16_t asked = console.gathered;
  console.gathered = 0;
  if (platform::write_handle(platform::kStandardOutput, console.gathered_bytes, asked) < asked)
    console.output_cut = true;
  const std::uint8_t number = take_critical_error_number();
  if (number == 0) return;
  // Lost as well where DOS answered Ignore and counted the bytes written.
  console.output_cut = true;
  if (!closing()) raise_error_from(number, console.caller);
}

// The column first, so the count is not kept across the gathering: a write
// that fails there ends the run, and nothing reads the column again.
void stream_write(const std::uint8_t* bytes, int count) {
  const int column = console.column + count;
  const int past_width = console.width + 1;
  console.column = static_cast<std::uint8_t>(column < past_width ? column : past_width);
  while (count > 0) {
    if (console.gathered == kGatheredSize) write_gathered();
    std::uint8_t* const to = console.gathered_bytes + console.gathered;
    const int room = kGatheredSize - console.gathered;
    const int part = count < room ? count : room;
    console.gathered = static_cast<std::uint8_t>(console.gathered + part);
    __builtin_memcpy(to, bytes, static_cast<unsigned>(part));
    bytes += part;
    count -= part;
  }
}

// Its CR LF is gathered as any bytes are, and the line starts again after it.
void stream_line_end() {
  static constexpr std::uint8_t kLineEnd[2] = {kCarriageReturn, kLineFeed};
  stream_write(kLineEnd, 2);
  write_gathered();
  console.column = 0;
}

// Both of the stream's control bytes, CR and LF, are line ends.
void stream_control(std::uint8_t) {
  stream_line_end();
}

// The stream keeps no cursor and draws nothing.
void stream_nothing() {}

}  // namespace

void console_flush() {
  if (console.gathered != 0) write_gathered();
}

extern const ConsoleRoute kStreamRoute = {
    kStreamActs,    stream_nothing,  stream_nothing, stream_write,
    stream_control, stream_line_end, stream_nothing,
};

}  // namespace runtime
