// The kinds of code a program may hold. The ordinary ones are what most C
// holds; the others are what Csmith never writes, where translations of
// whole programs break that short sequences of forms do not show.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "random.h"

namespace program_generator {

enum class Kind {
  byte,            // uint8_t and int8_t arithmetic, comparisons and shifts
  word,            // the same in 16 bits
  long_word,       // the same in 32 bits (helper calls on the MSP430)
  select,          // ?: and comparisons used as values
  calls,           // calls with many arguments, values live across calls
  loops,           // for, while and do loops with bounded counts
  arrays,          // small arrays, indexed by computed values, passed by pointer
  structs,         // structures by value and by pointer, copied and returned
  switches,        // dense switch statements (jump tables)
  function_table,  // tables of function pointers and calls through them
  virtual_calls,   // classes with virtual functions, objects in static storage
  computed_goto,   // tables of label addresses and goto *table[i]
  varargs,         // functions with ... and __builtin_va_arg
  escaping,        // functions stored in data, passed as arguments, visible outside
  recursion,       // a function that calls itself, 8 deep at most
};
inline constexpr unsigned kKindCount = 15;

using KindSet = std::bitset<kKindCount>;

const char* kind_name(Kind kind);
const char* kind_description(Kind kind);
bool has(const KindSet& kinds, Kind kind);
// "byte,virtual,computed-goto" as a set; nothing when a name is unknown.
std::optional<KindSet> parse_kinds(const std::string& names);
// The kinds of a program that was given none: each has an even chance, the
// ordinary ones a better one, so that every program set holds them all.
KindSet random_kinds(Random& random);

}  // namespace program_generator
