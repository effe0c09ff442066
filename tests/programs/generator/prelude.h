// The first lines of every program: its one include, the checksum and the
// helpers that keep signed arithmetic defined on both machines.
#pragma once

#include <string>

namespace program_generator {

// The prelude of a program whose code is `code`, with the helpers that the
// code calls only: an unused static function would draw a warning.
std::string prelude(const std::string& code);

}  // namespace program_generator
