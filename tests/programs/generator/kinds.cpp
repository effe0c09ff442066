/*
 * A Kind's number serves both as its row in one table and as its bit in a KindSet. Naming, parsing
 * and random choice all go through that shared index. Adding a kind therefore means changing the
 * enum, kKindCount and the table together.
 */
#include "kinds.h"

#include <sstream>

namespace program_generator {
namespace {

struct KindRow {
  const char* name;
  const char* description;
  bool ordinary;
};

// Rows must stand in the order of Kind's enumerators: a swapped pair would still compile but give
// each kind the other's name.
constexpr KindRow kKindRows[kKindCount] = {
    {"byte", "uint8_t and int8_t arithmetic, comparisons and shifts", true},
    {"word", "uint16_t and int16_t arithmetic, comparisons and shifts", true},
    {"long", "uint32_t and int32_t arithmetic, comparisons and shifts", true},
    {"select", "?: and comparisons used as values", true},
    {"calls", "calls with many arguments, values live across calls", true},
    {"loops", "for, while and do loops with bounded counts", true},
    {"arrays", "small arrays indexed by computed values, passed by pointer", true},
    {"structs", "structures by value and by pointer, copied and returned", true},
    {"switch", "dense switch statements", true},
    {"function-table", "tables of function pointers and calls through them", false},
    {"virtual", "virtual calls on objects in static storage", false},
    {"computed-goto", "tables of label addresses and goto *table[i]", false},
    {"varargs", "functions with ... read by __builtin_va_arg", false},
    {"escaping", "functions stored in data, passed as arguments, visible outside", false},
    {"recursion", "a function that calls itself, 8 deep at most", false},
};

}  // namespace

const char* kind_name(Kind kind) {
  return kKindRows[static_cast<unsigned>(kind)].name;
}

const char* kind_description(Kind kind) {
  return kKindRows[static_cast<unsigned>(kind)].description;
}

bool has(const KindSet& kinds, Kind kind) {
  return kinds.test(static_cast<unsigned>(kind));
}

// Names must match exactly, spaces included. A repeated name sets the same bit again, an empty
// string gives an empty set, and "byte,,word" fails on the empty name between the commas.
std::optional<KindSet> parse_kinds(const std::string& names) {
  KindSet kinds;
  std::istringstream list(names);
  std::string name;
  while (std::getline(list, name, ',')) {
    unsigned index = 0;
    while (index < kKindCount && name != kKindRows[index].name) ++index;
    if (index == kKindCount) return std::nullopt;
    kinds.set(index);
  }
  return kinds;
}

// Draws go in index order, so reordering or adding kinds changes what existing seeds produce.
KindSet random_kinds(Random& random) {
  KindSet kinds;
  for (unsigned index = 0; index < kKindCount; ++index)
    kinds.set(index, chance(random, kKindRows[index].ordinary ? 75 : 50));
  return kinds;
}

}  // namespace program_generator
