// Committing redirected output: DOS writes the buffers it holds for the file
// while the program's critical-error handler is still in place.
#pragma once

#include <cstdint>

namespace runtime {

// Makes DOS write what it holds of standard output: function 68h from DOS
// 3.30; before it, a duplicate of standard output closed again, which
// writes the file's buffers on DOS 2.x as well. Gives the run-time error
// number of the critical error that DOS met while writing them, 0 when it
// met none.
std::uint8_t commit_output();

}  // namespace runtime
