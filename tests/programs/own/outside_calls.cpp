// A function called from outside the module as well as from inside it:
// the entry, which the runner calls for its whole 32-bit result, calls
// itself and keeps only the low byte of what it returns there.
#include <stdint.h>

namespace {

volatile uint16_t inputs[] = {0xA5C3, 0x0F0F, 0x8001};
uint16_t depth;

}  // namespace

extern "C" [[gnu::used]] uint32_t program_checksum() {
  uint32_t checksum = static_cast<uint32_t>(inputs[depth % 3]) << 12 | inputs[(depth + 1) % 3];
  if (depth < 3) {
    ++depth;
    const uint8_t inner = static_cast<uint8_t>(program_checksum());
    checksum = checksum * 0x10001 + inner;
  }
  return checksum ^ 0x80000000u;
}
