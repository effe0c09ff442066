/*
 * Chooses what a body may call and writes the call as text together with its estimated cost.
 * affordable_callees filters by budget and by whether each parameter can be supplied; call then
 * builds the arguments through argument, which picks from the same lists that the filter found
 * filled. So a callee should come from that filter, with the scope unchanged, before it is passed
 * to call. Naming a structure or passing an array also clears its unread mark.
 */
#include "calls.h"

namespace program_generator {
namespace {

// Added to the callee's own cost both in the budget check and in the price of the call, so that
// the two agree.
constexpr unsigned kCallCost = 12;

// Arrays of `type` with `length` elements at least, which a pointer may
// reach into.
std::vector<Value*> arrays_for(Body& body, IntType type, unsigned length) {
  std::vector<Value*> arrays;
  auto consider = [&](Value& value) {
    // A value with a field suffix is an array of structures seen through one field; its elements
    // are not adjacent, so no plain element pointer can walk them. Const tables are left out too.
    if (value.type == type && value.length >= length && value.field.empty() && value.writable)
      arrays.push_back(&value);
  };
  for (Value& value : body.values) consider(value);
  for (Value& value : body.program.globals) consider(value);
  return arrays;
}

// argument picks from these lists without asking whether they are empty, so both must use the same
// conditions.
bool can_supply(Body& body, const Param& param) {
  switch (param.kind) {
    case ParamKind::structure:
    case ParamKind::structure_pointer:
      return !structs_of(body, param.index).empty();
    case ParamKind::array_pointer:
      return !arrays_for(body, param.type, param.length).empty();
    default:
      return true;
  }
}

// A count for `param`, below its limit: a literal, or a value brought below
// it. A literal is never 0, with which the optimiser would find the callee's
// states, reads or recursion dead where every call passes it.
Expression limited(Body& body, const Param& param) {
  Random& random = body.program.random;
  if (!param.computed && chance(random, 40))
    return {literal(param.type, between(random, 1, param.limit - 1)), 1};
  const IntType from = pick(random, body.program.types);
  Expression value = expression(body, from, 1);
  if (value.constant) value = variable(body, from);
  // The cast to uint16_t makes a negative value positive before the remainder: -1 with a limit of
  // 16 gives 65535 % 16 = 15. The result lies between 0 and the limit less one.
  return {std::string(type_name(param.type)) + "(uint16_t(" + value.text + ") % " +
              std::to_string(param.limit) + "u)",
          value.cost + 150};
}

// A variadic argument as the default promotions leave it and
// __builtin_va_arg reads it: 8 and 16 bits as unsigned or int, whose values
// they hold on both machines; 32 bits as they are.
Expression variadic_argument(Body& body, IntType type) {
  const Expression value = expression(body, type, 2);
  if (bit_width(type) == 32) return value;
  return {std::string(is_signed(type) ? "int(" : "unsigned(") + value.text + ")", value.cost};
}

}  // namespace

std::vector<StructValue*> structs_of(Body& body, unsigned type) {
  std::vector<StructValue*> values;
  for (StructValue& value : body.structs)
    if (value.type == type) values.push_back(&value);
  for (StructValue& value : body.program.global_structs)
    if (value.type == type) values.push_back(&value);
  return values;
}

Expression object(Body& body, StructValue& value) {
  value.unread = false;
  if (value.pointer) return {"(*" + value.name + ")", 1};
  if (value.length == 0) return {value.name, 1};
  const Expression index = subscript(body, value.length);
  return {value.name + index.text, index.cost + 1};
}

Expression address(Body& body, StructValue& value) {
  // A pointer is its own address, so object is bypassed and the unread mark has to be cleared
  // here.
  if (value.pointer) {
    value.unread = false;
    return {value.name, 1};
  }
  const Expression named = object(body, value);
  return {"&" + named.text, named.cost};
}

Expression argument(Body& body, const Param& param) {
  Random& random = body.program.random;
  switch (param.kind) {
    case ParamKind::integer:
      // A limit of 0 means that any value will do.
      if (param.limit > 0) return limited(body, param);
      return expression(body, param.type, 2);
    case ParamKind::structure:
      return object(body, *pick(random, structs_of(body, param.index)));
    case ParamKind::structure_pointer:
      return address(body, *pick(random, structs_of(body, param.index)));
    case ParamKind::array_pointer: {
      Value& array = *pick(random, arrays_for(body, param.type, param.length));
      array.unread = false;
      // arrays_for ensures that the array is at least as long as the parameter asks, so the
      // subtraction cannot wrap. With 12 elements and 8 asked for, the offset is 0 to 4, and from
      // 4 the callee reaches element 11, the last.
      const unsigned offset = below(random, array.length - param.length + 1);
      if (offset == 0) return {array.name, 1};
      return {"&" + array.name + "[" + std::to_string(offset) + "]", 1};
    }
    case ParamKind::function:
      return {pick(random, body.program.groups[param.index].members), 1};
  }
  return {"", 0};
}

std::vector<Callee*> affordable_callees(Body& body) {
  std::vector<Callee*> callees;
  auto consider = [&](Callee& callee) {
    // Widened before multiplying so that the product cannot wrap. A cost of 88 makes 100 with the
    // call, or 1600 at a multiplier of 16, too much for a budget of 1500. The arguments are not
    // priced yet.
    if (static_cast<uint64_t>(callee.cost + kCallCost) * body.multiplier > body.budget) return;
    for (const Param& param : callee.signature.params)
      if (!can_supply(body, param)) return;
    callees.push_back(&callee);
  };
  for (Callee& callee : body.program.callees) consider(callee);
  for (Callee& callee : body.own_callees) consider(callee);
  return callees;
}

Expression call(Body& body, Callee& callee) {
  callee.called = true;
  unsigned cost = callee.cost + kCallCost;
  std::string arguments;
  auto add = [&](const Expression& value) {
    if (!arguments.empty()) arguments += ", ";
    arguments += value.text;
    cost += value.cost;
  };
  for (const Param& param : callee.signature.params) add(argument(body, param));
  for (IntType type : callee.variadic) add(variadic_argument(body, type));
  std::string name = callee.name;
  // The subscript precedes the argument list: name[i](...) for a table, name[i]->method(...) for
  // objects.
  if (callee.form == CallForm::table || callee.form == CallForm::objects) {
    const Expression index = subscript(body, callee.length);
    name += index.text;
    cost += index.cost;
    if (callee.form == CallForm::objects) name += "->" + callee.method;
  }
  return {name + "(" + arguments + ")", cost};
}

}  // namespace program_generator
