// IEEE 754 on bit patterns, for a machine without a coprocessor: the
// real-number operations that compiled code performs at run time, a 32-bit
// integer, signed or not, made a double. Plain C++, so it runs natively too.
#pragma once

#include <cstdint>

namespace soft_float {

// A double-precision (binary64) bit pattern.
using Double = std::uint64_t;

// Exact: every 32-bit integer is a double.
Double double_from_int32(std::int32_t value);
Double double_from_uint32(std::uint32_t value);

}  // namespace soft_float
