// Where a failing call stands in the program, for the run-time error report.
#pragma once

#include <cstdint>

namespace runtime {

struct Location {
  std::uint16_t segment;
  std::uint16_t offset;
};

// The location of the call that will return to `return_address`; services
// pass __builtin_return_address(0) so the report names their caller.
Location location_of(const void* return_address);

}  // namespace runtime
