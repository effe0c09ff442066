// llc 14 left a byte shifted by a count of 0 with its register's high byte, which
// a zero extension then kept (s11's word truncated, shifted by f3 & 7).
#include <stdint.h>
uint32_t checksum;
void fold(uint32_t value) {
  checksum = (checksum ^ value) * 9;
}
struct S1 {
  uint8_t f0;
  uint8_t f1;
} s10;
S1 s11[]{{uint8_t(), 9}};
struct Shape20 {
  int8_t f0;
  int8_t f1;
  constexpr Shape20(int8_t, int8_t) : f0(), f1() {}
  virtual uint8_t m0() {
    int8_t v22((7));
    fold(v22);
    return 2 % (f0 + 1);
  }
};
struct Shape23 : Shape20 {
  constexpr Shape23(int8_t, int8_t) : Shape20(0, 1) {}
};
struct Shape27 : Shape23 {
  uint8_t f2;
  int32_t f3;
  constexpr Shape27(int8_t, int8_t, uint8_t, int32_t) : Shape23(0, 1), f2(), f3() {}
} obj34{int8_t(), int8_t(), uint8_t(), int32_t()};
uint32_t fn36(S1 p0) {
  obj34.f2 = p0.f0;
  return uint8_t();
}
uint8_t fn41(S1* p0) {
  if (p0->f1) {
    int8_t v43(0);
    fold(v43);
  }
  return s11[uint16_t()].f0 >> (obj34.f3 & 7);
}
uint8_t fn58(uint32_t, uint32_t, uint32_t, int32_t) {
  s11[uint8_t()].f0 = s10.f0;
  return uint8_t();
}
extern "C" [[gnu::used]] uint32_t program_checksum() {
  s10.f0 = obj34.m0();
  fn36(s11[uint16_t()]);
  uint8_t v67 = fn41(&s11[uint16_t()]);
  fn58(uint32_t(), 0, 0, uint32_t());
  fold(v67);
  return checksum;
}
