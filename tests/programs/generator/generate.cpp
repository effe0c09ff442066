#include "generate.h"

#include <utility>
#include <vector>

#include "items.h"
#include "prelude.h"
#include "program.h"

namespace program_generator {
namespace {

enum class Item { plain, function_table, escaping, recursion, classes, computed_goto, varargs };

std::vector<IntType> types_of(const KindSet& kinds) {
  std::vector<IntType> types;
  if (has(kinds, Kind::byte)) types.insert(types.end(), {IntType::u8, IntType::i8});
  if (has(kinds, Kind::word) || (types.empty() && !has(kinds, Kind::long_word)))
    types.insert(types.end(), {IntType::u16, IntType::i16});
  if (has(kinds, Kind::long_word)) types.insert(types.end(), {IntType::u32, IntType::i32});
  return types;
}

// The ordinary functions, and one item for each kind of its own that the
// program holds, in an order the seed chooses.
std::vector<Item> plan_items(Program& program) {
  Random& random = program.random;
  std::vector<Item> items(between(random, 3, 7), Item::plain);
  const std::pair<Kind, Item> own_items[] = {
      {Kind::function_table, Item::function_table}, {Kind::escaping, Item::escaping},
      {Kind::recursion, Item::recursion},           {Kind::virtual_calls, Item::classes},
      {Kind::computed_goto, Item::computed_goto},   {Kind::varargs, Item::varargs}};
  for (const auto& [kind, item] : own_items)
    if (has(program.kinds, kind)) items.push_back(item);
  for (std::size_t index = items.size(); index > 1; --index)
    std::swap(items[index - 1], items[below(random, static_cast<unsigned>(index))]);
  return items;
}

void write_item(Program& program, Item item, const std::vector<Kind>& owed) {
  Random& random = program.random;
  switch (item) {
    case Item::plain:
      return write_plain_function(program, between(random, 200, 2500), owed);
    case Item::function_table:
      return write_function_table(program, between(random, 800, 3000));
    case Item::escaping:
      return write_escaping_functions(program, between(random, 800, 3000));
    case Item::recursion:
      return write_recursion(program, between(random, 800, 4000));
    case Item::classes:
      return write_classes(program, between(random, 1500, 6000));
    case Item::computed_goto:
      return write_computed_goto(program, between(random, 3000, 9000));
    case Item::varargs:
      return write_varargs(program, between(random, 800, 3000));
  }
}

std::string kind_list(const KindSet& kinds) {
  std::string list;
  for (unsigned index = 0; index < kKindCount; ++index)
    if (kinds.test(index))
      list += (list.empty() ? "" : ",") + std::string(kind_name(static_cast<Kind>(index)));
  return list;
}

}  // namespace

std::string generate_program(uint64_t seed, const std::optional<KindSet>& kinds) {
  Program program{Random{seed}};
  // Drawn whether or not kinds are given, so that the seed with the kinds
  // it chose gives the same program as the seed alone.
  const KindSet chosen = random_kinds(program.random);
  program.kinds = kinds ? *kinds : chosen;
  program.types = types_of(program.kinds);
  write_declarations(program);

  const std::vector<Item> items = plan_items(program);
  // One ordinary function owes the statements of its kinds, so that a
  // program of those kinds holds them.
  std::vector<Kind> owed;
  for (Kind kind : {Kind::loops, Kind::switches})
    if (has(program.kinds, kind)) owed.push_back(kind);
  for (Item item : items) {
    write_item(program, item, item == Item::plain ? owed : std::vector<Kind>{});
    if (item == Item::plain) owed.clear();
  }
  Code entry;
  write_entry(program, entry);

  const std::string code = program.code.text + "\n" + entry.text;
  return "// A random program: program-generator --seed " + std::to_string(seed) + " --kinds " +
         kind_list(program.kinds) + "\n" + prelude(code) + "\n" + code;
}

}  // namespace program_generator
