/* Two 32-bit va_arg reads in a row, in C, as Csmith's programs are run: its
   checksum is held against the unoptimised build's, since the host's int differs. */
#include <stdarg.h>
#include <stdint.h>
static uint32_t crc32_context = 0xFFFFFFFFUL;
static void f(int count, ...) {
  va_list list;
  va_start(list, count);
  uint32_t a = va_arg(list, uint32_t);
  uint32_t b = va_arg(list, uint32_t);
  va_end(list);
  crc32_context ^= a ^ b;
}
int main(void) {
  f(0, (uint32_t)0x12345678, (uint32_t)0x01010101);
  return 0;
}
