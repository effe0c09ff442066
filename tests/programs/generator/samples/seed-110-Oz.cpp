// program-generator --seed 110, reduced by C-Vise (bench/generated-reduce.sh);
// at -Oz: failed: the MSP430 code differs from the host's
#include <stdint.h>
// Nothing below writes the inputs or g's, so they keep their initial 0. Each value folded in then
// comes to 0 as well, and program_checksum() returns 0.
uint32_t checksum, v63(0), input13, input12, g6, g4;
void fold(uint32_t value) { checksum = checksum ^ value; }
// Gives 1 for 0 and 0 for anything else, so v62 below is as_i32(0) = 1.
int32_t as_i32(uint32_t v) { return v < 1; }
int32_t div_i32(int32_t a, int32_t b) { return b == a; }
int32_t rem_i32(int32_t a, int32_t b) { return b == a; }
int32_t shr_i32(int32_t a, unsigned n) { return a >> n; }
struct {
  int32_t f1;
} s9;
struct {
  int32_t f0;
  uint32_t f1;
  uint32_t f2;
} s10, s11[1];
int32_t a7[64];
int32_t a8[1];
struct Shape14 {
  int32_t f0;
  uint32_t f1;
  Shape14(int32_t a0, uint32_t a1) : f0(a0), f1(a1) {}
};
struct Shape17 : Shape14 {
  Shape17(int32_t a0, uint32_t a1) : Shape14(a0, a1) {}
} obj18{int32_t(), uint32_t()};
Shape17 obj19{int32_t(), uint32_t()};
using Op21 = int32_t (*)(int32_t, int32_t);
int32_t fn24(int32_t p0, int32_t p1) {
  int32_t v25(p0 | shr_i32(obj18.f0, p1));
  fold(v25);
  return uint32_t();
}
int32_t fn26(int32_t p0, int32_t p1) {
  (void)p0;
  (void)p1;
  return rem_i32(int32_t(), g4);
}
Op21 hook29 = fn26;
// Only p0 == 0 leaves this function. With any other p0 the goto repeats for ever, since neither p0
// nor p1 changes between the states.
uint32_t fn32(uint8_t p0, uint32_t p1, int32_t p2) {
  void *states[]{&&state0, &&state1, &&state2, &&state3};
  if (obj19.f1) {
    uint32_t v33 = 0;
    s11[uint16_t()] = s11[p2];
    fold(v33);
  }
state0:
  if (p0 == 0)
    return s11[uint16_t()].f1;
state1:
state2:
state3:
  goto *states[p1];
}
uint32_t fn38(int32_t p0, int32_t p1) {
  uint32_t i39 = 9;
  // div_i32 is an equality test here, so it yields an index of 0 or 1. With g6 = 0 and p0 = 1 it
  // is 0, the one element s11 has.
  s9.f1 = s11[div_i32(g6, p0)].f2 - div_i32(i39, p1);
  return 6;
}
int32_t fn41(uint32_t p0, uint32_t p1) {
  (void)p1;
  return p0;
}
int32_t fn43() { return uint32_t(); }
int32_t fn45(Op21 p0, int32_t *p1) {
  (void)p0;
  (void)p1;
  return int32_t();
}
uint32_t fn46(int32_t *p0, int32_t p1) {
  (void)p0;
  uint32_t i47 = 0;
  int32_t v48(p1);
  fold(v48);
  while (i47)
    ;
  return uint32_t();
}
int32_t fn49(uint32_t p0...) {
  __builtin_va_list list;
  __builtin_va_start(list, p0);
  int32_t v50 = __builtin_va_arg(list, int32_t);
  int32_t v51(as_i32(v50 & INT32_MIN));
  uint32_t v52 = __builtin_va_arg(list, uint32_t);
  int32_t v53(v51 * s11[uint16_t()].f0);
  int32_t v54 = int32_t();
  uint32_t v55 = uint32_t();
  uint32_t v59(v52);
  fold(v53);
  fold(v54);
  fold(v55);
  fold(v59);
  return uint32_t();
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  uint32_t v60 = input12;
  int32_t v61 = input13;
  int32_t v62(as_i32(uint32_t()));
  int32_t v64 = hook29(v63, uint32_t());
  // Must come before the next statement stores 6 in obj19.f1: while that is still 0, fn32 skips
  // its copy from s11[p2].
  fn32(uint8_t(), 0, v64);
  obj19.f1 = fn38(v62, s10.f0);
  int32_t v65 = fn41(s11[uint16_t()].f2, 0);
  int32_t v66 = fn43();
  int32_t v67 = fn45(fn24, &a8[1]);
  uint32_t v68 = fn46(&a7[5], v65);
  // The two values after v61 are read back by va_arg as int32_t and then uint32_t, so their types
  // and order must match fn49. v66 is 0, which makes the divisor 1.
  fn49(v61, shr_i32(int32_t(), s11[v68].f2), v60 % (v66 + 1));
  fold(v67);
  return checksum;
}
