// The program's structure types and globals: scalars, arrays (some const
// tables), structures and arrays of them, and the volatile
// inputs; every initialiser a literal, so that none runs at start-up.
#include "items.h"

namespace program_generator {
namespace {

// Fields are named by position, f0, f1 and so on, which write_struct_globals relies on when it
// builds their names again.
void write_struct_types(Program& program) {
  Random& random = program.random;
  for (unsigned count = between(random, 1, 2); count > 0; --count) {
    StructType type{new_name(program, "S"), {}};
    open(program.code, "struct " + type.name);
    for (unsigned field = between(random, 2, 4); field > 0; --field) {
      const IntType field_type = pick(random, program.types);
      // The number is the count of fields so far, so the field must be added to the type only
      // after its line is written.
      line(program.code,
           std::string(type_name(field_type)) + " f" + std::to_string(type.fields.size()) + ";");
      type.fields.push_back(field_type);
    }
    close(program.code, "};");
    program.struct_types.push_back(type);
  }
}

std::string literal_of(Random& random, IntType type) {
  return literal(type, interesting_bits(random, type));
}

// The values are positional, so they follow the order in which the fields were declared.
std::string struct_literal(Program& program, unsigned type) {
  std::string fields;
  for (IntType field : program.struct_types[type].fields)
    fields += (fields.empty() ? "" : ", ") + literal_of(program.random, field);
  return "{" + fields + "}";
}

void write_scalars(Program& program) {
  Random& random = program.random;
  // At least three, and written for every program, so globals has entries even without arrays or
  // structures.
  for (unsigned count = between(random, 3, 7); count > 0; --count) {
    // None const: gcc warns falsely where it narrows a bitwise operation on
    // a const signed value that it knows.
    const IntType type = pick(random, program.types);
    const std::string name = new_name(program, "g");
    line(program.code, "static " + std::string(type_name(type)) + " " + name + " = " +
                           literal_of(random, type) + ";");
    program.globals.push_back(Value{name, "", type});
  }
}

void write_arrays(Program& program) {
  Random& random = program.random;
  static const unsigned kLengths[] = {4, 8, 12, 16, 32, 64};
  for (unsigned count = between(random, 1, 3); count > 0; --count) {
    const IntType type = pick(random, program.types);
    const unsigned length = kLengths[below(random, 6)];
    const bool constant = chance(random, 25);
    std::string values;
    // Between one value and a full set; the language sets the remaining elements to zero, so 3
    // values for a length of 8 leave 5 zeros.
    for (unsigned element = between(random, 1, length); element > 0; --element)
      values += (values.empty() ? "" : ", ") + literal_of(random, type);
    const std::string name = new_name(program, "a");
    line(program.code, std::string("static ") + (constant ? "const " : "") + type_name(type) + " " +
                           name + "[" + std::to_string(length) + "] = {" + values + "};");
    // The last member records whether the array may be written, which keeps const tables from
    // being passed where a callee takes an array pointer.
    program.globals.push_back(Value{name, "", type, length, 0, !constant});
  }
}

// Each structure is registered twice: whole in global_structs, for passing it or its address, and
// field by field in globals, for use as ordinary integers.
void write_struct_globals(Program& program) {
  Random& random = program.random;
  for (unsigned type = 0; type < program.struct_types.size(); ++type) {
    const StructType& layout = program.struct_types[type];
    const std::string name = new_name(program, "s");
    line(program.code,
         "static " + layout.name + " " + name + " = " + struct_literal(program, type) + ";");
    program.global_structs.push_back(StructValue{name, type});
    // A single structure's field is a complete name, such as s3.f0, with no suffix, so it is used
    // like a scalar.
    for (unsigned field = 0; field < layout.fields.size(); ++field)
      program.globals.push_back(
          Value{name + ".f" + std::to_string(field), "", layout.fields[field]});
    if (!chance(random, 50)) continue;
    const unsigned length = between(random, 2, 6);
    const std::string array = new_name(program, "s");
    std::string elements;
    for (unsigned element = 0; element < length; ++element)
      elements += (element > 0 ? ", " : "") + struct_literal(program, type);
    line(program.code, "static " + layout.name + " " + array + "[" + std::to_string(length) +
                           "] = {" + elements + "};");
    program.global_structs.push_back(StructValue{array, type, length});
    // Here the name and the suffix stay apart because the subscript goes between them, as in
    // s4[i].f0. The filled suffix also tells these from plain arrays, whose elements lie side by
    // side.
    for (unsigned field = 0; field < layout.fields.size(); ++field)
      program.globals.push_back(
          Value{array, ".f" + std::to_string(field), layout.fields[field], length});
  }
}

// Being volatile, an input must be read at run time, so the optimiser cannot fold its initialiser
// into the code. Inputs go into a list of their own, apart from globals.
void write_inputs(Program& program) {
  Random& random = program.random;
  for (unsigned count = between(random, 1, 3); count > 0; --count) {
    const IntType type = pick(random, program.types);
    const std::string name = new_name(program, "input");
    line(program.code, std::string("static volatile ") + type_name(type) + " " + name + " = " +
                           literal_of(random, type) + ";");
    program.inputs.push_back(Value{name, "", type});
  }
}

}  // namespace

// Each step appends to program.code, so the structure types must come before the globals that use
// them. The steps also draw from one random source, so reordering them changes the program that a
// seed gives.
void write_declarations(Program& program) {
  if (has(program.kinds, Kind::structs)) write_struct_types(program);
  write_scalars(program);
  if (has(program.kinds, Kind::arrays)) write_arrays(program);
  // Needs no check of the kinds: with no structure types its loop does nothing.
  write_struct_globals(program);
  write_inputs(program);
}

}  // namespace program_generator
