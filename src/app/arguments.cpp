#include "app/arguments.h"

#include "platform/platform.h"

namespace app {
namespace {

using runtime::Text;
using runtime::TextView;

constexpr std::uint8_t kTailStart = 0x81;  // the typed text in the program segment prefix
constexpr std::uint8_t kTailEnd = 0xFF;    // last byte of the tail area
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kCarriageReturn = 0x0D;

std::uint8_t upper(std::uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<std::uint8_t>(byte - 0x20) : byte;
}

}  // namespace

// A tail with neither a carriage return nor a NUL in its 127 bytes ends at
// the area's end: nothing beyond it is read.
Text command_tail() {
  std::uint16_t first = kTailStart;
  while (first <= kTailEnd && platform::psp_byte(static_cast<std::uint8_t>(first)) == kSpace) {
    ++first;
  }
  std::uint16_t end = first;
  while (end <= kTailEnd) {
    const std::uint8_t byte = platform::psp_byte(static_cast<std::uint8_t>(end));
    if (byte == kCarriageReturn || byte == 0) break;
    ++end;
  }
  Text tail =
      Text::with_length(static_cast<std::int16_t>(end - first), __builtin_return_address(0));
  std::uint8_t* out = tail.bytes_for_writing();
  for (std::uint16_t offset = first; offset < end; ++offset) {
    *out++ = upper(platform::psp_byte(static_cast<std::uint8_t>(offset)));
  }
  return tail;
}

Text upper_case(const TextView& text) {
  Text result = Text::with_length(text.length, __builtin_return_address(0));
  std::uint8_t* out = result.bytes_for_writing();
  for (std::int16_t i = 0; i < text.length; ++i) out[i] = upper(text.bytes[i]);
  return result;
}

Text trim_right(const TextView& text) {
  std::int16_t length = text.length;
  while (length > 0 && text.bytes[length - 1] == kSpace) --length;
  return runtime::left_part(text, length);
}

Text trim_left(const TextView& text) {
  std::int16_t skipped = 0;
  while (skipped < text.length && text.bytes[skipped] == kSpace) ++skipped;
  return runtime::right_part(text, static_cast<std::int16_t>(text.length - skipped));
}

}  // namespace app
