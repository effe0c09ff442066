/*
 * Pairs the program's own code segment with the return address's offset.
 */
#include "runtime/location.h"

#include "platform/platform.h"

namespace runtime {

Location location_of(const void* return_address) {
  return {platform::code_segment(), platform::code_offset(return_address)};
}

}  // namespace runtime
