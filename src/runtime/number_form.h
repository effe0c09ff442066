// The console number form: a sign position (blank or "-"), the digits and one
// trailing blank.
#pragma once

#include <cstdint>

namespace runtime {

constexpr int kLongestNumberForm = 16;

// Each writes the form into `out` and returns its length.
int integer_form(std::int16_t value, std::uint8_t* out);
int single_form(float value, std::uint8_t* out);

}  // namespace runtime
