// Expressions without side effects: reads, literals and operators only, so
// that the order in which a compiler evaluates operands and arguments never
// shows in a result. Every operator's form is defined on both machines for
// every value its operands can have (the working types, the prelude's
// helpers for signed results, divisors that cannot be zero, shift counts
// below the width, indexes inside their array).
#pragma once

#include <string>

#include "program.h"

namespace program_generator {

struct Expression {
  std::string text;
  unsigned cost;  // units, about the MSP430 instructions it takes
  // Made of literals alone, through operators and the prelude's helpers: the
  // compiler folds it, in its front end or its optimiser.
  bool constant = false;
};

Expression expression(Body& body, IntType type, unsigned depth);
// A bool: comparisons and their combinations.
Expression condition(Body& body, unsigned depth);
// A read of a value of `type`, or where there is none of another type
// converted: never a constant.
Expression variable(Body& body, IntType type);
// `value` read: an array's element indexed, a local marked read.
Expression read(Body& body, Value& value);
// `value` as the left side of an assignment, an array's element indexed.
Expression place(Body& body, const Value& value);
// "[index]" inside an array of `length` elements.
Expression subscript(Body& body, unsigned length);
// The text of a value of type `from` as one of type `to`, the same bits
// where `to` is unsigned and the value where it holds it.
std::string converted(const std::string& text, IntType from, IntType to);

// `text` without the parentheses that enclose all of it, where they do: a
// condition as `if`, `while` and `?:` take it (clang warns of `if ((a == b))`).
std::string bare(const std::string& text);

// The values of the function and of the program that the code may read, of
// `type`, or writable ones.
std::vector<Value*> readable_values(Body& body, IntType type);
std::vector<Value*> writable_values(Body& body);

}  // namespace program_generator
