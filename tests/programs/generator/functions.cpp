/*
 * Draws random signatures and turns each into a function's text. open_body enters the parameters
 * in a Body as values, structs or callees, all of them starting as unread; the statements written
 * next draw on those entries and update their flags. emit_function has to come last, because only
 * a finished body shows which parameters were never read. The names p0, p1 and so on are built
 * separately for the parameter list, the body's entries and the check for reads, so the three must
 * keep to the same form.
 */
#include "functions.h"

#include "statements.h"

namespace program_generator {
namespace {

// Whether the body reads parameter `index` (writing it is not reading it:
// gcc warns of a parameter only set).
bool parameter_read(const Body& body, std::size_t index) {
  const std::string name = "p" + std::to_string(index);
  switch (body.signature.params[index].kind) {
    case ParamKind::integer:
    case ParamKind::array_pointer:
      for (const Value& value : body.values)
        if (value.name == name) return !value.unread;
      return false;
    case ParamKind::structure:
    // A struct counts as read if it was read whole or through one of its fields. The "." or "->"
    // ends the name in the prefix test, so p1 would not match p10.f0.
    case ParamKind::structure_pointer:
      for (const StructValue& value : body.structs)
        if (value.name == name && !value.unread) return true;
      for (const Value& value : body.values)
        if (!value.unread &&
            (value.name.rfind(name + ".", 0) == 0 || value.name.rfind(name + "->", 0) == 0))
          return true;
      return false;
    case ParamKind::function:
      for (const Callee& callee : body.own_callees)
        if (callee.name == name) return callee.called;
      return false;
  }
  return false;
}

// One roll picks the kind: 0 to 9 a struct, 10 to 19 a pointer to one, up to 29 an array pointer,
// 95 and above a function pointer. A kind that is not available falls through, so a roll of 5
// without struct types can still give an array pointer, and otherwise an integer.
Param random_param(Program& program, bool integers_only) {
  Random& random = program.random;
  const unsigned roll = below(random, 100);
  if (!integers_only && !program.struct_types.empty() && roll < 20) {
    const unsigned type = below(random, static_cast<unsigned>(program.struct_types.size()));
    return {roll < 10 ? ParamKind::structure : ParamKind::structure_pointer, IntType::u16, type};
  }
  if (!integers_only && has(program.kinds, Kind::arrays) && roll < 30) {
    std::vector<const Value*> arrays;
    for (const Value& value : program.globals)
      if (value.length > 0 && value.field.empty() && value.writable) arrays.push_back(&value);
    // Type and length come from a real global, so at least one array fits the parameter. The
    // length may be shorter than that array's: 4 for an array of 6 keeps the function's subscripts
    // below 4.
    if (!arrays.empty()) {
      const Value& array = *pick(random, arrays);
      // Two elements at least: gcc finds a[i & 0u] == a[j & 0u] a self-comparison.
      return {ParamKind::array_pointer, array.type, 0, between(random, 2, array.length)};
    }
  }
  if (!integers_only && !program.groups.empty() && roll >= 95)
    return {ParamKind::function, IntType::u16,
            below(random, static_cast<unsigned>(program.groups.size()))};
  return {ParamKind::integer, pick(random, program.types)};
}

std::string parameter_type(const Program& program, const Param& param) {
  switch (param.kind) {
    case ParamKind::integer:
      return type_name(param.type);
    case ParamKind::structure:
      return program.struct_types[param.index].name;
    case ParamKind::structure_pointer:
      return program.struct_types[param.index].name + "*";
    case ParamKind::array_pointer:
      return std::string(type_name(param.type)) + "*";
    case ParamKind::function:
      return program.groups[param.index].pointer_type;
  }
  return "";
}

// Besides the struct as a whole, each field is entered as a value of its own, so expressions can
// use it like any integer: a pointer p2 to two fields gives p2->f0 and p2->f1.
void add_struct_parameter(Body& body, const std::string& name, const Param& param) {
  const bool pointer = param.kind == ParamKind::structure_pointer;
  body.structs.push_back(StructValue{name, param.index, 0, pointer, true, true});
  const std::vector<IntType>& fields = body.program.struct_types[param.index].fields;
  for (unsigned field = 0; field < fields.size(); ++field)
    body.values.push_back(Value{name + (pointer ? "->f" : ".f") + std::to_string(field), "",
                                fields[field], 0, 0, true, true});
}

}  // namespace

unsigned most_parameters(const Program& program) {
  return has(program.kinds, Kind::calls) ? 8 : 2;
}

// A roll below 15 gives void, even with `integers_only`; 15 to 24 gives a struct where one is
// allowed, and an integer otherwise. The parameter count runs from 0 to `most` inclusive.
Signature random_signature(Program& program, unsigned most, bool integers_only) {
  Random& random = program.random;
  Signature signature;
  const unsigned roll = below(random, 100);
  if (roll < 15) {
    signature.result = ResultKind::none;
  } else if (!integers_only && !program.struct_types.empty() && roll < 25) {
    signature.result = ResultKind::structure;
    signature.structure = below(random, static_cast<unsigned>(program.struct_types.size()));
  } else {
    signature.result = ResultKind::integer;
    signature.type = pick(random, program.types);
  }
  for (unsigned count = below(random, most + 1); count > 0; --count)
    signature.params.push_back(random_param(program, integers_only));
  return signature;
}

Body open_body(Program& program, const Signature& signature, unsigned budget, int indent) {
  Body body{program};
  body.signature = signature;
  body.budget = budget;
  body.code.depth = indent;
  for (std::size_t index = 0; index < signature.params.size(); ++index) {
    const Param& param = signature.params[index];
    const std::string name = "p" + std::to_string(index);
    switch (param.kind) {
      case ParamKind::integer:
        // A count that the function keeps below its limit is its own to move.
        body.values.push_back(Value{name, "", param.type, 0, 0, param.limit == 0, true});
        break;
      case ParamKind::structure:
      case ParamKind::structure_pointer:
        add_struct_parameter(body, name, param);
        break;
      case ParamKind::array_pointer:
        body.values.push_back(Value{name, "", param.type, param.length, 0, true, true});
        break;
      case ParamKind::function: {
        // The function cannot know which member it is given, so the callee takes the group's
        // signature and its highest cost.
        const Group& group = program.groups[param.index];
        Callee callee;
        callee.name = name;
        callee.signature = group.signature;
        callee.cost = group.cost;
        callee.kind = Kind::escaping;
        body.own_callees.push_back(callee);
        break;
      }
    }
  }
  return body;
}

std::string result_type(const Program& program, const Signature& signature) {
  switch (signature.result) {
    case ResultKind::none:
      return "void";
    case ResultKind::integer:
      return type_name(signature.type);
    case ResultKind::structure:
      return program.struct_types[signature.structure].name;
  }
  return "";
}

std::string parameter_list(const Program& program, const Signature& signature) {
  std::string list;
  for (std::size_t index = 0; index < signature.params.size(); ++index) {
    if (index > 0) list += ", ";
    list += parameter_type(program, signature.params[index]) + " p" + std::to_string(index);
  }
  return list;
}

// The same types in the same order as parameter_list, without names. The two must agree, or a
// group's members would not convert to its pointer type.
std::string parameter_types(const Program& program, const Signature& signature) {
  std::string list;
  for (const Param& param : signature.params)
    list += (list.empty() ? "" : ", ") + parameter_type(program, param);
  return list;
}

// Owed loops and switches come first, while the budget is still whole; other kinds in `owed` write
// nothing here. The result is what was spent: a budget of 300 with 180 left gives 120.
unsigned write_straight_body(Body& body, unsigned count) {
  const unsigned budget = body.budget;
  // Marked after open_body has entered the parameters, so the scope covers only what the
  // statements add. parameter_read still needs the parameters' entries afterwards.
  const ScopeMark parameters = scope_mark(body);
  for (Kind kind : body.owed) {
    if (kind == Kind::loops) loop_statement(body);
    if (kind == Kind::switches) switch_statement(body);
  }
  statements(body, count);
  end_scope(body, parameters);
  if (body.signature.result != ResultKind::none) line(body.code, return_statement(body));
  return budget - body.budget;
}

void emit_function(Code& out, const std::string& head, const Body& body) {
  open(out, head);
  // These lines go straight to `out`, ahead of the body's text, which is appended as it stands
  // with the indentation that open_body set.
  for (std::size_t index = 0; index < body.signature.params.size(); ++index)
    if (!parameter_read(body, index)) line(out, "(void)p" + std::to_string(index) + ";");
  out.text += body.code.text;
  close(out);
}

}  // namespace program_generator
