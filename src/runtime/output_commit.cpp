#include "runtime/output_commit.h"

#include "runtime/errors.h"

namespace runtime {
namespace {

constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint8_t kFirstMinorWithCommit = 30;  // of DOS 3

bool has_commit(const platform::DosVersion& version) {
  return version.major > 3 || (version.major == 3 && version.minor >= kFirstMinorWithCommit);
}

}  // namespace

std::uint8_t commit_output(const platform::DosVersion& version) {
  // A record left by a write whose error was reported already is not this one.
  platform::take_critical_error();
  if (has_commit(version)) {
    platform::commit_file(kStandardOutput);
  } else {
    const std::uint16_t duplicate = platform::duplicate_handle(kStandardOutput);
    if (duplicate != platform::kNoHandle) platform::close_handle(duplicate);
  }
  return take_critical_error_number();
}

}  // namespace runtime
