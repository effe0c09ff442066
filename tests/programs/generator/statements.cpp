/*
 * Writes random statements as C++ text into body.code, keeping the Body in step with what has been
 * written: the names in scope, the budget left, and whether break, continue or return is allowed.
 * statements() asks statement() for one weighted choice at a time, and nested forms come back
 * through block(), which drops the names it added when it ends. Costs go through spend(), scaled
 * by how often the code may run, until the budget is too low to begin another statement. Locals
 * still unread at the end of their scope are folded into the checksum. All choices draw on one
 * random state, so the order of calls is part of the output.
 */
#include "statements.h"

#include "calls.h"
#include "expressions.h"

namespace program_generator {
namespace {

constexpr unsigned kStatementCost = 4;
// fold() multiplies in 32 bits: a helper call on the MSP430.
constexpr unsigned kFoldCost = 260;
constexpr unsigned kExpressionDepth = 3;
// At this depth branches, loops and switches are no longer offered, which bounds the recursion
// from statement() through block().
constexpr unsigned kDeepestBlock = 3;
// A statement is not begun with less budget than this, times its runs.
constexpr unsigned kLeastStatement = 20;

std::string type_text(IntType type) {
  return type_name(type);
}

// The product is taken in 64 bits because the multiplier grows with each nested loop. Within loops
// of 12 and 12 trips it is 144 times the outer one, so from 1 a statement needs 20 * 144 = 2880
// units left.
bool affords_statement(const Body& body) {
  return body.budget >= static_cast<uint64_t>(kLeastStatement) * body.multiplier;
}

// A value brought below `limit` (an 8- or 16-bit value first, the same on
// both machines), as the unsigned type `counter`; never a constant, which
// could fold to a count of 0 (gcc warns of i < 0).
std::string below_limit(Body& body, IntType counter, unsigned limit) {
  Random& random = body.program.random;
  const IntType type = pick(random, body.program.types);
  Expression value = expression(body, type, 1);
  if (value.constant) value = variable(body, type);
  spend(body, value.cost);
  // The cast makes a negative value positive before the remainder: -1 becomes 65535, and 65535 % 5
  // is 0. The limits passed here are at most 13, so the result fits even an 8-bit counter.
  return type_text(counter) + "(uint16_t(" + value.text + ") % " + std::to_string(limit) + "u)";
}

void declare_local(Body& body) {
  const IntType type = pick(body.program.random, body.program.types);
  const Expression value = expression(body, type, kExpressionDepth);
  const std::string name = new_name(body.program, "v");
  line(body.code, type_text(type) + " " + name + " = " + value.text + ";");
  // Added only after the initialiser has been made, so that a local cannot be used in its own
  // initialiser.
  body.values.push_back(Value{name, "", type, 0, 0, true, true});
  spend(body, value.cost + kStatementCost);
}

void assign(Body& body) {
  const std::vector<Value*> targets = writable_values(body);
  // With nothing to assign to, a local is declared instead, so a statement is written either way.
  if (targets.empty()) return declare_local(body);
  const Value& target = *pick(body.program.random, targets);
  const Expression left = place(body, target);
  const Expression right = expression(body, target.type, kExpressionDepth);
  spend(body, left.cost + right.cost + kStatementCost);
  // clang warns of a value assigned to itself; what it reads is folded in
  // instead.
  if (right.text == left.text) return fold_statement(body, right.text);
  line(body.code, left.text + " = " + right.text + ";");
}

void fold_value(Body& body) {
  const IntType type = pick(body.program.random, body.program.types);
  const Expression value = expression(body, type, kExpressionDepth);
  spend(body, value.cost);
  fold_statement(body, value.text);
}

void branch(Body& body) {
  Random& random = body.program.random;
  const Expression test = condition(body, 2);
  spend(body, test.cost + kStatementCost);
  open(body.code, "if (" + bare(test.text) + ")");
  block(body, between(random, 1, 3));
  // The first block may have used up the budget, so it is checked again before an else is begun.
  if (chance(random, 40) && affords_statement(body)) {
    outdented_line(body.code, "} else {");
    block(body, between(random, 1, 3));
  }
  close(body.code);
}

// The type of loop counters and switch selectors: the narrowest unsigned
// type the program computes in.
IntType counter_type(const Program& program) {
  // The outer loop sets the preference, so the order of program.types does not matter: {u32, u8}
  // gives u8. A program with none of the three gets u16.
  for (IntType type : {IntType::u8, IntType::u16, IntType::u32})
    for (IntType available : program.types)
      if (available == type) return type;
  return IntType::u16;
}

void call_statement(Body& body) {
  std::vector<Callee*> callees;
  for (Callee* callee : affordable_callees(body))
    if (callee->kind != Kind::calls || has(body.program.kinds, Kind::calls))
      callees.push_back(callee);
  if (callees.empty()) return declare_local(body);
  write_call(body, *pick(body.program.random, callees));
}

void early_exit(Body& body) {
  std::vector<std::string> exits;
  if (body.may_break) exits.push_back("break;");
  if (body.may_continue) exits.push_back("continue;");
  // The empty string stands for a return. Its text is made only once it has been picked, because
  // return_statement() draws random numbers and spends budget.
  if (body.may_return) exits.push_back("");
  if (exits.empty()) return fold_value(body);
  std::string exit = pick(body.program.random, exits);
  const Expression test = condition(body, 1);
  spend(body, test.cost + kStatementCost);
  if (exit.empty()) exit = return_statement(body);
  open(body.code, "if (" + bare(test.text) + ")");
  line(body.code, exit);
  close(body.code);
}

void add_struct_local(Body& body, const std::string& name, unsigned type) {
  body.structs.push_back(StructValue{name, type, 0, false, true, true});
  const StructType& layout = body.program.struct_types[type];
  // Each field also becomes a value of its own, so expressions and assignments can use it like a
  // plain variable. The unread check is left to the structure's entry, which end_scope() folds
  // once through .f0.
  for (unsigned field = 0; field < layout.fields.size(); ++field)
    body.values.push_back(
        Value{name + ".f" + std::to_string(field), "", layout.fields[field], 0, 0, true, false});
}

// "{f0, f1, ...}": a value for each field of the structure type.
std::string struct_fields(Body& body, unsigned type) {
  std::string text;
  for (IntType field : body.program.struct_types[type].fields) {
    const Expression value = expression(body, field, 2);
    spend(body, value.cost);
    text += (text.empty() ? "" : ", ") + value.text;
  }
  return "{" + text + "}";
}

void declare_struct(Body& body) {
  Random& random = body.program.random;
  const unsigned type = below(random, static_cast<unsigned>(body.program.struct_types.size()));
  // Collected before the new structure is added, so it cannot be chosen as its own initialiser.
  const std::vector<StructValue*> sources = structs_of(body, type);
  const std::string name = new_name(body.program, "t");
  std::string value;
  if (!sources.empty() && chance(random, 50))
    value = object(body, *pick(random, sources)).text;
  else
    value = struct_fields(body, type);
  line(body.code, body.program.struct_types[type].name + " " + name + " = " + value + ";");
  add_struct_local(body, name, type);
  spend(body, kStatementCost * 4);
}

void copy_struct(Body& body) {
  Random& random = body.program.random;
  const unsigned type = below(random, static_cast<unsigned>(body.program.struct_types.size()));
  std::vector<StructValue*> targets;
  for (StructValue* value : structs_of(body, type))
    if (value->writable) targets.push_back(value);
  if (targets.empty()) return declare_struct(body);
  StructValue& target = *pick(random, targets);
  // The list holds at least the target, so pick() has something to choose from. Source and target
  // may be the same object.
  StructValue& source = *pick(random, structs_of(body, type));
  // Writing the target is not reading it, and a copy of a structure into
  // itself is not written at all.
  const bool target_unread = target.unread;
  const bool source_unread = source.unread;
  const std::string left = object(body, target).text;
  // Put back before the source's text is made. If both are one object, as with two elements of an
  // array, the read that follows then still counts.
  target.unread = target_unread;
  const std::string right = object(body, source).text;
  if (left == right) {
    source.unread = source_unread;
    return;
  }
  line(body.code, left + " = " + right + ";");
  spend(body, kStatementCost * 4);
}

void declare_array(Body& body) {
  Random& random = body.program.random;
  static const unsigned kLengths[] = {4, 6, 8, 16};
  const IntType type = pick(random, body.program.types);
  const unsigned length = kLengths[below(random, 4)];
  std::string values;
  // At least one value and at most length. C++ sets the remaining elements to zero: 3 values for a
  // length of 8 leave elements 3 to 7 at 0.
  for (unsigned element = between(random, 1, length); element > 0; --element) {
    const Expression value = expression(body, type, 2);
    spend(body, value.cost + 2);
    values += (values.empty() ? "" : ", ") + value.text;
  }
  const std::string name = new_name(body.program, "a");
  line(body.code,
       type_text(type) + " " + name + "[" + std::to_string(length) + "] = {" + values + "};");
  body.values.push_back(Value{name, "", type, length, 0, true, true});
}

void store_function(Body& body) {
  Random& random = body.program.random;
  const Slot& slot = pick(random, body.program.slots);
  std::string target = slot.name;
  if (slot.length > 0) target += subscript(body, slot.length).text;
  line(body.code, target + " = " + pick(random, body.program.groups[slot.group].members) + ";");
  spend(body, kStatementCost);
}

using Writer = void (*)(Body&);

struct Option {
  unsigned weight;
  Writer write;
};

void statement(Body& body) {
  const KindSet& kinds = body.program.kinds;
  std::vector<Option> options = {{4, declare_local}, {5, assign}, {1, fold_value}, {1, early_exit}};
  const bool nests = body.depth < kDeepestBlock;
  if (nests) options.push_back({3, branch});
  if (nests && has(kinds, Kind::loops)) options.push_back({2, loop_statement});
  if (nests && has(kinds, Kind::switches)) options.push_back({1, switch_statement});
  // Calls are possible without Kind::calls too, at a lower weight; call_statement() then leaves
  // out the callees of that kind.
  options.push_back({has(kinds, Kind::calls) ? 5u : 2u, call_statement});
  // pick() and below() take a remainder by the size of the list, so a choice among structure
  // types, or among slots below, is offered only when there are some.
  if (!body.program.struct_types.empty()) {
    options.push_back({1, declare_struct});
    options.push_back({1, copy_struct});
  }
  if (has(kinds, Kind::arrays)) options.push_back({1, declare_array});
  if (!body.program.slots.empty()) options.push_back({1, store_function});
  unsigned total = 0;
  for (const Option& option : options) total += option.weight;
  // Each option owns a stretch of the range as long as its weight. The first four take 0 to 3, 4
  // to 8, 9 and 10, so a draw of 6 loses 4 to declare_local, leaving 2, which is less than 5, and
  // assign is written.
  unsigned chosen = below(body.program.random, total);
  for (const Option& option : options) {
    if (chosen < option.weight) return option.write(body);
    chosen -= option.weight;
  }
}

}  // namespace

void write_call(Body& body, Callee& callee) {
  Random& random = body.program.random;
  const Expression made = call(body, callee);
  spend(body, made.cost);
  const Signature& signature = callee.signature;
  if (signature.result == ResultKind::none) return line(body.code, made.text + ";");
  if (signature.result == ResultKind::structure) {
    const std::string name = new_name(body.program, "t");
    line(body.code, body.program.struct_types[signature.structure].name + " " + name + " = " +
                        made.text + ";");
    // Registered like a declared structure, so a result that nothing reads is still folded at the
    // end of the scope.
    add_struct_local(body, name, signature.structure);
    return;
  }
  if (chance(random, 15)) return fold_statement(body, made.text);
  // No array element: g++ 12 computes the index of a[i] = f() before the
  // call (C++17 sequences the call first), and the call may change i.
  std::vector<Value*> targets;
  // Built after call() has made its text, and limited to the exact result type, so the assignment
  // converts nothing.
  for (Value* value : writable_values(body))
    if (value->type == signature.type && value->length == 0) targets.push_back(value);
  if (!targets.empty() && chance(random, 30)) {
    const Expression left = place(body, *pick(random, targets));
    return line(body.code, left.text + " = " + made.text + ";");
  }
  const std::string name = new_name(body.program, "v");
  line(body.code, type_text(signature.type) + " " + name + " = " + made.text + ";");
  body.values.push_back(Value{name, "", signature.type, 0, 0, true, true});
}

void spend(Body& body, unsigned cost) {
  // Multiplied in 64 bits and compared before narrowing, so a large cost empties the budget
  // instead of wrapping round. A fold in a loop of 12 trips costs 260 * 12 = 3120 units; with 3000
  // left the budget becomes 0.
  const uint64_t units = static_cast<uint64_t>(cost) * body.multiplier;
  body.budget = units >= body.budget ? 0 : body.budget - static_cast<unsigned>(units);
}

void fold_statement(Body& body, const std::string& value) {
  line(body.code, "fold(" + value + ");");
  // Covers the fold alone. A caller whose value has a cost of its own charges that separately.
  spend(body, kFoldCost);
}

void statements(Body& body, unsigned count) {
  // count is an upper limit: with the budget gone this may write nothing at all, leaving an empty
  // block.
  for (; count > 0 && affords_statement(body); --count) statement(body);
}

void block(Body& body, unsigned count) {
  const ScopeMark mark = scope_mark(body);
  ++body.depth;
  statements(body, count);
  --body.depth;
  // Has to run before the caller writes the closing brace, because its folds name locals of this
  // block.
  end_scope(body, mark);
}

void loop_statement(Body& body) {
  Random& random = body.program.random;
  const IntType counter = counter_type(body.program);
  const unsigned trips = between(random, 2, 12);
  const std::string name = new_name(body.program, "i");
  const std::string type = type_text(counter);
  const bool computed = chance(random, 35);
  // A computed count lies between 0 and trips, so trips stays the upper limit for the cost. It is
  // made before the counter is registered, so it cannot refer to the counter.
  const std::string count =
      computed ? below_limit(body, counter, trips + 1) : std::to_string(trips);
  const ScopeMark outside = scope_mark(body);
  const unsigned saved_multiplier = body.multiplier;
  const bool saved_break = body.may_break;
  const bool saved_continue = body.may_continue;
  bool counted_at_bottom = false;
  bool counter_in_loop = false;
  switch (below(random, 3)) {
    case 0:
      open(body.code,
           "for (" + type + " " + name + " = 0; " + name + " < " + count + "; ++" + name + ")");
      // The fifth field is an exclusive bound on the counter. In the for body it stays below
      // trips; the other two forms can hold trips itself, before or after the loop, and so use
      // trips + 1.
      body.values.push_back(Value{name, "", counter, 0, trips, false, false});
      body.may_continue = true;
      counter_in_loop = true;
      break;
    case 1:
      // Counted down at the top, so that continue moves it too.
      line(body.code, type + " " + name + " = " + count + ";");
      // Both flags are false, unlike a plain local's: if assign() could choose the counter, the
      // body might reset it and the loop need not end.
      body.values.push_back(Value{name, "", counter, 0, trips + 1, false, false});
      open(body.code, "while (" + name + " != 0)");
      line(body.code, name + " = " + type + "(" + name + " - 1);");
      body.may_continue = true;
      break;
    default:
      // Counted at the bottom: continue would skip the count.
      line(body.code, type + " " + name + " = 0;");
      body.values.push_back(Value{name, "", counter, 0, trips + 1, false, false});
      open(body.code, "do");
      body.may_continue = false;
      counted_at_bottom = true;
      break;
  }
  body.may_break = true;
  spend(body, kStatementCost);
  // Costs within the body count once per trip, and nested loops multiply. The loop's own charge
  // above is made at the outer rate.
  body.multiplier *= trips;
  block(body, between(random, 1, 4));
  if (counted_at_bottom) {
    // Written after block() has added its closing folds, so the count is the last statement of the
    // body. The body runs once even if the count is 0.
    line(body.code, name + " = " + type + "(" + name + " + 1);");
    close(body.code, "} while (" + name + " < " + count + ");");
  } else {
    close(body.code);
  }
  // The saved values return because break and continue in the body belonged to this loop, while
  // those after it belong to an enclosing one, if any.
  body.multiplier = saved_multiplier;
  body.may_break = saved_break;
  body.may_continue = saved_continue;
  // Only the for counter goes out of scope with its loop; the others are declared before it and
  // stay usable. The counter is never marked unread, so no fold of its name is written here, where
  // it no longer exists.
  if (counter_in_loop) end_scope(body, outside);
}

void switch_statement(Body& body) {
  Random& random = body.program.random;
  const unsigned cases = between(random, 3, 8);
  const unsigned first = chance(random, 50) ? 0 : between(random, 1, 4);
  std::string selector = below_limit(body, counter_type(body.program), cases);
  // Labels run from first to first + cases - 1, and the selector covers the same range: 5 cases
  // from 2 give labels 2 to 6.
  if (first > 0) selector = "(" + selector + " + " + std::to_string(first) + "u)";
  // One label may be left out, but never the lowest. A hole equal to cases means that none is.
  const unsigned hole = chance(random, 30) ? between(random, 1, cases - 1) : cases;
  const bool saved_break = body.may_break;
  // may_continue is left as it was, since a continue inside a switch acts on the enclosing loop.
  body.may_break = true;
  open(body.code, "switch (" + selector + ")");
  for (unsigned index = 0; index < cases; ++index) {
    if (index == hole) continue;
    open(body.code, "case " + std::to_string(first + index) + "u:");
    // A store in each case at least, so that the optimiser keeps the cases
    // apart (as a jump table or a table of values).
    const ScopeMark mark = scope_mark(body);
    ++body.depth;
    // Does what block() would, but with an assignment first, which is written even when the budget
    // is spent.
    assign(body);
    statements(body, between(random, 0, 2));
    --body.depth;
    end_scope(body, mark);
    // [[fallthrough]] must be followed by another label. The last case may have none, since
    // default is optional, and excluding the case before the hole covers a hole in last place.
    const bool falls_through = index + 1 < cases && index + 1 != hole && chance(random, 20);
    if (!falls_through) line(body.code, "break;");
    close(body.code);
    if (falls_through) line(body.code, "[[fallthrough]];");
  }
  if (chance(random, 50)) {
    open(body.code, "default:");
    block(body, between(random, 1, 2));
    line(body.code, "break;");
    close(body.code);
  }
  close(body.code);
  body.may_break = saved_break;
  spend(body, kStatementCost * 2);
}

ScopeMark scope_mark(const Body& body) {
  return {body.values.size(), body.structs.size()};
}

void end_scope(Body& body, ScopeMark mark) {
  for (std::size_t at = mark.values; at < body.values.size(); ++at) {
    const Value& value = body.values[at];
    // An array is represented by its first element. These folds are written even with the budget
    // at 0, where spend() simply leaves it.
    if (value.unread) fold_statement(body, value.name + (value.length > 0 ? "[0]" : ""));
  }
  for (std::size_t at = mark.structs; at < body.structs.size(); ++at) {
    const StructValue& value = body.structs[at];
    if (value.unread) fold_statement(body, value.name + ".f0");
  }
  // Drops the names only after their folds are written. Entries older than the mark stay, so
  // scopes must end in the reverse of the order they began.
  body.values.resize(mark.values);
  body.structs.resize(mark.structs);
}

std::string return_statement(Body& body) {
  Random& random = body.program.random;
  const Signature& signature = body.signature;
  switch (signature.result) {
    case ResultKind::none:
      return "return;";
    case ResultKind::integer: {
      const Expression value = expression(body, signature.type, kExpressionDepth);
      spend(body, value.cost);
      return "return " + value.text + ";";
    }
    case ResultKind::structure: {
      const std::vector<StructValue*> sources = structs_of(body, signature.structure);
      // Returns an existing structure about half the time if there is one, and otherwise builds a
      // temporary with a value for each field.
      if (!sources.empty() && chance(random, 50))
        return "return " + object(body, *pick(random, sources)).text + ";";
      return "return " + body.program.struct_types[signature.structure].name +
             struct_fields(body, signature.structure) + ";";
    }
  }
  return "";
}

}  // namespace program_generator
