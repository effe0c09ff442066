// IEEE 754 conversions on bit patterns, for a machine without a coprocessor:
// the real-number operations that the program performs at run time. Plain
// C++, so it runs natively too.
#pragma once

#include <cstdint>

namespace soft_float {

// Single precision (binary32) and double precision (binary64) bit patterns.
using Single = std::uint32_t;
using Double = std::uint64_t;

// Exact: every single and every 32-bit integer is a double.
Double double_from_single(Single value);
Double double_from_int32(std::int32_t value);

}  // namespace soft_float
