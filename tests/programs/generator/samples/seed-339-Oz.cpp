// LLVM 14 reads a blockaddress of a block opt named (%.thread) in text IR as
// that of a numbered block: the table's computed goto went to the wrong state.
#include <stdint.h>
uint32_t checksum = 1;
int8_t shr_i8(int8_t a, unsigned) {
  return a;
}
struct S1 {
  int16_t f0;
  int8_t f1;
} s10{4095, 0};
uint32_t g3(5);
S1 s11[1];
static int16_t fn21(uint8_t p0, S1*) {
  void* states[]{&&state0, &&state1, &&state2, &&state3};
  void* states_3 = &&state3;
state0:
  checksum = checksum * 9;
  if (!(s10.f1 == 7)) goto* states_3;
state1:
  goto* states[shr_i8(s10.f1, 5)];
state2:
state3:
  if (p0 == 0) return s11[0].f0;
  p0 = 0;
  int __trans_tmp_1(s10.f0);
  goto* states[__trans_tmp_1 & 3];
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  fn21(g3, &s10);
  return checksum;
}
