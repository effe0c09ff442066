// Ordinary functions, functions reached through pointers in data, and the
// function that calls itself.
#include <algorithm>

#include "calls.h"
#include "expressions.h"
#include "functions.h"
#include "items.h"
#include "statements.h"

namespace program_generator {
namespace {

// The statements an ordinary function starts with, before its budget ends.
constexpr unsigned kLeastStatements = 3;
constexpr unsigned kMostStatements = 12;
// This limit is used twice in write_recursion: it bounds the count p0, and it divides the budget
// among the levels.
constexpr unsigned kRecursionLimit = 8;

// `prefix` runs straight into the result type, so it must bring its own trailing space, as "static
// " does.
std::string head_of(const Program& program, const std::string& prefix, const std::string& name,
                    const Signature& signature) {
  return prefix + result_type(program, signature) + " " + name + "(" +
         parameter_list(program, signature) + ")";
}

// A function of `signature` written whole; gives its cost.
unsigned write_function(Program& program, const std::string& prefix, const std::string& name,
                        const Signature& signature, unsigned budget,
                        const std::vector<Kind>& owed = {}) {
  Body body = open_body(program, signature, budget, 1);
  body.owed = owed;
  const unsigned cost =
      write_straight_body(body, between(program.random, kLeastStatements, kMostStatements));
  emit_function(program.code, head_of(program, prefix, name, signature), body);
  return cost;
}

// `count` functions of one signature of integers, the first with `first_prefix`;
// gives the group's index.
unsigned write_group(Program& program, unsigned count, unsigned budget,
                     const std::string& first_prefix) {
  Group group;
  group.pointer_type = new_name(program, "Op");
  // Integers only, so the alias below names no struct and no other group's pointer type. The
  // result can still be void, and code that calls through the pointer has to allow for that.
  group.signature = random_signature(program, 4, true);
  line(program.code, "using " + group.pointer_type + " = " + result_type(program, group.signature) +
                         " (*)(" + parameter_types(program, group.signature) + ");");
  for (unsigned member = 0; member < count; ++member) {
    const std::string name = new_name(program, "fn");
    const unsigned cost = write_function(program, member == 0 ? first_prefix : "static ", name,
                                         group.signature, budget);
    // Added only once its text is complete: later members find it among the callees, but its own
    // body could not.
    add_callee(program, CallForm::plain, name, group.signature, cost, Kind::calls);
    group.members.push_back(name);
    // A call through a pointer may reach any member, so the group is charged at its dearest: costs
    // of 40, 90 and 60 give 90.
    group.cost = std::max(group.cost, cost);
  }
  program.groups.push_back(group);
  return static_cast<unsigned>(program.groups.size() - 1);
}

}  // namespace

void write_plain_function(Program& program, unsigned budget, const std::vector<Kind>& owed) {
  const Signature signature = random_signature(program, most_parameters(program), false);
  const std::string name = new_name(program, "fn");
  const unsigned cost = write_function(program, "static ", name, signature, budget, owed);
  add_callee(program, CallForm::plain, name, signature, cost, Kind::calls);
}

void write_function_table(Program& program, unsigned budget) {
  Random& random = program.random;
  const unsigned index = write_group(program, between(random, 2, 4), budget / 4, "static ");
  const Group& group = program.groups[index];
  const unsigned length = between(random, 2, 5);
  std::string entries;
  // The entries take the members in turn: 5 entries over 3 members hold members 0, 1, 2, 0, 1.
  // With fewer entries than members, the last members are left out of the initialiser.
  for (unsigned entry = 0; entry < length; ++entry)
    entries += (entry > 0 ? ", " : "") + group.members[entry % group.members.size()];
  const std::string name = new_name(program, "table");
  const bool constant = chance(random, 50);
  line(program.code, std::string("static ") + (constant ? "const " : "") + group.pointer_type +
                         " " + name + "[" + std::to_string(length) + "] = {" + entries + "};");
  // A const table cannot be assigned to, so only the other sort is listed as a slot, along with
  // the group whose members have the right type for it.
  if (!constant) program.slots.push_back(Slot{name, index, length});
  add_callee(program, CallForm::table, name, group.signature, group.cost, Kind::function_table)
      .length = length;
}

// The group's first member has external linkage and the used attribute in place of static, so the
// compiler must keep it and allow for callers it cannot see. The hook starts out pointing at the
// last member.
void write_escaping_functions(Program& program, unsigned budget) {
  Random& random = program.random;
  const unsigned index = write_group(program, between(random, 2, 3), budget / 4, "[[gnu::used]] ");
  const Group group = program.groups[index];
  const std::string hook = new_name(program, "hook");
  line(program.code,
       "static " + group.pointer_type + " " + hook + " = " + group.members.back() + ";");
  program.slots.push_back(Slot{hook, index, 0});
  add_callee(program, CallForm::plain, hook, group.signature, group.cost, Kind::escaping);

  // A function that calls the one it is given, first thing, then as its
  // statements choose.
  Signature signature = random_signature(program, 3, false);
  Param given;
  given.kind = ParamKind::function;
  given.index = index;
  // Put at the front, it becomes p0 and open_body places it first in own_callees, even where the
  // random parameters include function pointers too. The use of own_callees.front() below relies
  // on this.
  signature.params.insert(signature.params.begin(), given);
  const std::string name = new_name(program, "apply");
  Body body = open_body(program, signature, budget / 2, 1);
  const Expression given_call = call(body, body.own_callees.front());
  spend(body, given_call.cost);
  if (group.signature.result == ResultKind::none)
    line(body.code, given_call.text + ";");
  else
    fold_statement(body, given_call.text);
  const unsigned cost = write_straight_body(body, between(random, 1, 6));
  emit_function(program.code, head_of(program, "static ", name, signature), body);
  add_callee(program, CallForm::plain, name, signature, cost, Kind::escaping);
}

// The emitted function returns where p0 is 0, before it reaches its call to itself, which passes
// p0 - 1: from p0 = 3 the inner calls get 2, 1 and 0. It becomes a callee only after its body is
// written, so the statements in it have no second self-call to choose.
void write_recursion(Program& program, unsigned budget) {
  Random& random = program.random;
  Signature signature = random_signature(program, 3, false);
  // The self-call's value initialises an integer variable, so a void or struct result drawn above
  // is replaced.
  signature.result = ResultKind::integer;
  signature.type = pick(random, program.types);
  Param depth;
  depth.type = IntType::u8;
  // A limit other than 0 makes open_body mark p0 as not writable. A statement that assigned to it
  // could undo the countdown.
  depth.limit = kRecursionLimit;
  signature.params.insert(signature.params.begin(), depth);
  const std::string name = new_name(program, "fn");
  Body body = open_body(program, signature, budget / kRecursionLimit, 1);
  const ScopeMark parameters = scope_mark(body);
  statements(body, between(random, 1, 4));
  open(body.code, "if (p0 == 0)");
  line(body.code, return_statement(body));
  close(body.code);
  std::string arguments = "uint8_t(p0 - 1)";
  for (std::size_t index = 1; index < signature.params.size(); ++index) {
    const Expression value = argument(body, signature.params[index]);
    spend(body, value.cost);
    arguments += ", " + value.text;
  }
  const std::string result = new_name(program, "v");
  line(body.code, std::string(type_name(signature.type)) + " " + result + " = " + name + "(" +
                      arguments + ");");
  body.values.push_back(Value{result, "", signature.type, 0, 0, true, true});
  statements(body, between(random, 1, 3));
  end_scope(body, parameters);
  line(body.code, return_statement(body));
  emit_function(program.code, head_of(program, "static ", name, signature), body);
  // What one level spent is its share less what is left, and it is charged for every level: a
  // share of 100 with 30 left is 70, charged as 560.
  const unsigned level = budget / kRecursionLimit - body.budget;
  add_callee(program, CallForm::plain, name, signature, level * kRecursionLimit, Kind::recursion);
}

}  // namespace program_generator
