// Standard output as DOS carries a write out: the console draws through the
// video BIOS's teletype; a redirected file fills up, and a failing device or
// disk goes to the program's critical-error handler.
#include <algorithm>

#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint8_t kIgnore = 0, kFail = 3;
constexpr std::uint8_t kCharacterDevice = 0x80;  // AH bit 7; clear for a disk
constexpr std::uint8_t kDataAreaWrite = 0x07;    // a write, in the disk's data area
constexpr std::uint8_t kWriteOperation = 0x01;
constexpr std::uint8_t kAnswersAllowed = 0x38;  // fail, retry and ignore (DOS 3.10 on)

bool fails(const OutputFault& fault, long write) {
  if (fault.fails_from_write < 0 || write < fault.fails_from_write) return false;
  return fault.failing_writes < 0 || write < fault.fails_from_write + fault.failing_writes;
}

// The handler's answer to the fault, logged as "24/AH=AL"; only Ignore and
// Fail let the write end. Before DOS 3.10 the bits that list the answers
// allowed are undefined; they stand set here, so that a handler must go by
// the version.
std::uint8_t ask_handler(Machine& machine) {
  const OutputFault& fault = machine.dos.output_fault;
  if (!machine.call_critical_error)
    fail("a critical error on standard output finds no critical-error handler");
  const std::uint8_t ah = static_cast<std::uint8_t>(
      (fault.on_disk ? kDataAreaWrite : kCharacterDevice | kWriteOperation) | kAnswersAllowed);
  const std::uint8_t answer = machine.call_critical_error(machine, ah, fault.code);
  log_request(machine, "24/" + hex_byte(ah) + "=" + hex_byte(answer));
  if (answer == kIgnore) return answer;
  if (answer == kFail && carries_out_fail(machine.dos)) return answer;
  fail("the critical-error handler answers " + hex_byte(answer) +
       "h, which this DOS does not carry out");
}

// A file's room is taken as it is written, so a full disk shows at once,
// write-behind or not.
std::uint16_t store(Dos& dos, const std::uint8_t* bytes, std::uint16_t count) {
  switch (dos.output) {
    case Device::file: {
      const std::size_t room = std::min<std::size_t>(count, dos.output_capacity);
      std::vector<std::uint8_t>& to = dos.write_behind ? dos.held_bytes : dos.output_bytes;
      to.insert(to.end(), bytes, bytes + room);
      dos.output_capacity -= room;
      return static_cast<std::uint16_t>(room);
    }
    case Device::printer:
      dos.output_bytes.insert(dos.output_bytes.end(), bytes, bytes + count);
      return count;
    case Device::nul:
    case Device::console:
      return count;
  }
  return count;
}

}  // namespace

bool carries_out_fail(const Dos& dos) {
  return dos.major * 256 + dos.minor >= 3 * 256 + 10;
}

WriteOutcome write_standard_output(Machine& machine, const std::uint8_t* bytes,
                                   std::uint16_t count) {
  Dos& dos = machine.dos;
  if (dos.output == Device::console) {
    for (std::uint16_t i = 0; i < count; ++i) teletype(machine, bytes[i]);
    return {false, count};
  }
  if (dos.write_behind && dos.output == Device::file) return {false, store(dos, bytes, count)};
  const long write = dos.output_writes++;
  if (fails(dos.output_fault, write)) {
    if (ask_handler(machine) == kFail) return {true, 0};
    return {false, count};  // Ignore: DOS reports the write done
  }
  return {false, store(dos, bytes, count)};
}

// Whichever the handler answers, DOS drops the buffers it could not write.
bool write_held_output(Machine& machine) {
  Dos& dos = machine.dos;
  if (dos.held_bytes.empty()) return false;
  const bool failing = fails(dos.output_fault, dos.output_writes++);
  if (!failing)
    dos.output_bytes.insert(dos.output_bytes.end(), dos.held_bytes.begin(), dos.held_bytes.end());
  dos.held_bytes.clear();
  return failing && ask_handler(machine) == kFail;
}

void write_held_output_after_end(Machine& machine) {
  Dos& dos = machine.dos;
  if (dos.held_bytes.empty()) return;
  if (fails(dos.output_fault, dos.output_writes++)) {
    dos.failed_after_end = true;
  } else {
    dos.output_bytes.insert(dos.output_bytes.end(), dos.held_bytes.begin(), dos.held_bytes.end());
  }
  dos.held_bytes.clear();
}

}  // namespace sim
