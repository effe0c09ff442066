// Functions reached through tables of function pointers and called
// directly as well. Where every direct caller uses only a result's low
// byte, the function must still return its whole word: through a table
// it is used whole, the zero extension of a byte result included.
#include <stdint.h>

namespace {

volatile uint16_t inputs[] = {0x00FF, 0x8001, 0x7FFE, 0x1234, 0xFFFF, 0x0080};

[[gnu::noinline]] uint16_t byte_sum(uint16_t a, uint16_t b) {
  return static_cast<uint8_t>(a + b);
}

[[gnu::noinline]] uint16_t rotated(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(a << 3 | a >> 13) ^ b;
}

[[gnu::noinline]] uint16_t difference(uint16_t a, uint16_t b) {
  return a - b;
}

using Operation = uint16_t (*)(uint16_t, uint16_t);

Operation const operations[] = {byte_sum, rotated, difference};

// A table in writable data, filled at run time, so that the optimiser
// cannot see which function an entry holds.
Operation chosen[6];

uint8_t low_bytes[6];

}  // namespace

extern "C" [[gnu::used]] uint32_t program_checksum() {
  for (unsigned i = 0; i < 6; ++i) chosen[i] = operations[inputs[i] % 3];
  uint32_t checksum = 0;
  for (unsigned i = 0; i < 6; ++i) {
    const uint16_t a = inputs[i];
    const uint16_t b = inputs[(i + 1) % 6];
    // The direct calls, whose callers keep only the low byte.
    low_bytes[i] = static_cast<uint8_t>(byte_sum(a, b)) ^ static_cast<uint8_t>(rotated(b, a)) ^
                   static_cast<uint8_t>(difference(a, b));
    // The same functions through the tables, their whole results used.
    checksum = checksum * 31 + chosen[i](a, b);
    checksum = checksum * 31 + operations[i % 3](b, a);
  }
  for (uint8_t low : low_bytes) checksum = checksum * 31 + low;
  return checksum;
}
