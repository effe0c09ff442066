/*
 * Each choice is one splitmix64 step on the caller's state, which below(), between() and chance()
 * narrow to a range, so an added, dropped or reordered call shifts the choices after it.
 */
#include "random.h"

namespace program_generator {

uint64_t next_bits(Random& random) {
  uint64_t z = (random.state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

unsigned below(Random& random, unsigned count) {
  return static_cast<unsigned>(next_bits(random) % count);
}

unsigned between(Random& random, unsigned low, unsigned high) {
  return low + below(random, high - low + 1);
}

bool chance(Random& random, unsigned percent) {
  return below(random, 100) < percent;
}

}  // namespace program_generator
