#include "runtime/errors.h"

#include "platform/platform.h"
#include "runtime/closing.h"
#include "runtime/console.h"

namespace runtime {
namespace {

// Each message after its number and ended by a NUL; the entry with number 0,
// which no error has, ends the list with the message for a number not in it.
// One string holds them all, so no table of pointers is needed.
constexpr char kMessages[] =
    "\x05"
    "Illegal function call\0"
    "\x06"
    "Overflow\0"
    "\x0B"
    "Division by zero\0"
    "\x0E"
    "Out of string space\0"
    "\x10"
    "String formula too complex\0"
    "\x18"
    "Device timeout\0"
    "\x19"
    "Device fault\0"
    "\x1B"
    "Out of paper\0"
    "\x39"
    "Device I/O error\0"
    "\x44"
    "Device unavailable\0"
    "\x46"
    "Permission denied\0"
    "\x47"
    "Disk not ready\0"
    "\x48"
    "Disk-media error\0"
    "\x00"
    "Unprintable error";

// Four upper-case hexadecimal digits, leading zeros kept.
void write_word(std::uint16_t value) {
  char digits[5];
  digits[4] = 0;
  char* digit = digits + 4;
  do {
    *--digit = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (digit != digits);
  write_direct(digits);
}

}  // namespace

const char* error_message(std::uint8_t number) {
  const char* entry = kMessages;
  while (*entry != 0 && static_cast<std::uint8_t>(*entry) != number) {
    while (*entry++ != 0) {
    }
  }
  return entry + 1;
}

// By DOS's critical-error code: write-protected disk, unknown unit, not ready
// (a drive, or a device that does not answer), unknown command, CRC error,
// bad request, seek error, unknown medium, sector not found, printer out of
// paper, write fault, read fault; general failure and anything later is a
// device I/O error.
std::uint8_t critical_error_number(bool on_disk, std::uint8_t code) {
  static constexpr ErrorNumber kNumbers[] = {
      kPermissionDenied, kDeviceUnavailable, kDeviceTimeout,  kDeviceIoError,
      kDiskMediaError,   kDeviceIoError,     kDiskMediaError, kDiskMediaError,
      kDiskMediaError,   kOutOfPaper,        kDeviceFault,    kDeviceFault,
  };
  if (code == 0x02 && on_disk) return kDiskNotReady;
  return code < sizeof kNumbers ? kNumbers[code] : kDeviceIoError;
}

void raise_error(std::uint8_t number, std::uint16_t offset) {
  // A device that keeps failing while the report is written must not start
  // a second report: the end that is under way finishes.
  if (closing()) close_program(true, kExitRuntimeError);
  write_report(number, offset);
  close_program(true, kExitRuntimeError);
}

void write_report(std::uint8_t number, std::uint16_t offset) {
  write_direct("\r\n");
  write_direct(error_message(number));
  write_direct(" in module KELDOR   at address ");
  write_word(platform::code_segment());
  write_direct(":");
  write_word(offset);
  write_direct("\r\n");
}

void raise_error_from(std::uint8_t number, const void* caller) {
  raise_error(number, platform::code_offset(caller));
}

std::uint8_t take_critical_error_number() {
  const platform::CriticalError error = platform::take_critical_error();
  return error.pending ? critical_error_number(error.on_disk, error.code) : 0;
}

}  // namespace runtime
