// The console number forms from their rules: a sign position, the digits and
// one trailing blank.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

std::string integer_form(std::int16_t value);
// Finite values only.
std::string single_form(float value);

}  // namespace fuzz
