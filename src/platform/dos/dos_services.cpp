// The DOS requests: each function is one INT 21h call. DOS keeps every
// register it does not answer in, so only those are named as outputs. The
// function number is loaded inside each request: a 16-bit move there is half
// the size of the one the compiler would emit.
#include "platform/dos/entry_points.h"
#include "platform/platform.h"

namespace platform {

DosVersion dos_version() {
  std::uint16_t ax;
  asm volatile("movw $0x3000, %%ax\n\tint $0x21" : "=a"(ax) : : "bx", "cx");
  const DosVersion version = {static_cast<std::uint8_t>(ax), static_cast<std::uint8_t>(ax >> 8)};
  dos_version_number = static_cast<std::uint16_t>(version.major << 8 | version.minor);
  return version;
}

std::uint16_t device_information(std::uint16_t handle) {
  std::uint16_t information;
  bool refused;
  asm volatile("movw $0x4400, %%ax\n\tint $0x21"
               : "=d"(information), "=@ccc"(refused)
               : "b"(handle)
               : "ax");
  return refused ? 0 : information;
}

bool break_check() {
  std::uint16_t dx;
  asm volatile("movw $0x3300, %%ax\n\tint $0x21" : "=d"(dx) : : "ax");
  return (dx & 0xFF) != 0;
}

void set_break_check(bool on) {
  asm volatile("movw $0x3301, %%ax\n\tint $0x21" : : "d"(static_cast<std::uint16_t>(on)) : "ax");
}

void direct_console_output(std::uint8_t byte) {
  asm volatile("movw $0x0600, %%ax\n\tint $0x21" : : "d"(static_cast<std::uint16_t>(byte)) : "ax");
}

std::uint8_t flush_and_read_key() {
  std::uint16_t ax;
  asm volatile("movw $0x0C07, %%ax\n\tint $0x21" : "=a"(ax));
  return static_cast<std::uint8_t>(ax);
}

std::uint16_t write_standard_output(const std::uint8_t* bytes, std::uint16_t count) {
  std::uint16_t ax;
  bool refused;
  asm volatile(
      "movw $0x4000, %%ax\n\t"
      "movw $1, %%bx\n\t"  // standard output
      "int $0x21"
      : "=a"(ax), "=@ccc"(refused)
      : "c"(count), "d"(bytes)
      : "bx", "memory");
  return refused ? 0 : ax;
}

DosDate get_date() {
  std::uint16_t year;
  std::uint16_t month_day;
  asm volatile("movw $0x2A00, %%ax\n\tint $0x21" : "=c"(year), "=d"(month_day) : : "ax");
  return {year, static_cast<std::uint8_t>(month_day >> 8), static_cast<std::uint8_t>(month_day)};
}

bool set_date(const DosDate& date) {
  std::uint16_t ax;
  const std::uint16_t month_day = static_cast<std::uint16_t>(date.month << 8 | date.day);
  asm volatile("movw $0x2B00, %%ax\n\tint $0x21" : "=a"(ax) : "c"(date.year), "d"(month_day));
  return (ax & 0xFF) == 0;
}

DosTime get_time() {
  std::uint16_t hours_minutes;
  std::uint16_t seconds_hundredths;
  asm volatile("movw $0x2C00, %%ax\n\tint $0x21"
               : "=c"(hours_minutes), "=d"(seconds_hundredths)
               :
               : "ax");
  return {static_cast<std::uint8_t>(hours_minutes >> 8), static_cast<std::uint8_t>(hours_minutes),
          static_cast<std::uint8_t>(seconds_hundredths >> 8),
          static_cast<std::uint8_t>(seconds_hundredths)};
}

bool set_time(const DosTime& time) {
  std::uint16_t ax;
  const std::uint16_t hours_minutes = static_cast<std::uint16_t>(time.hours << 8 | time.minutes);
  const std::uint16_t seconds_hundredths =
      static_cast<std::uint16_t>(time.seconds << 8 | time.hundredths);
  asm volatile("movw $0x2D00, %%ax\n\tint $0x21"
               : "=a"(ax)
               : "c"(hours_minutes), "d"(seconds_hundredths));
  return (ax & 0xFF) == 0;
}

// The compiled code relies on ES = DS, so ES is given back at once.
FarPointer get_vector(std::uint8_t number) {
  std::uint16_t ax = number;
  std::uint16_t offset;
  std::uint16_t segment;
  asm volatile(
      "movb $0x35, %%ah\n\t"
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "mov %%es, %1\n\t"
      "popw %%es"
      : "+a"(ax), "=r"(segment), "=b"(offset));
  return {offset, segment};
}

void set_vector(std::uint8_t number, const FarPointer& entry) {
  std::uint16_t ax = number;
  asm volatile(
      "movb $0x25, %%ah\n\t"
      "pushw %%ds\n\t"
      "mov %1, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      : "+a"(ax)
      : "r"(entry.segment), "d"(entry.offset));
}

void terminate(std::uint8_t exit_code) {
  std::uint16_t ax = exit_code;
  asm volatile("movb $0x4C, %%ah\n\tint $0x21" : "+a"(ax));
  __builtin_unreachable();
}

void terminate_without_code() {
  asm volatile("int $0x20");
  __builtin_unreachable();
}

}  // namespace platform
