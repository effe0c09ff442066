// The real-number routines that the compiler's MSP430 code calls, under its
// names for them, on top of soft_float: an integer of up to 32 bits made a
// double, signed (__mspabi_fltlid) or unsigned (__mspabi_fltuld, which the
// optimiser also picks for a signed value made of a zero-extended one).
// The code generator calls them after the optimiser has run, so
// [[gnu::used]] keeps them; the translator leaves out the one not called.
#include "platform/dos/soft_float.h"

namespace {

double as_double(soft_float::Double bits) {
  double result;
  __builtin_memcpy(&result, &bits, sizeof result);
  return result;
}

}  // namespace

extern "C" [[gnu::used]] double __mspabi_fltlid(long value) {
  return as_double(soft_float::double_from_int32(value));
}

extern "C" [[gnu::used]] double __mspabi_fltuld(unsigned long value) {
  return as_double(soft_float::double_from_uint32(value));
}
