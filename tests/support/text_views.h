// Between host strings and the program's texts, for tests.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/text.h"

namespace testing_support {

inline runtime::TextView view_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()),
          static_cast<std::int16_t>(text.size())};
}

inline std::string string_of(const runtime::TextView& text) {
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

}  // namespace testing_support
