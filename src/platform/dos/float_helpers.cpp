// The one real-number routine the compiled program calls, under the name the
// compiler's MSP430 code calls it by, on top of soft_float.
#include "platform/dos/soft_float.h"

extern "C" double __mspabi_fltlid(long value) {
  const soft_float::Double bits = soft_float::double_from_int32(value);
  double result;
  __builtin_memcpy(&result, &bits, sizeof result);
  return result;
}
