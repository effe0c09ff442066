// The keyboard: keys typed ahead, read through INT 16h or DOS. Keys carry no
// scan code; the BIOS reports 00h for it, as for a key entered on the keypad.
#include "sim/services.h"

namespace sim {

std::uint8_t take_key(Machine& machine, const std::string& reader) {
  auto& keys = machine.dos.type_ahead;
  if (keys.empty()) fail(reader + " waits for a key that never comes");
  const std::uint8_t key = keys.front();
  keys.pop_front();
  return key;
}

void keyboard_bios(Machine& machine, Registers& r) {
  const std::uint8_t function = high(r.ax);
  switch (function) {
    case 0x00:
      log_request(machine, "16/00");
      r.ax = take_key(machine, "INT 16h AH=00h");
      return;
    case 0x01:
      log_request(machine, "16/01");
      r.zero = machine.dos.type_ahead.empty();
      if (!r.zero) r.ax = machine.dos.type_ahead.front();
      return;
  }
  fail("unknown request INT 16h AH=" + hex_byte(function) + "h");
}

}  // namespace sim
