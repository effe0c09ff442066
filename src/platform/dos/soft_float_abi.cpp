// The routines that g++ calls for real-number operations when it may not use
// the coprocessor (-mno-80387), under the names it calls them by, on top of
// soft_float. Only those that the program needs are here: a missing one
// fails the link.
#include "platform/dos/soft_float.h"

namespace {

using soft_float::Order;

soft_float::Single bits_of(float value) {
  soft_float::Single bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

soft_float::Double bits_of(double value) {
  soft_float::Double bits;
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

float __subsf3(float a, float b) {
  return single_of(soft_float::single_subtract(bits_of(a), bits_of(b)));
}

double __extendsfdf2(float value) {
  return double_of(soft_float::double_from_single(bits_of(value)));
}

double __floatsidf(int value) {
  return double_of(soft_float::double_from_int32(value));
}

// a <= b gives a result <= 0; greater or unordered a positive one.
int __ledf2(double a, double b) {
  switch (soft_float::double_compare(bits_of(a), bits_of(b))) {
    case Order::less:
      return -1;
    case Order::equal:
      return 0;
    case Order::greater:
      return 1;
    case Order::unordered:
      break;
  }
  return 2;
}
}
