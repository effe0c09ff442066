// The run-time helpers that llc's MSP430 code calls (the MSP430 EABI's
// __mspabi_* and LLVM's __mulosi4) and the C library's copies and fills,
// for whole programs on mspdebug's simulator: the MSP430 side against which
// the translated code and the DOS build's 8086 helpers are held. They are
// written the plain way, a bit at a time, with no multiply, divide or
// variable shift of their own (each would call a helper), and compiled
// apart from the route's llc and its flags, so they share no fault with it.
#include <stddef.h>
#include <stdint.h>

uint16_t __mspabi_mpyi(uint16_t a, uint16_t b) {
  uint16_t product = 0;
  for (; b != 0; b >>= 1, a <<= 1)
    if (b & 1) product += a;
  return product;
}

uint32_t __mspabi_mpyl(uint32_t a, uint32_t b) {
  uint32_t product = 0;
  for (; b != 0; b >>= 1, a <<= 1)
    if (b & 1) product += a;
  return product;
}

// Restoring division, one quotient bit a round. The partial remainder may
// take a 33rd bit before the comparison; carry holds it.
static uint32_t divide_unsigned(uint32_t dividend, uint32_t divisor, uint32_t* remainder) {
  uint32_t quotient = 0;
  uint32_t rest = 0;
  for (int round = 0; round < 32; ++round) {
    const uint32_t carry = rest >> 31;
    rest = rest << 1 | dividend >> 31;
    dividend <<= 1;
    quotient <<= 1;
    if (carry != 0 || rest >= divisor) {
      rest -= divisor;
      quotient |= 1;
    }
  }
  *remainder = rest;
  return quotient;
}

static uint32_t magnitude(int32_t value) {
  return value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
}

// Truncated toward zero, the remainder with the dividend's sign; the
// magnitudes are divided unsigned, so INT32_MIN / -1 wraps to INT32_MIN.
static int32_t divide_signed(int32_t dividend, int32_t divisor, int32_t* remainder) {
  uint32_t rest;
  uint32_t quotient = divide_unsigned(magnitude(dividend), magnitude(divisor), &rest);
  if (dividend < 0) rest = 0u - rest;
  if ((dividend < 0) != (divisor < 0)) quotient = 0u - quotient;
  *remainder = (int32_t)rest;
  return (int32_t)quotient;
}

uint16_t __mspabi_divu(uint16_t dividend, uint16_t divisor) {
  uint32_t rest;
  return (uint16_t)divide_unsigned(dividend, divisor, &rest);
}

uint16_t __mspabi_remu(uint16_t dividend, uint16_t divisor) {
  uint32_t rest;
  divide_unsigned(dividend, divisor, &rest);
  return (uint16_t)rest;
}

int16_t __mspabi_divi(int16_t dividend, int16_t divisor) {
  int32_t rest;
  return (int16_t)divide_signed(dividend, divisor, &rest);
}

int16_t __mspabi_remi(int16_t dividend, int16_t divisor) {
  int32_t rest;
  divide_signed(dividend, divisor, &rest);
  return (int16_t)rest;
}

uint32_t __mspabi_divul(uint32_t dividend, uint32_t divisor) {
  uint32_t rest;
  return divide_unsigned(dividend, divisor, &rest);
}

uint32_t __mspabi_remul(uint32_t dividend, uint32_t divisor) {
  uint32_t rest;
  divide_unsigned(dividend, divisor, &rest);
  return rest;
}

int32_t __mspabi_divli(int32_t dividend, int32_t divisor) {
  int32_t rest;
  return divide_signed(dividend, divisor, &rest);
}

int32_t __mspabi_remli(int32_t dividend, int32_t divisor) {
  int32_t rest;
  divide_signed(dividend, divisor, &rest);
  return rest;
}

// From 32 on nothing of the value is left but, shifted right
// arithmetically, its sign.
uint32_t __mspabi_slll(uint32_t value, uint16_t count) {
  if (count >= 32) return 0;
  for (; count != 0; --count) value <<= 1;
  return value;
}

uint32_t __mspabi_srll(uint32_t value, uint16_t count) {
  if (count >= 32) return 0;
  for (; count != 0; --count) value >>= 1;
  return value;
}

int32_t __mspabi_sral(int32_t value, uint16_t count) {
  const uint32_t sign = value < 0 ? 0x80000000u : 0;
  uint32_t bits = (uint32_t)value;
  if (count >= 32) count = 32;
  for (; count != 0; --count) bits = bits >> 1 | sign;
  return (int32_t)bits;
}

// The low 32 bits of a * b, and *overflow 1 where the product does not fit
// an int32_t.
int32_t __mulosi4(int32_t a, int32_t b, int* overflow) {
  uint32_t multiplicand = magnitude(a);
  uint32_t multiplier = magnitude(b);
  uint32_t product = 0;
  int over = 0;
  for (; multiplier != 0; multiplier >>= 1) {
    if (multiplier & 1) {
      if (product + multiplicand < product) over = 1;
      product += multiplicand;
    }
    if ((multiplier >> 1) != 0 && (multiplicand >> 31) != 0) over = 1;
    multiplicand <<= 1;
  }
  const int negative = (a < 0) != (b < 0) && product != 0;
  if (product > (negative ? 0x80000000u : 0x7FFFFFFFu)) over = 1;
  *overflow = over;
  return (int32_t)(negative ? 0u - product : product);
}

void* memcpy(void* to, const void* from, size_t count) {
  unsigned char* out = to;
  const unsigned char* in = from;
  for (; count != 0; --count) *out++ = *in++;
  return to;
}

// Backwards where the destination starts inside the source.
void* memmove(void* to, const void* from, size_t count) {
  unsigned char* out = to;
  const unsigned char* in = from;
  if (out <= in || out >= in + count) return memcpy(to, from, count);
  while (count != 0) {
    --count;
    out[count] = in[count];
  }
  return to;
}

void* memset(void* to, int byte, size_t count) {
  unsigned char* out = to;
  for (; count != 0; --count) *out++ = (unsigned char)byte;
  return to;
}
