#include "table/helpers.h"

#include <cstddef>

namespace msp430_to_8086 {
namespace {

template <std::size_t kSize>
const Helper* row_named(const Helper (&table)[kSize], const std::string& name) {
  for (const Helper& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

const Helper* provided_helper(const std::string& name) {
  return row_named(kProvidedHelpers, name);
}

const Helper* unprovided_helper(const std::string& name) {
  return row_named(kUnprovidedHelpers, name);
}

}  // namespace msp430_to_8086
