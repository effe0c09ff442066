#include "rtc/clock_chip.h"

#include "mc146818/registers.h"
#include "platform/platform.h"
#include "runtime/program.h"

namespace rtc {
namespace {

using namespace mc146818;

// Polls of the update flag before a read gives up and reads anyway: each poll
// is two bus cycles of at least 1 us, so this outlasts the longest update
// (244 us warning + 1984 us cycle) on any bus, and a machine without the chip
// (every port FFh) still runs.
constexpr int kUpdatePolls = 4096;

// Readings of the six date and time registers before one whose seconds
// agree is given up and the last is taken.
constexpr int kReadingAttempts = 4;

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

std::uint8_t read_register(std::uint8_t index) {
  return reading[index & kRegisterMask];
}

void write_register(std::uint8_t index, std::int16_t value) {
  write_byte(index, static_cast<std::uint8_t>(value));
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

}  // namespace rtc
