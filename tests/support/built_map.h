// The NASM map that the build writes beside the QUORVANE.COM the tests run.
#pragma once

#include <string>

namespace testing_support {

std::string built_map_path();

}  // namespace testing_support
