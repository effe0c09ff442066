// llc 14 left a byte shifted by a count of 0 with its register's high byte, which
// a zero extension then kept (a byte product, shifted right by a count & 7).
#include <stdint.h>
uint32_t checksum;
void fold(uint32_t value) {
  checksum = (checksum ^ value);
}
int8_t as_i8(uint8_t v) {
  return v < 0x80u ? (v) : 0;
}
int32_t as_i32(uint32_t v) {
  // The conditional below has no middle operand, a GNU extension, so it yields the comparison
  // itself: as_i32(0) is 1, not 0.
  int __trans_tmp_1 = (0xFFFFFFFFu - v);
  return v < 0x80000000u ?: (-__trans_tmp_1 - 1);
}
int8_t div_i8(int8_t a, int8_t b) {
  return b == 0 || a;
}
int32_t div_i32(int32_t a, int32_t b) {
  return b == 0 || a;
}
int32_t rem_i32(int32_t a, int32_t b) {
  return b == 0 || a;
}
int8_t shr_i8(int8_t a, unsigned n) {
  return a < 0 ? int8_t() : (a >> n);
}
int32_t shr_i32(int32_t a, unsigned n) {
  return a < 0 ? (0) : (a >> n);
}
// 4097 and the 17 in g3 are the only data that do not start at 0, and the final checksum comes
// from them.
int32_t g1 = (4097);
uint8_t g2 = uint8_t();
int8_t g3 = (17);
uint8_t g4 = uint8_t();
int8_t g5 = int8_t();
uint32_t g6 = uint32_t();
int8_t g7 = int8_t();
uint32_t input8 = uint32_t();
int8_t input9 = int8_t();
using Op10 = uint32_t (*)();
uint32_t fn11() {
  int32_t v12 = g1;
  uint8_t v13 = g2;
  // The right side is an unsigned 0, and no unsigned value is below it, so v13 is never folded.
  if (shr_i32(v12, 0) < (uint32_t() & uint32_t())) fold(v13);
  return g6;
}
uint32_t fn14() {
  // 17 % 10 is 7, so the while acts as an if and returns g1, 4097. The code after it needs a g3
  // that 10 divides.
  uint8_t i15 = ((((unsigned() ^ ((g3))))) % 10u);
  while (i15 != 0) return ((((g1))));
  uint32_t v16 = 0;
  uint8_t v17 = uint8_t();
  int32_t v19 = g1;
  int32_t v20 = (as_i32(uint32_t() ^ ((uint32_t() ^ (v19)))), 7);
  fold(v16);
  fold(v17);
  fold(v20);
  return 0;
}
Op10 table22[]{
    fn11,
    fn14,
    fn11,
};
int8_t fn23(uint32_t p0, int32_t p1) {
  uint8_t i24 = 0;
  {
    uint32_t v25 = 0;
    uint8_t i26 = 2;
    while (i26 != 0) {
      uint8_t i27 = 0;
      {
        int8_t v28 = (as_i8(uint8_t()), 2);
        // p0 < 0 is false for an unsigned p0, so the first pass returns 0. The loops further down,
        // which would not end, are never entered.
        if (!(p0 < uint32_t())) return (uint8_t());
        fold(v28);
      }
      while (i27 < 11)
        ;
    }
    fold(v25);
  }
  while (i24 < 2)
    ;
  int __trans_tmp_2 = (p1);
  switch (((__trans_tmp_2 % 6u) + 4u))
  case 8u:
    g7 = ((((((((div_i8(g3, g3))) | unsigned()))))));
  return (uint8_t());
}
uint32_t fn29(int32_t p0, Op10 p1) {
  uint32_t v30 = g6;
  // The old g6 is saved first, because the test below depends on the value before the call. With
  // fn14 as p1, g6 goes from 0 to 4097.
  g6 = p1();
  if (0 || (v30 != 0)) {
    uint8_t v32 = uint8_t();
    uint8_t v33(uint8_t() <= (((p0))) ? uint8_t() : (g2 < v32 ? uint8_t() : uint8_t()));
    uint32_t v34 = 0;
    fold(v33);
    fold(v34);
  }
  // The inner comparison is 0 or 1, both less than 15, so the result is 1 for any g3 and g5.
  return (uint32_t(g3 <= g5) < 15);
}
struct Shape35 {
  uint32_t f0;
  int8_t f1;
  // constexpr allows obj48 and obj49 to be initialised at compile time. Shape40 and Shape43 have
  // ordinary constructors, so their objects carry no such promise.
  constexpr Shape35(uint32_t a0, int8_t a1) : f0(a0), f1(a1) {}
  virtual int8_t m0(uint8_t p0) {
    if (((p0)) < g2) {
    }
    return 0;
  }
};
struct Shape38 : Shape35 {
  constexpr Shape38(uint32_t a0, int8_t a1) : Shape35(a0, a1) {}
};
struct Shape40 : Shape38 {
  int8_t f2;
  int8_t f3;
  Shape40(uint32_t a0, int8_t a1, int8_t a2, int8_t a3) : Shape38(a0, a1), f2(a2), f3(a3) {}
  // Overrides the virtual m0, so a call through a Shape35 pointer to obj50 would land here.
  // program_checksum() uses index 0 of shapes52, which is obj48.
  int8_t m0(uint8_t p0) {
    f0 = table22[uint16_t() & 3u]();
    switch (((as_i32(uint32_t() - uint32_t())) % 7u))
    case 5u:
      g1 = (as_i32(uint32_t()), rem_i32((g4), g1));
    return ((unsigned() & (((((((p0 != g2))) ^ unsigned()))))));
  }
};
struct Shape43 : Shape35 {
  Shape43(uint32_t a0, int8_t a1) : Shape35(a0, a1) {}
};
Shape35 obj48{uint32_t(), int8_t()};
Shape38 obj49{uint32_t(), int8_t()};
Shape40 obj50{uint32_t(), int8_t(), int8_t(), int8_t()};
Shape43 obj51{uint32_t(), int8_t()};
Shape35* shapes52[]{&obj48, &obj49, &obj50, &obj51};
int32_t fn53(int32_t p0, int32_t p1) {
  uint8_t v54 = uint8_t();
  uint8_t v55 = uint8_t();
  int __trans_tmp_5 = (g3);
  // Only the low byte of the product is kept: 4097 * 17 = 69649, which is 17 modulo 256. With p1 =
  // -4096 the count below is 0, so 17 is folded.
  int __trans_tmp_4 = uint8_t((g6 * __trans_tmp_5));
  int __trans_tmp_6 = (p1);
  int __trans_tmp_3 = uint8_t((__trans_tmp_4) >> (__trans_tmp_6 & 7u));
  fold(__trans_tmp_3);
  int32_t v57 =
      shr_i32(((((g6))) + uint32_t()), ((0 || (obj50.f2 < int8_t()) ? (p0) : obj49.f0) & 31u));
  fold(v54);
  fold(v55);
  fold(v57);
  return p1;
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  uint32_t v58 = input8;
  int8_t v59 = input9;
  uint32_t v60 = fn11();
  uint32_t v61 = fn14();
  obj50.f3 = fn23(0, (as_i32(uint32_t() + uint32_t()), 0));
  // Sets g6 to 4097, so it has to follow fn11, which returned g6 as 0, and precede fn53, which
  // multiplies by it.
  obj48.f0 = fn29((uint32_t() ^ ((obj48.f1 != v59))), fn14);
  int8_t v62 = shapes52[uint8_t() & 3u]->m0(uint8_t());
  int8_t v63 = obj48.m0(uint8_t());
  // v61 >= 0 is 1 for an unsigned comparison, so p1 is 1 - 4097 = -4096. fn53 folds 17, 0, 0 and
  // 4097, and the folds after it are of 0: the checksum is 17 ^ 4097 = 4112.
  g1 = fn53((uint32_t() << 0), (((v61 >= uint32_t())) - (g1)));
  fold(v58);
  fold(v60);
  fold(v62);
  fold(v63);
  return checksum;
}
