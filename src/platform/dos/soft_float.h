// IEEE 754 arithmetic on bit patterns, for a machine without a coprocessor:
// the real-number operations that the program performs, each correctly
// rounded to nearest, ties to even. Plain C++, so it runs natively too.
#pragma once

#include <cstdint>

namespace soft_float {

// Single precision (binary32) and double precision (binary64) bit patterns.
using Single = std::uint32_t;
using Double = std::uint64_t;

Single single_add(Single a, Single b);
Single single_subtract(Single a, Single b);

// Exact: every single and every 32-bit integer is a double.
Double double_from_single(Single value);
Double double_from_int32(std::int32_t value);

enum class Order : std::uint8_t { less, equal, greater, unordered };
// -0 equals +0; a NaN on either side is unordered.
Order double_compare(Double a, Double b);

}  // namespace soft_float
