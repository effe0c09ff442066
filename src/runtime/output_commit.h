// Committing redirected output: DOS writes the buffers it holds for the file
// while the program's critical-error handler is still in place.
#pragma once

#include <cstdint>

namespace runtime {

// DOS's version as one number that orders the versions: major * 256 + minor.
constexpr std::uint16_t version_number(std::uint8_t major, std::uint8_t minor) {
  return static_cast<std::uint16_t>(major << 8 | minor);
}

// Makes DOS write what it holds of standard output: function 68h from DOS
// 3.30 (`version`, a version_number); before it, a duplicate of handle 1
// closed again, which writes the file's buffers on DOS 2.x as well. Gives the
// run-time error number of the critical error that DOS met while writing
// them, 0 when it met none.
std::uint8_t commit_output(std::uint16_t version);

}  // namespace runtime
