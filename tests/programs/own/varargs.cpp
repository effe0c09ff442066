// Functions of variable arguments: 16- and 32-bit values and pointers
// taken by va_arg, the argument list passed on to a second function, and
// calls with different numbers of arguments.
#include <stdarg.h>
#include <stdint.h>

namespace {

volatile uint16_t inputs[] = {0x1357, 0x8642, 0xFFFF, 0x0001};
uint16_t target;

// Each argument is one of: 'w' a uint16_t, 'l' a uint32_t, 'p' a pointer to
// a uint16_t, which is written the sum so far.
uint32_t sum_list(const char* kinds, va_list arguments) {
  uint32_t sum = 0;
  for (; *kinds != 0; ++kinds) {
    switch (*kinds) {
      case 'w':
        sum = sum * 7 + static_cast<uint16_t>(va_arg(arguments, unsigned));
        break;
      case 'l':
        sum = sum * 7 + va_arg(arguments, uint32_t);
        break;
      case 'p':
        *va_arg(arguments, uint16_t*) = static_cast<uint16_t>(sum);
        break;
    }
  }
  return sum;
}

[[gnu::noinline]] uint32_t sum(const char* kinds, ...) {
  va_list arguments;
  va_start(arguments, kinds);
  const uint32_t result = sum_list(kinds, arguments);
  va_end(arguments);
  return result;
}

}  // namespace

extern "C" [[gnu::used]] uint32_t program_checksum() {
  const uint16_t a = inputs[0];
  const uint16_t b = inputs[1];
  const uint32_t wide = static_cast<uint32_t>(inputs[2]) << 16 | inputs[3];
  uint32_t checksum = sum("w", a);
  checksum += sum("wlw", a, wide, b);
  checksum ^= sum("lpwwl", wide, &target, b, a, wide + 1);
  checksum += sum("wwwwwwp", a, b, a, b, a, b, &target);
  return checksum + target;
}
