// Run-time errors: the report and the end they lead to.
#pragma once

#include <cstdint>

#include "platform/fault_numbers.h"

namespace runtime {

// Numbers of the run-time errors this layer can report.
enum ErrorNumber : std::uint8_t {
  kIllegalFunctionCall = 5,
  kOverflow = FAULT_OVERFLOW,
  kDivisionByZero = FAULT_DIVISION_BY_ZERO,
  kOutOfStringSpace = 14,
  kStringFormulaTooComplex = 16,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kDeviceIoError = 57,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
};

// The location in a report, segment:offset, identifies the call in the
// program whose service failed: the program's code segment and `offset`,
// the offset just after the call.

// Prints the report for `number` at the location and ends the program
// through the closing sequence with the error pending.
[[noreturn]] void raise_error(std::uint8_t number, std::uint16_t offset);

// The report alone, for an error that the closing sequence meets.
void write_report(std::uint8_t number, std::uint16_t offset);

// The same as raise_error, at the call that will return to `caller`;
// services pass __builtin_return_address(0) so the report names their
// caller.
[[noreturn]] void raise_error_from(std::uint8_t number, const void* caller);

// Takes what the critical-error handler recorded after a DOS request: the
// matching device or disk error number, 0 when it recorded nothing.
std::uint8_t take_critical_error_number();

// The report's message for a number; "Unprintable error" for one not known.
const char* error_message(std::uint8_t number);

// The device or disk error number for what DOS gave the critical-error handler.
std::uint8_t critical_error_number(bool on_disk, std::uint8_t code);

}  // namespace runtime
