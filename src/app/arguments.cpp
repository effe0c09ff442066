#include "app/arguments.h"

#include "platform/platform.h"
#include "runtime/inlining.h"

namespace app {
namespace {

using namespace runtime::literals;
using runtime::Text;
using runtime::TextView;

constexpr std::uint8_t kTailStart = 0x81;  // the typed text in the program segment prefix
constexpr std::uint8_t kTailEnd = 0xFF;    // last byte of the tail area
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// The mode letter, any one character and four year characters.
constexpr std::int16_t kWithYear = 6;

std::uint8_t upper(std::uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<std::uint8_t>(byte - 0x20) : byte;
}

}  // namespace

// A tail with neither a carriage return nor a NUL in its 127 bytes ends at
// the area's end: nothing beyond it is read.
Text command_tail() {
  std::uint8_t typed[kTailEnd - kTailStart + 1];
  int length = 0;
  for (std::uint16_t offset = kTailStart; offset <= kTailEnd; ++offset) {
    const std::uint8_t byte = platform::psp_byte(static_cast<std::uint8_t>(offset));
    // Two tests: as one `||`, the 16-bit code makes both results and compares them.
    if (byte == kCarriageReturn) break;
    if (byte == 0) break;
    typed[length++] = byte;
  }
  int first = 0;
  while (first < length && typed[first] == kSpace) ++first;
  return upper_case({typed + first, static_cast<std::int16_t>(length - first)});
}

QUORVANE_REPORTS_CALLER Text upper_case(const TextView& text) {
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

// command_tail has skipped the leading blanks and made the letters
// upper-case: only the trailing blanks are left to go.
Argument parse_argument(const TextView& tail) {
  const Text arg_text = trim_right(tail);
  const std::int16_t length = runtime::text_length(arg_text);
  const TextView& year = length == kWithYear ? arg_text.view() : "2023"_text;
  return {runtime::left_part(arg_text, 1), runtime::right_part(year, 4), length};
}

bool wrong_length(const Argument& argument) {
  return argument.length > 1 && argument.length != kWithYear;
}

}  // namespace app
