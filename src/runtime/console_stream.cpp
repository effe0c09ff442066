// The stream route: plain bytes to standard output, CR LF line ends, no
// wrapping at the right edge.
#include "platform/platform.h"
#include "runtime/console_state.h"
#include "runtime/errors.h"

namespace runtime {

namespace {

// A short or refused write does not stop the output, but the end reports
// it; a critical error that DOS met on the way is a run-time error.
void write_bytes(const std::uint8_t* bytes, int count, const void* caller) {
  const auto asked = static_cast<std::uint16_t>(count);
  if (platform::write_standard_output(bytes, asked) < asked) console.output_cut = true;
  check_critical_error(caller);
}

}  // namespace

void stream_write(const std::uint8_t* bytes, int count, const void* caller) {
  write_bytes(bytes, count, caller);
  const int column = console.column + count;
  const int past_width = console.width + 2;
  console.column = static_cast<std::uint8_t>(column < past_width ? column : past_width);
}

void stream_line_end(const void* caller) {
  static constexpr std::uint8_t kLineEnd[2] = {0x0D, 0x0A};
  write_bytes(kLineEnd, 2, caller);
  console.column = 1;
}

}  // namespace runtime
