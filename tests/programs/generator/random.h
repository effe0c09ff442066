// The generator's one source of choices. splitmix64 gives the same sequence
// for a seed on every host and standard library, which the distributions of
// <random> do not promise, so a seed names the same program everywhere.
#pragma once

#include <cstdint>
#include <vector>

namespace program_generator {

struct Random {
  uint64_t state;
};

uint64_t next_bits(Random& random);
// A number in [0, count); count > 0.
unsigned below(Random& random, unsigned count);
// A number in [low, high].
unsigned between(Random& random, unsigned low, unsigned high);
bool chance(Random& random, unsigned percent);

template <typename T>
const T& pick(Random& random, const std::vector<T>& items) {
  return items[below(random, static_cast<unsigned>(items.size()))];
}

}  // namespace program_generator
