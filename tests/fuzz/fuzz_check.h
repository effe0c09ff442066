// A fuzz target's property: when it does not hold, the target says which and
// aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// `describe` is called only when the property fails.
template <typename Describe>
void require(bool holds, Describe describe) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", std::string(describe()).c_str());
  std::abort();
}

}  // namespace fuzz
