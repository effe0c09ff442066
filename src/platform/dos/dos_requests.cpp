// The DOS requests, each one INT 21h call (dos_requests.asm): what its
// answer means to the core.
#include "platform/dos/machine.h"
#include "platform/dos/words.h"
#include "platform/platform.h"

namespace platform {

[[gnu::always_inline]] DosVersion dos_version() {
  const std::uint16_t answer = dos_get_version();
  return {high(answer), low(answer)};
}

[[gnu::always_inline]] std::uint16_t device_information(std::uint16_t handle) {
  return dos_device_information(handle);
}

[[gnu::always_inline]] bool break_check() {
  return dos_break_check();
}

[[gnu::always_inline]] void set_break_check(bool on) {
  dos_set_break_check(on);
}

[[gnu::always_inline]] void direct_console_output(std::uint8_t byte) {
  dos_direct_console_output(byte);
}

[[gnu::always_inline]] std::uint8_t flush_and_read_key() {
  return dos_flush_and_read_key();
}

[[gnu::always_inline]] std::uint16_t write_handle(std::uint16_t handle, const std::uint8_t* bytes,
                                                  std::uint16_t count) {
  return dos_write_handle(handle, bytes, count);
}

[[gnu::always_inline]] void commit_file(std::uint16_t handle) {
  dos_commit_file(handle);
}

[[gnu::always_inline]] std::uint16_t duplicate_handle(std::uint16_t handle) {
  return dos_duplicate_handle(handle);
}

[[gnu::always_inline]] void close_handle(std::uint16_t handle) {
  dos_close_handle(handle);
}

[[gnu::always_inline]] DosDate get_date() {
  const std::uint32_t answer = dos_get_date();
  return {high_word(answer), high(low_word(answer)), low(low_word(answer))};
}

[[gnu::always_inline]] bool set_date(const DosDate& date) {
  return dos_set_date(date.year, date.month, date.day) == 0;
}

[[gnu::always_inline]] DosTime get_time() {
  const std::uint32_t answer = dos_get_time();
  return {high(high_word(answer)), low(high_word(answer)), high(low_word(answer)),
          low(low_word(answer))};
}

[[gnu::always_inline]] bool set_time(const DosTime& time) {
  return dos_set_time(word_of(time.hours, time.minutes), word_of(time.seconds, time.hundredths)) ==
         0;
}

[[gnu::always_inline]] FarPointer get_vector(std::uint8_t number) {
  const std::uint32_t vector = dos_get_vector(number);
  return {low_word(vector), high_word(vector)};
}

[[gnu::always_inline]] void set_vector(std::uint8_t number, const FarPointer& entry) {
  dos_set_vector(number, entry.offset, entry.segment);
}

[[gnu::always_inline]] void terminate(std::uint8_t exit_code) {
  dos_terminate(exit_code);
}

[[gnu::always_inline]] void terminate_without_code() {
  dos_terminate_without_code();
}

}  // namespace platform
