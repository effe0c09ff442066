// Handles of standard output: a duplicate made (45h) and closed (3Eh), and
// the commit (68h), each of which makes DOS write the buffers it holds for a
// redirected file. Other handles are not modelled.
#include <algorithm>

#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint16_t kFirstFreeHandle = 5;  // after the five that DOS opens
constexpr std::uint16_t kFailedOnCriticalError = 0x53;

bool is_output_duplicate(const Dos& dos, std::uint16_t handle) {
  return std::find(dos.output_duplicates.begin(), dos.output_duplicates.end(), handle) !=
         dos.output_duplicates.end();
}

[[noreturn]] void not_modelled(const std::string& function, std::uint16_t handle) {
  fail("INT 21h AH=" + function + "h on handle " + std::to_string(handle) +
       ", which this machine does not model");
}

// The end of a request that wrote DOS's buffers: Fail makes it fail.
void answer(Registers& r, bool failed) {
  r.carry = failed;
  if (failed) r.ax = kFailedOnCriticalError;
}

}  // namespace

void duplicate_handle(Machine& machine, Registers& r) {
  Dos& dos = machine.dos;
  if (r.bx != kStandardOutput) not_modelled("45", r.bx);
  std::uint16_t handle = kFirstFreeHandle;
  while (is_output_duplicate(dos, handle)) ++handle;
  dos.output_duplicates.push_back(handle);
  r.ax = handle;
  r.carry = false;
}

void close_handle(Machine& machine, Registers& r) {
  Dos& dos = machine.dos;
  if (!is_output_duplicate(dos, r.bx)) not_modelled("3E", r.bx);
  dos.output_duplicates.erase(
      std::find(dos.output_duplicates.begin(), dos.output_duplicates.end(), r.bx));
  answer(r, write_held_output(machine));
}

// Function 68h came with DOS 3.30; an older DOS answers AL = 0, as for any
// function it does not have, and writes nothing.
void commit_file(Machine& machine, Registers& r) {
  Dos& dos = machine.dos;
  if (dos.major * 256 + dos.minor < 3 * 256 + 30) {
    set_low(r.ax, 0);
    return;
  }
  if (r.bx != kStandardOutput && !is_output_duplicate(dos, r.bx)) not_modelled("68", r.bx);
  answer(r, write_held_output(machine));
}

}  // namespace sim
