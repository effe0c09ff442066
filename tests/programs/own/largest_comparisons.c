/* Comparisons with the largest value of their type, each deciding a branch,
   as unoptimised code keeps them: its checksum is held against the
   unoptimised build's, which llc once got wrong (x <= 0xFFFF as x < 0). */
#include <stdint.h>
static uint32_t crc32_context = 0xFFFFFFFFUL;
static volatile uint16_t inputs[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF};

static void fold(uint16_t value) { crc32_context = (crc32_context ^ value) * 33u; }

int main(void) {
  for (int i = 0; i < 5; ++i) {
    unsigned u = inputs[i];
    int s = (int16_t)inputs[i];
    if (u <= 65535U) fold(1); else fold(2);
    if (u > 65535U) fold(3); else fold(4);
    if (65535U >= u) fold(5); else fold(6);
    if (65535U < u) fold(7); else fold(8);
    if (s <= 32767) fold(9); else fold(10);
    if (s > 32767) fold(11); else fold(12);
    if (32767 >= s) fold(13); else fold(14);
    if (32767 < s) fold(15); else fold(16);
    fold(u);
  }
  return 0;
}
