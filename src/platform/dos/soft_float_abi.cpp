// The routines that g++ calls for real-number operations when it may not use
// the coprocessor (-mno-80387), under the names it calls them by, on top of
// soft_float. Only those that the program needs are here: a missing one
// fails the link.
#include "platform/dos/soft_float.h"

namespace {

double double_of(soft_float::Double bits) {
  double value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

extern "C" {

double __floatsidf(int value) {
  return double_of(soft_float::double_from_int32(value));
}
}
