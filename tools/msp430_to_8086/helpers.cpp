#include "helpers.h"

#include <cstddef>

namespace msp430_to_8086 {
namespace {

template <typename Row, std::size_t kSize>
const Row* row_named(const Row (&table)[kSize], const std::string& name) {
  for (const Row& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

const ProvidedHelper* provided_helper(const std::string& name) {
  return row_named(kProvidedHelpers, name);
}

const UnprovidedHelper* unprovided_helper(const std::string& name) {
  return row_named(kUnprovidedHelpers, name);
}

}  // namespace msp430_to_8086
