#include "rtc/clock_chip.h"

#include "platform/platform.h"
#include "rtc/registers.h"
#include "runtime/conversions.h"
#include "runtime/program.h"

namespace rtc {

using namespace runtime::literals;
namespace {

std::uint8_t low_byte(std::int16_t value) {
  return static_cast<std::uint8_t>(value);
}

std::uint8_t read_byte(std::uint8_t index) {
  return platform::read_indexed_port(kIndexPort, kDataPort, index);
}

void write_byte(std::uint8_t index, std::uint8_t value) {
  platform::write_indexed_port(kIndexPort, kDataPort, index, value);
}

// While the chip updates, its date and time registers are undefined.
void wait_while_updating() {
  for (int poll = 0; poll < kUpdatePolls; ++poll) {
    if (!(read_byte(kStatusA) & kUpdateInProgress)) return;
  }
}

std::uint8_t read_settled(std::uint8_t index) {
  wait_while_updating();
  return read_byte(index);
}

// The registers in the order the report reads them.
constexpr std::uint8_t kReadOrder[] = {kYear, kMonth, kDayOfMonth, kHours, kMinutes, kSeconds};

// The latest reading, by register number (the index's six bits, as the chip
// takes them).
std::uint8_t reading[kRegisterMask + 1];

}  // namespace

// Every update changes the seconds, so seconds read alike before and after
// the six mean that no update came between them. The seconds are read
// first as well as last: an update between the other registers and the last
// read of the seconds tears the reading as much as any. A second reading
// follows an update by far less than the second to the next, so it agrees;
// the bound only keeps a faulty chip from holding the program.
void take_reading() {
  for (int attempt = 0; attempt < kReadingAttempts; ++attempt) {
    const std::uint8_t seconds = read_settled(kSeconds);
    for (std::uint8_t index : kReadOrder) reading[index] = read_settled(index);
    if (reading[kSeconds] == seconds) return;
  }
}

std::int32_t read_register(const float& r) {
  return reading[low_byte(runtime::round_to_int16(r)) & kRegisterMask];
}

void write_register(const float& r, std::int16_t byte) {
  write_byte(low_byte(runtime::round_to_int16(r)), low_byte(byte));
}

void stop_updates() {
  write_byte(kStatusB, read_byte(kStatusB) | kSet);
  // An end between the writes (a device failing while progress is shown)
  // must not leave the chip stopped.
  runtime::set_end_action(resume_updates);
}

void resume_updates() {
  runtime::set_end_action(nullptr);
  write_byte(kStatusB, read_byte(kStatusB) & ~kSet);
}

runtime::Text HEX2(std::int32_t value) {
  runtime::Text digits = runtime::hex_text(value);
  const float length = runtime::text_length(digits);
  if (length == 1) return runtime::concat_text("0"_text, digits);
  if (length == 2) return digits;
  return runtime::Text();
}

}  // namespace rtc
