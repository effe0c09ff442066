// The DOS requests: each function is one INT 21h call. DOS keeps every
// register it does not answer in, so only those are named as outputs.
#include "platform/dos/entry_points.h"
#include "platform/platform.h"

namespace platform {

DosVersion dos_version() {
  std::uint16_t ax = 0x3000;
  asm volatile("int $0x21" : "+a"(ax) : : "bx", "cx");
  const DosVersion version = {static_cast<std::uint8_t>(ax), static_cast<std::uint8_t>(ax >> 8)};
  dos_version_number = static_cast<std::uint16_t>(version.major << 8 | version.minor);
  return version;
}

std::uint16_t device_information(std::uint16_t handle) {
  std::uint16_t ax = 0x4400;
  std::uint16_t information;
  bool refused;
  asm volatile("int $0x21" : "+a"(ax), "=d"(information), "=@ccc"(refused) : "b"(handle));
  return refused ? 0 : information;
}

bool break_check() {
  std::uint16_t ax = 0x3300;
  std::uint16_t dx;
  asm volatile("int $0x21" : "+a"(ax), "=d"(dx));
  return (dx & 0xFF) != 0;
}

void set_break_check(bool on) {
  std::uint16_t ax = 0x3301;
  asm volatile("int $0x21" : "+a"(ax) : "d"(static_cast<std::uint16_t>(on)));
}

void direct_console_output(std::uint8_t byte) {
  std::uint16_t ax = 0x0600;
  asm volatile("int $0x21" : "+a"(ax) : "d"(static_cast<std::uint16_t>(byte)));
}

std::uint8_t flush_and_read_key() {
  std::uint16_t ax = 0x0C07;
  asm volatile("int $0x21" : "+a"(ax));
  return static_cast<std::uint8_t>(ax);
}

std::uint16_t write_standard_output(const std::uint8_t* bytes, std::uint16_t count) {
  constexpr std::uint16_t kStandardOutput = 1;
  std::uint16_t ax = 0x4000;
  bool refused;
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(refused)
               : "b"(kStandardOutput), "c"(count), "d"(bytes)
               : "memory");
  return refused ? 0 : ax;
}

DosDate get_date() {
  std::uint16_t ax = 0x2A00;
  std::uint16_t year;
  std::uint16_t month_day;
  asm volatile("int $0x21" : "+a"(ax), "=c"(year), "=d"(month_day));
  return {year, static_cast<std::uint8_t>(month_day >> 8), static_cast<std::uint8_t>(month_day)};
}

bool set_date(const DosDate& date) {
  std::uint16_t ax = 0x2B00;
  const std::uint16_t month_day = static_cast<std::uint16_t>(date.month << 8 | date.day);
  asm volatile("int $0x21" : "+a"(ax) : "c"(date.year), "d"(month_day));
  return (ax & 0xFF) == 0;
}

DosTime get_time() {
  std::uint16_t ax = 0x2C00;
  std::uint16_t hours_minutes;
  std::uint16_t seconds_hundredths;
  asm volatile("int $0x21" : "+a"(ax), "=c"(hours_minutes), "=d"(seconds_hundredths));
  return {static_cast<std::uint8_t>(hours_minutes >> 8), static_cast<std::uint8_t>(hours_minutes),
          static_cast<std::uint8_t>(seconds_hundredths >> 8),
          static_cast<std::uint8_t>(seconds_hundredths)};
}

bool set_time(const DosTime& time) {
  std::uint16_t ax = 0x2D00;
  const std::uint16_t hours_minutes = static_cast<std::uint16_t>(time.hours << 8 | time.minutes);
  const std::uint16_t seconds_hundredths =
      static_cast<std::uint16_t>(time.seconds << 8 | time.hundredths);
  asm volatile("int $0x21" : "+a"(ax) : "c"(hours_minutes), "d"(seconds_hundredths));
  return (ax & 0xFF) == 0;
}

// The compiled code relies on ES = DS, so ES is given back at once.
FarPointer get_vector(std::uint8_t number) {
  std::uint16_t ax = static_cast<std::uint16_t>(0x3500 | number);
  std::uint16_t offset;
  std::uint16_t segment;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "mov %%es, %1\n\t"
      "popw %%es"
      : "+a"(ax), "=r"(segment), "=b"(offset));
  return {offset, segment};
}

void set_vector(std::uint8_t number, const FarPointer& entry) {
  const std::uint16_t ax = static_cast<std::uint16_t>(0x2500 | number);
  asm volatile(
      "pushw %%ds\n\t"
      "mov %1, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(ax), "r"(entry.segment), "d"(entry.offset));
}

void terminate(std::uint8_t exit_code) {
  asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | exit_code)));
  __builtin_unreachable();
}

void terminate_without_code() {
  asm volatile("int $0x20");
  __builtin_unreachable();
}

}  // namespace platform
