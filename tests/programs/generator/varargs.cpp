// A function of a count and ...: it reads that many arguments after the
// count, in order, each as the type its caller passed (the default
// promotions' unsigned or int for 8 and 16 bits, whose values both machines
// hold; 32 bits as they are), and ends with __builtin_va_end on its only
// way out.
#include "calls.h"
#include "functions.h"
#include "items.h"
#include "statements.h"

namespace program_generator {
namespace {

std::string variadic_read(IntType type) {
  if (bit_width(type) == 32) return "__builtin_va_arg(list, " + std::string(type_name(type)) + ")";
  return std::string(type_name(type)) + "(__builtin_va_arg(list, " +
         (is_signed(type) ? "int" : "unsigned") + "))";
}

// All of one type, read in a loop to the count.
std::vector<IntType> read_in_loop(Body& body, unsigned most) {
  Random& random = body.program.random;
  const IntType type = pick(random, body.program.types);
  const std::string counter = new_name(body.program, "i");
  open(body.code, "for (uint32_t " + counter + " = 0; " + counter + " < p0; ++" + counter + ")");
  const ScopeMark mark = scope_mark(body);
  body.values.push_back(Value{counter, "", IntType::u32, 0, most, false, false});
  const std::string item = new_name(body.program, "v");
  line(body.code, std::string(type_name(type)) + " " + item + " = " + variadic_read(type) + ";");
  body.values.push_back(Value{item, "", type, 0, 0, true, true});
  const unsigned multiplier = body.multiplier;
  body.multiplier *= most;
  ++body.depth;
  statements(body, between(random, 1, 3));
  --body.depth;
  end_scope(body, mark);
  body.multiplier = multiplier;
  close(body.code);
  return std::vector<IntType>(most, type);
}

// Each of its own type, read where the count reaches it.
std::vector<IntType> read_in_turn(Body& body, unsigned most) {
  Random& random = body.program.random;
  std::vector<IntType> types;
  for (unsigned index = 0; index < most; ++index) {
    const IntType type = pick(random, body.program.types);
    types.push_back(type);
    const std::string item = new_name(body.program, "v");
    line(body.code, std::string(type_name(type)) + " " + item + " = " + literal(type, 0) + ";");
    body.values.push_back(Value{item, "", type, 0, 0, true, true});
    open(body.code, "if (p0 > " + std::to_string(index) + "u)");
    line(body.code, item + " = " + variadic_read(type) + ";");
    close(body.code);
    statements(body, between(random, 0, 2));
  }
  return types;
}

}  // namespace

void write_varargs(Program& program, unsigned budget) {
  Random& random = program.random;
  const unsigned most = between(random, 1, 5);
  Signature signature;
  signature.result = ResultKind::integer;
  signature.type = pick(random, program.types);
  // __builtin_va_start's parameter must be one that no promotion changes:
  // uint32_t, on both machines.
  Param count;
  count.type = IntType::u32;
  count.limit = most + 1;
  signature.params.push_back(count);
  const std::string name = new_name(program, "fn");

  Body body = open_body(program, signature, budget, 1);
  body.may_return = false;
  const ScopeMark parameters = scope_mark(body);
  line(body.code, "__builtin_va_list list;");
  line(body.code, "__builtin_va_start(list, p0);");
  const std::vector<IntType> variadic = has(program.kinds, Kind::loops) && chance(random, 50)
                                            ? read_in_loop(body, most)
                                            : read_in_turn(body, most);
  line(body.code, "__builtin_va_end(list);");
  statements(body, between(random, 0, 3));
  end_scope(body, parameters);
  line(body.code, return_statement(body));
  emit_function(program.code,
                "static " + result_type(program, signature) + " " + name + "(" +
                    parameter_list(program, signature) + ", ...)",
                body);
  add_callee(program, CallForm::plain, name, signature, budget - body.budget, Kind::varargs)
      .variadic = variadic;
}

}  // namespace program_generator
