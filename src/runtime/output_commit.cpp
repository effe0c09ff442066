#include "runtime/output_commit.h"

#include "platform/platform.h"
#include "runtime/errors.h"

namespace runtime {

std::uint8_t commit_output() {
  // A record left by a write whose error was reported already is not this one.
  platform::take_critical_error();
  if (platform::dos_version >= platform::version_number(3, 30)) {
    platform::commit_file(platform::kStandardOutput);
  } else {
    const std::uint16_t duplicate = platform::duplicate_handle(platform::kStandardOutput);
    if (duplicate != platform::kNoHandle) platform::close_handle(duplicate);
  }
  return take_critical_error_number();
}

}  // namespace runtime
