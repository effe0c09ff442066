// The DOS requests, each one INT 21h call with the registers it names.
#include "platform/dos/request_registers.h"
#include "platform/platform.h"

namespace platform {

namespace {

RequestRegisters request(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                         std::uint16_t dx = 0) {
  return request_through(dos_request, ax, bx, cx, dx);
}

}  // namespace

}  // namespace platform

extern "C" {
std::uint16_t dos_version_number;
}

namespace platform {

DosVersion dos_version() {
  const RequestRegisters answer = request(0x3000);
  const DosVersion version = {low(answer.ax), high(answer.ax)};
  dos_version_number = word_of(version.major, version.minor);
  return version;
}

std::uint16_t device_information(std::uint16_t handle) {
  const RequestRegisters answer = request(0x4400, handle);
  return answer.carry ? 0 : answer.dx;
}

bool break_check() {
  return low(request(0x3300).dx) != 0;
}

void set_break_check(bool on) {
  request(0x3301, 0, 0, on);
}

void direct_console_output(std::uint8_t byte) {
  request(0x0600, 0, 0, byte);
}

std::uint8_t flush_and_read_key() {
  return low(request(0x0C07).ax);
}

std::uint16_t write_standard_output(const std::uint8_t* bytes, std::uint16_t count) {
  constexpr std::uint16_t kStandardOutput = 1;
  const RequestRegisters answer =
      request(0x4000, kStandardOutput, count,
              static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(bytes)));
  return answer.carry ? 0 : answer.ax;
}

void commit_file(std::uint16_t handle) {
  request(0x6800, handle);
}

std::uint16_t duplicate_handle(std::uint16_t handle) {
  const RequestRegisters answer = request(0x4500, handle);
  return answer.carry ? kNoHandle : answer.ax;
}

void close_handle(std::uint16_t handle) {
  request(0x3E00, handle);
}

DosDate get_date() {
  const RequestRegisters answer = request(0x2A00);
  return {answer.cx, high(answer.dx), low(answer.dx)};
}

bool set_date(const DosDate& date) {
  return low(request(0x2B00, 0, date.year, word_of(date.month, date.day)).ax) == 0;
}

DosTime get_time() {
  const RequestRegisters answer = request(0x2C00);
  return {high(answer.cx), low(answer.cx), high(answer.dx), low(answer.dx)};
}

bool set_time(const DosTime& time) {
  return low(request(0x2D00, 0, word_of(time.hours, time.minutes),
                     word_of(time.seconds, time.hundredths))
                 .ax) == 0;
}

FarPointer get_vector(std::uint8_t number) {
  const std::uint32_t vector = dos_get_vector(number);
  return {static_cast<std::uint16_t>(vector), static_cast<std::uint16_t>(vector >> 16)};
}

void set_vector(std::uint8_t number, const FarPointer& entry) {
  dos_set_vector(number, entry.offset, entry.segment);
}

void terminate(std::uint8_t exit_code) {
  request(word_of(0x4C, exit_code));
  __builtin_unreachable();
}

void terminate_without_code() {
  dos_terminate_without_code();
}

}  // namespace platform
