// program-generator --seed 234, reduced by C-Vise (bench/generated-reduce.sh);
// at -O2: failed: the MSP430 code differs from the host's
#include <stdint.h>
// Apart from 32768 and 1 in s8 the data starts at 0, and neither of those reaches a fold, so the
// checksum is 0 at the end.
uint32_t checksum, v56 = uint8_t(), input10, g4, g3;
void fold(uint32_t value) {
  checksum = checksum ^ value;
}
int8_t as_i8(uint8_t);
// Gives 1 unless both operands are 0, and never divides, so b may be 0.
int32_t div_i32(int32_t a, int32_t b) {
  return b || a;
}
int8_t rem_i8(int8_t a, int8_t b) {
  return b || a;
}
int32_t rem_i32(int32_t a, int32_t b) {
  return b || a;
}
int8_t shr_i8(int8_t, unsigned);
int32_t shr_i32(int32_t, unsigned);
struct S1 {
  uint8_t f0;
  uint32_t f1;
  int8_t f2;
  int32_t f3;
} s8{uint8_t(), 32768, 1, int32_t()}, s9[]{{}};
uint8_t a5[1];
uint32_t a6[1];
S1 fn11(S1 p0) {
  int __trans_tmp_2(s8.f3);
  // Without braces the switch owns only the labelled block. The return after it runs for any value
  // of s8.f3.
  switch (__trans_tmp_2)
  case 0: {
    int __trans_tmp_3(p0.f3);
    a6[__trans_tmp_3] = uint32_t();
  }
    return {};
}
uint32_t fn13(uint32_t p0, uint32_t* p1, int32_t p2, uint8_t p3, uint32_t p4, S1 p5, uint32_t p6) {
  (void)p4;
  (void)p6;
  uint8_t v14(p1[uint16_t()]);
  S1 t15 = fn11(s9[0]);
  fold(v14);
  fold(t15.f0);
  // s9 has one element, so both indexes must be 0. For p5 = s8, f3 is 0 and f1 is taken: 32768 cut
  // to a byte is 0, and 0 % 6 is 0. p3 is a divisor and must not be 0.
  return s9[uint8_t(p5.f3 ?: p5.f1) % 6].f2 ^ s9[p2 ? p0 : g4].f1 / p3;
}
uint8_t fn16(uint32_t p0...) {
  __builtin_va_list list;
  __builtin_va_start(list, p0);
  int32_t v17 = int32_t();
  int __trans_tmp_4(s9[uint8_t()].f0);
  switch (__trans_tmp_4)
  case 1:
    s9[uint8_t()].f0 = (s8.f1 ? s8.f3 : s9[s8.f3].f3) <= s9[rem_i32(v17, int32_t())].f0;
  return a5[uint16_t()];
}
void fn18(int8_t p0, uint8_t p1) {
  (void)p1;
  int8_t a19[1]{};
  uint8_t v21 = g3;
  int8_t v22(p0);
  fold(v21);
  fold(v22);
  fold(a19[0]);
}
uint8_t fn23(S1* p0, int8_t p1, uint32_t p2) {
  S1 t24(*p0);
  int __trans_tmp_6(t24.f0), __trans_tmp_5(__trans_tmp_6);
  switch (__trans_tmp_5)
  case 0:
    // Both arms are 0, so s8.f2 goes from 1 to 0 whatever p1 is. Later readers of s8 see the 0.
    s8.f2 = p1 ? uint8_t() : int8_t();
  return s9[p2].f2;
}
S1 fn27(int32_t p0, int8_t p1, int8_t p2, int32_t p3, uint32_t p4, uint8_t p5, int8_t p6) {
  (void)p0;
  (void)p1;
  int8_t v28 = p2;
  S1 t29(s9[0]);
  int __trans_tmp_7(p4);
  int __trans_tmp_10(t29.f1);
  int __trans_tmp_9(__trans_tmp_10);
  int __trans_tmp_8(__trans_tmp_9);
  fn18(p6, __trans_tmp_7 ^ __trans_tmp_8);
  int32_t v30(v28);
  fold(v30);
  // The index is p3 cut to a byte by the assignment to p5, so 256 would select element 0.
  return {uint8_t(), 0, s9[p5 = p3].f2, int32_t()};
}
int8_t fn31(uint8_t p0, int8_t p1) {
  switch (s9[p1].f3)
  case 4:
    s9[uint8_t()].f0 = p0;
  return uint8_t();
}
using Op33 = int8_t (*)();
int8_t fn36() {
  return uint8_t();
}
int8_t fn38() {
  return s9[0].f2;
}
Op33 table40[]{fn38};
struct Shape41 {
  int8_t f0;
  // Leaves f0 unset. The objects of this type are globals, which are zeroed before any constructor
  // runs, so f0 reads as 0.
  Shape41(int8_t) {}
  void m2(int8_t p0, uint8_t p1) {
    (void)p1;
    s9[uint16_t()].f2 = p0;
  }
} obj47{int8_t()};
// An aggregate with a base class: the first initialiser of obj48 goes to the Shape41 constructor,
// the second to f2.
struct : Shape41 {
  uint8_t f2;
} obj48{uint8_t(), uint8_t()};
Shape41* shapes49[]{&obj47};
int8_t fn50(uint8_t p0, int32_t p1) {
  void* states[]{&&state0, &&state1, &&state2, &&state3, &&state4, &&state5};
state0:
state1:
state2:
state3:
  if (p0 == 0) return rem_i8(s9[uint8_t()].f2, obj48.f0);
  int __trans_tmp_12(p1);
  s8.f1 = s9[__trans_tmp_12].f1;
state4:
state5:
  // Goes back to the test of p0, which nothing changes, so fn50 returns only when called with p0
  // == 0.
  goto* states[0];
}
uint32_t fn51(int32_t p0, S1* p1, uint32_t p2, int32_t p3, int32_t p4, S1 p5, uint8_t p6,
              uint32_t p7) {
  (void)p2;
  (void)p4;
  int32_t v52(p6);
  // The condition is a constant 0, so the body never runs, and as_i8, shr_i8 and shr_i32 are
  // called nowhere else.
  if (uint8_t()) {
    int8_t a53[]{shr_i8(p5.f2, p7), s9[p0].f2 ? as_i8(s9[shr_i32(p3, 0)].f1) : as_i8(p1->f1)};
    fold(a53[0]);
  }
  fold(v52);
  return 0;
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  uint8_t v54 = input10;
  fold(fn13(0, a6, 3, 1, uint32_t(), s8, s9[uint16_t()].f1));
  uint8_t v55 = fn16(uint32_t());
  fn23(&s9[uint16_t()], s8.f2, uint32_t());
  S1 t57 = fn27(uint32_t(), uint8_t(), obj47.f0, uint32_t(), uint32_t(), uint8_t(), uint8_t());
  int8_t v58 = fn31(uint8_t(), uint8_t());
  int8_t v59 = fn36();
  int8_t v60 = table40[uint8_t()]();
  shapes49[uint8_t()]->m2(s9[v55].f2, v54);
  // m2 writes s9[0].f2 whichever object it is called on. fn50 reads that same field while the
  // arguments are evaluated, before this call overwrites it.
  obj48.m2(v58, fn50(v56, uint32_t()));
  fn51(v60, &t57, 0, div_i32(int32_t(), uint32_t()), uint32_t(), s8, uint8_t(), v59);
  return checksum;
}
