// The routines that g++ calls for real-number operations when it may not use
// the coprocessor (-mno-80387), under the names it calls them by, on top of
// soft_float. Only those that the program needs are here: a missing one
// fails the link.
#include "platform/dos/soft_float.h"

namespace {

soft_float::Single bits_of(float value) {
  soft_float::Single bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

float single_of(soft_float::Single bits) {
  float value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

double double_of(soft_float::Double bits) {
  double value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

extern "C" {

float __addsf3(float a, float b) {
  return single_of(soft_float::single_add(bits_of(a), bits_of(b)));
}

double __extendsfdf2(float value) {
  return double_of(soft_float::double_from_single(bits_of(value)));
}

double __floatsidf(int value) {
  return double_of(soft_float::double_from_int32(value));
}

// a <= b gives a result <= 0; greater or unordered a positive one.
int __lesf2(float a, float b) {
  return soft_float::single_at_most(bits_of(a), bits_of(b)) ? 0 : 1;
}
}
