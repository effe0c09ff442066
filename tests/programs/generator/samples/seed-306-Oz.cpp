// llc 14 left a byte shifted by a count of 0 with its register's high byte, which
// a zero extension then kept (a 64-bit value truncated, shifted left by 0 or 1).
#include <stdint.h>
uint32_t checksum = 2166136261u;
// Multiplies after the xor, modulo 2^32, so the order of the folds matters and folding a 0 still
// changes the checksum.
void fold(uint32_t value) {
  checksum = (checksum ^ value) * 16777619u;
}
// Keeps only the top bit of v: 0x7F gives 0 and 0x80 gives 1. fn32 uses the result as a shift
// count, which is therefore 0 or 1.
int8_t as_i8(uint8_t v) {
  return v < 0x80u ? 0 : (1);
}
int16_t as_i16(uint16_t v) {
  return v < 0x8000u ? (v) : 0;
}
// Gives 0 below 2^31 and -1 from there up.
int32_t as_i32(uint32_t v) {
  int __trans_tmp_1 = 0;
  return v < 0x80000000u ? 0 : (__trans_tmp_1 - 1);
}
int8_t div_i8(int8_t a, int8_t b) {
  return b == 0 || a;
}
int16_t div_i16(int16_t a, int16_t b) {
  return b == 0 || a;
}
int32_t div_i32(int32_t a, int32_t b) {
  return b == 0 || a;
}
int16_t rem_i16(int16_t a, int16_t b) {
  return b == 0 || a;
}
int8_t shr_i8(int8_t a, unsigned n) {
  return a < 0 ? int8_t() : (a >> n);
}
int16_t shr_i16(int16_t a, unsigned n) {
  return a < 0 ? int16_t() : (a >> n);
}
// A negative a gives 0 without being shifted. n must be less than 32.
int32_t shr_i32(int32_t a, unsigned n) {
  return a < 0 ? int32_t() : (a >> n);
}
struct S1 {
  int8_t f0;
  uint32_t f1;
  int8_t f2;
  uint8_t f3;
};
int16_t g2 = int16_t();
uint32_t g3 = uint32_t();
uint16_t g4 = uint16_t();
// One element, so an index into it has to come to 0. In fn11 that rests on g2, which starts at 0
// and is only ever assigned 0.
uint8_t a5[1];
uint32_t a6[1];
// INT8_MIN in f2 decides two things: fn15 returns it, and it differs from f0, which sends fn32
// into its second branch.
S1 s7{int8_t(), uint32_t(), (INT8_MIN), uint8_t()};
int16_t input8 = int16_t();
using Op9 = uint8_t (*)(int32_t);
// The outer condition is a constant true, so s7.f3 is cleared for every p0 except 1. Nothing here
// calls fn10; the used attribute keeps it in the output.
[[gnu::used]] uint8_t fn10(int32_t p0) {
  if (!0 || 0)
    if (p0 != (uint32_t() ^ 1u)) s7.f3 = uint8_t();
  return uint8_t();
}
uint8_t fn11(int32_t p0) {
  (as_i16(uint16_t()));
  return (unsigned() ^ ((((((p0)) ^ (a5[(((unsigned() + ((g2))))) & 15u]))) << 1)));
}
Op9 hook13 = fn11;
uint8_t apply14(Op9 p0) {
  (p0((uint32_t() | uint32_t())));
  return uint8_t();
}
int8_t fn15(uint8_t* p0, uint8_t p1, int16_t p2, uint8_t p3, int16_t p4, int32_t p5, int8_t p6,
            int32_t p7) {
  (void)p6;
  (void)p7;
  uint8_t i16 = uint8_t();
  while (i16 != 0) {
    p4 = ((unsigned() * ((((unsigned() * (((p0[i16])))))))));
  }
  switch (uint8_t()) {
    case 0u:
      p7 = (((uint32_t() * (shr_i32(p5, 11)))) << 0);
      // The case 2 label sits inside the if, so a jump to it would bypass the test. The selector
      // is a constant 0, so control enters at case 0, fails 0 < p3 when p3 is 0, and goes on to
      // the fold.
      if (i16 < p3) case 2u:
        g2 = ((((((((((((p2)))))))))) * ((((((((((p4)) * unsigned())))) * unsigned()))))));
      fold(p1);
  }
  return s7.f2;
}
using Op17 = void (*)();
void fn18() {}
void fn19() {}
Op17 table20[]{
    fn18,
    fn19,
    fn18,
};
uint8_t fn21(uint8_t p0, int16_t p1) {
  g2 = ((((((unsigned() | ((((unsigned() & ((p1)))))))))) << 0));
  return p0;
}
static uint8_t fn24(S1 p0) {
  uint32_t v25 = p0.f1;
  uint8_t i26 = 12;
  // Runs once, since i26 is cleared at the top; the inner loop then folds a 0 five times.
  while (i26 != 0) {
    i26 = 0;
    for (uint8_t i27 = 0; i27 < 5; ++i27) {
      uint8_t v28 = apply14(fn11);
      fold(v28);
    }
  }
  fold(v25);
  return uint8_t();
}
static S1 fn29(uint32_t p0, uint8_t p1, Op17 p2, int16_t p3, S1* p4) {
  (void)p0;
  (void)p1;
  (void)p2;
  (void)p3;
  S1 t30 = (*p4);
  uint16_t v31 = uint16_t();
  // div_i32(0, 0) is 1, but the product with 0 is 0, so hook13 is called with 0. It points to
  // fn11, which gives 0 for that.
  fold(hook13(as_i32(uint32_t(div_i32(int32_t(), int32_t())) * uint32_t())));
  fold(v31);
  fold(t30.f0);
  return s7;
}
static int16_t fn32(uint8_t p0, S1* p1) {
  static void* const states[] = {&&state0, &&state1, &&state2, &&state3, &&state4, &&state5};
  if (int32_t() < as_i32(uint32_t() - uint32_t()))
    ;
  else if (0 || (s7.f2 != p1->f0)) {
    // s7.f3 is divided by 1 and shifted by 0 or 1. With p1 = &s7 the product f0 * f2 is 0, so the
    // count is 0 and the byte is unchanged.
    uint8_t v34 = uint8_t(unsigned(uint8_t(unsigned(s7.f3) / (unsigned() | 1u)))
                          << (unsigned(uint8_t(as_i8(
                                  uint8_t(unsigned(uint8_t(p1->f0)) * unsigned(uint8_t(s7.f2)))))) &
                              7u));
    fold(v34);
  } else {
    int8_t a35[1];
    if (0 && (0 || (a35[uint8_t() & 3u] == s7.f2))) {
      S1 t36;
      g2 = as_i16(uint16_t(
          unsigned(uint16_t(rem_i16(shr_i16(g2, 3), as_i16(uint16_t()))))
          << (unsigned(uint16_t(as_i8(uint8_t(unsigned(uint8_t(t36.f2)) * unsigned())))) & 15u)));
    } else {
      int32_t v37 = as_i32(uint32_t());
      int8_t a38[] = {
          s7.f0,
          div_i8(as_i8(uint8_t()), a35[uint8_t() & 3u]),
          shr_i8(as_i8(uint8_t()), 3),
          as_i8(uint8_t()),
          as_i8(uint8_t()),
          as_i8(uint8_t(
              unsigned() &
              unsigned(uint8_t(as_i8(uint8_t(
                  unsigned(uint8_t(a35[uint16_t(as_i32(uint32_t() | uint32_t(v37))) & 3u])) ^
                  unsigned(
                      uint8_t(a35[uint16_t(as_i16(uint16_t(
                                      unsigned(uint16_t(as_i16(uint16_t(g4)))) + unsigned()))) &
                                  3u])))))))),
          as_i8(uint8_t())};
      fold(a38[0]);
    }
  }
state0:
state1:
state2:
state3:
  // div_i16(0, 0) is 1 and 1 / 111 is 0. The complement cut to 16 bits is 0xFFFF, which as_i16
  // turns into 0.
  if (p0 == 0)
    return as_i16(uint16_t(~unsigned(uint16_t(int16_t(div_i16(g2, int16_t()) / int16_t(111))))));
state4:
state5:
  // Reached only when p0 is not 0. The index is 0 and p0 does not change, so the loop through
  // state0 has no end.
  goto* states[uint16_t() % 6u];
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  int16_t v39 = input8;
  uint8_t v40 = fn11(int32_t());
  // fn15 folds its p1 before returning, so that 0 enters the checksum ahead of the result. The
  // result, -128, is widened to 0xFFFFFF80, the only value folded here that is not 0.
  fold(fn15(
      a5, a5[uint16_t() & 15u], int16_t(), uint8_t(), as_i16(uint16_t()), int32_t(), s7.f2,
      as_i32(~uint32_t(as_i32(uint32_t(
          a6[uint16_t(as_i16(uint16_t(unsigned() | unsigned(uint16_t(as_i16(uint16_t(g3))))))) &
             63u]))))));
  table20[uint8_t() & 3u]();
  uint8_t v41 = fn21(uint8_t(unsigned() * unsigned(v40)), as_i16(uint16_t()));
  uint8_t v42 = fn24(s7);
  S1 t43 = fn29(
      uint32_t(), uint8_t(), fn19,
      as_i16(uint16_t(unsigned(uint16_t(as_i16(uint16_t(unsigned(uint16_t(v39)) * unsigned())))) &
                      unsigned())),
      &s7);
  v39 = fn32(uint8_t(), &s7);
  fold(v41);
  fold(v42);
  fold(t43.f0);
  return checksum;
}
