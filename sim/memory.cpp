// The machine's 1 MiB of memory. Addresses wrap at 1 MiB, as on a PC whose
// address line 20 is off.
#include "sim/services.h"

namespace sim {

namespace {

std::uint32_t wrapped(std::uint32_t linear) {
  return linear & (kMemorySize - 1);
}

}  // namespace

std::uint8_t& byte_at(Machine& machine, std::uint16_t segment, std::uint16_t offset) {
  return machine.memory[wrapped((std::uint32_t{segment} << 4) + offset)];
}

std::uint16_t word_at(const Machine& machine, std::uint32_t linear) {
  return static_cast<std::uint16_t>(machine.memory[wrapped(linear)] |
                                    (machine.memory[wrapped(linear + 1)] << 8));
}

void set_word_at(Machine& machine, std::uint32_t linear, std::uint16_t value) {
  machine.memory[wrapped(linear)] = low(value);
  machine.memory[wrapped(linear + 1)] = high(value);
}

std::uint8_t bda_byte(const Machine& machine, std::uint32_t offset) {
  return machine.memory[kBiosData + offset];
}

void set_bda_byte(Machine& machine, std::uint32_t offset, std::uint8_t value) {
  machine.memory[kBiosData + offset] = value;
}

std::uint16_t bda_word(const Machine& machine, std::uint32_t offset) {
  return word_at(machine, kBiosData + offset);
}

void set_bda_word(Machine& machine, std::uint32_t offset, std::uint16_t value) {
  set_word_at(machine, kBiosData + offset, value);
}

}  // namespace sim
