#include "expressions.h"

#include <cctype>

namespace program_generator {
namespace {

constexpr unsigned kLeafCost = 1;
constexpr unsigned kOperatorCost = 2;

// The MSP430 has no multiplier or divider here: those are helper calls, and
// so are 32-bit shifts by a count that is not a constant.
unsigned multiply_cost(IntType type) {
  return bit_width(type) == 32 ? 250 : 80;
}
unsigned divide_cost(IntType type) {
  return bit_width(type) == 32 ? 500 : 150;
}
unsigned variable_shift_cost(IntType type) {
  return bit_width(type) == 32 ? 120 : 40;
}

// The prelude's helper `stem` for the signed type `type`: as_i16, div_i8.
std::string helper(const std::string& stem, IntType type) {
  return stem + "_i" + std::to_string(bit_width(type));
}

// `text`, of `type`, as an operand in type's working type. A signed value
// of 8 or 16 bits is taken as its unsigned bits first: the low bits are the
// same either way, and gcc warns falsely where it narrows a bitwise
// operation on a negative constant that it sign-extended.
std::string widened(IntType type, const std::string& text) {
  switch (type) {
    case IntType::u32:
      return text;
    case IntType::i8:
    case IntType::i16:
      return std::string(working_type(type)) + "(" + type_name(unsigned_type(type)) + "(" + text +
             "))";
    default:
      return std::string(working_type(type)) + "(" + text + ")";
  }
}

// `working`, an expression in type's working type, cut to `type`: the low
// bits kept, and a signed type's value taken from them.
std::string wrapped(IntType type, const std::string& working) {
  switch (type) {
    case IntType::u32:
      return "(" + working + ")";
    case IntType::i32:
      return helper("as", type) + "(" + working + ")";
    default: {
      const std::string cut = std::string(type_name(unsigned_type(type))) + "(" + working + ")";
      return is_signed(type) ? helper("as", type) + "(" + cut + ")" : cut;
    }
  }
}

Expression literal_of(Random& random, IntType type) {
  return {literal(type, interesting_bits(random, type)), kLeafCost, true};
}

Expression comparable_literal(Random& random, IntType type) {
  return {literal(type, comparable_bits(random, type)), kLeafCost, true};
}

Expression leaf(Body& body, IntType type) {
  Random& random = body.program.random;
  const std::vector<Value*> same = readable_values(body, type);
  if (!same.empty() && chance(random, 70)) return read(body, *pick(random, same));
  if (chance(random, 40)) {
    const IntType from = pick(random, body.program.types);
    const std::vector<Value*> others = readable_values(body, from);
    if (from != type && !others.empty()) {
      Expression value = read(body, *pick(random, others));
      return {converted(value.text, from, type), value.cost + kLeafCost};
    }
  }
  return literal_of(random, type);
}

// + - * & | ^, whose low bits depend on the operands' low bits only.
Expression ring_operation(Body& body, IntType type, unsigned depth) {
  static const char* const kOperators[] = {"+", "-", "*", "&", "|", "^"};
  const std::string op = kOperators[below(body.program.random, 6)];
  const Expression a = expression(body, type, depth - 1);
  const Expression b = expression(body, type, depth - 1);
  const std::string working = widened(type, a.text) + " " + op + " " + widened(type, b.text);
  return {wrapped(type, working),
          a.cost + b.cost + (op == "*" ? multiply_cost(type) : kOperatorCost),
          a.constant && b.constant};
}

// A divisor that cannot be zero: a literal, or an operand made odd or made
// 1 to 16.
Expression unsigned_divisor(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  switch (below(random, 3)) {
    case 0: {
      uint32_t bits = value_bits(type, interesting_bits(random, type));
      if (bits < 2) bits = between(random, 2, 100);
      return {literal(type, bits), kLeafCost, true};
    }
    case 1: {
      const Expression b = expression(body, type, depth - 1);
      return {"(" + widened(type, b.text) + " | 1u)", b.cost + kOperatorCost, b.constant};
    }
    default: {
      const Expression b = expression(body, type, depth - 1);
      return {"((" + widened(type, b.text) + " & 15u) + 1u)", b.cost + 2 * kOperatorCost,
              b.constant};
    }
  }
}

Expression division(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  const bool remainder = chance(random, 40);
  const std::string op = remainder ? " % " : " / ";
  const Expression a = expression(body, type, depth - 1);
  if (!is_signed(type)) {
    const Expression divisor = unsigned_divisor(body, type, depth);
    return {wrapped(type, widened(type, a.text) + op + divisor.text),
            a.cost + divisor.cost + divide_cost(type), a.constant && divisor.constant};
  }
  if (chance(random, 50)) {
    // A literal divisor other than 0, 1 and -1: every quotient of the
    // promoted operands is a value of the type.
    const uint32_t magnitude = between(random, 2, 120);
    const std::string divisor = literal(type, chance(random, 50) ? magnitude : 0u - magnitude);
    return {std::string(type_name(type)) + "(" + a.text + op + divisor + ")",
            a.cost + kLeafCost + divide_cost(type), a.constant};
  }
  // The helpers give the dividend where the divisor is 0, or -1 with the
  // least dividend.
  const Expression b = expression(body, type, depth - 1);
  return {helper(remainder ? "rem" : "div", type) + "(" + a.text + ", " + b.text + ")",
          a.cost + b.cost + divide_cost(type), a.constant && b.constant};
}

// A shift count below the width of `type`: a literal, or any value's low bits.
Expression shift_count(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  const unsigned width = bit_width(type);
  if (chance(random, 60)) {
    const unsigned count = below(random, width);
    return {std::to_string(count), count, true};
  }
  const IntType count_type = pick(random, body.program.types);
  const Expression count = expression(body, count_type, depth - 1);
  return {"(" + widened(count_type, count.text) + " & " + std::to_string(width - 1) + "u)",
          count.cost + variable_shift_cost(type), count.constant};
}

Expression shift(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  const unsigned width = bit_width(type);
  if (!is_signed(type) && chance(random, 20)) {
    // A rotation, which the optimiser may recognise as one.
    const Expression a = leaf(body, type);
    const unsigned count = between(random, 1, width - 1);
    const std::string operand = widened(type, a.text);
    return {wrapped(type, "(" + operand + " << " + std::to_string(count) + ") | (" + operand +
                              " >> " + std::to_string(width - count) + ")"),
            2 * a.cost + width, a.constant};
  }
  const Expression a = expression(body, type, depth - 1);
  const Expression count = shift_count(body, type, depth);
  const unsigned cost = a.cost + count.cost + kOperatorCost;
  const bool constant = a.constant && count.constant;
  if (chance(random, 50))
    return {wrapped(type, widened(type, a.text) + " << " + count.text), cost, constant};
  if (!is_signed(type))
    return {wrapped(type, widened(type, a.text) + " >> " + count.text), cost, constant};
  // A negative value shifted right is implementation-defined: the helper
  // shifts its complement, which is not negative.
  return {helper("shr", type) + "(" + a.text + ", " + count.text + ")", cost, constant};
}

Expression unary(Body& body, IntType type, unsigned depth) {
  const Expression a = expression(body, type, depth - 1);
  const unsigned cost = a.cost + kOperatorCost;
  // The complement in the working type: gcc takes ~ of a promoted value
  // compared with an unsigned one for a sign mistake, looking through casts.
  if (chance(body.program.random, 50))
    return {wrapped(type, "~" + widened(type, a.text)), cost, a.constant};
  return {wrapped(type, "0u - " + widened(type, a.text)), cost, a.constant};
}

Expression conversion(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  const IntType from = pick(random, body.program.types);
  const Expression value = expression(body, from, depth - 1);
  // A constant sign-extended into a wider unsigned type draws gcc's false
  // overflow warning where it narrows a bitwise operation on it; the
  // compiler would fold the conversion anyway, so a literal stands for it.
  if (value.constant && is_signed(from) && !is_signed(type) && bit_width(type) > bit_width(from))
    return literal_of(random, type);
  return {converted(value.text, from, type), value.cost + kOperatorCost, value.constant};
}

Expression selection(Body& body, IntType type, unsigned depth) {
  const Expression test = condition(body, depth - 1);
  const Expression a = expression(body, type, depth - 1);
  const Expression b = expression(body, type, depth - 1);
  return {"(" + bare(test.text) + " ? " + a.text + " : " + b.text + ")",
          test.cost + a.cost + b.cost + kOperatorCost, test.constant && a.constant && b.constant};
}

}  // namespace

Expression variable(Body& body, IntType type) {
  Random& random = body.program.random;
  const std::vector<Value*> same = readable_values(body, type);
  if (!same.empty()) return read(body, *pick(random, same));
  for (;;) {
    const IntType from = pick(random, body.program.types);
    const std::vector<Value*> others = readable_values(body, from);
    if (others.empty()) continue;
    const Expression value = read(body, *pick(random, others));
    return {converted(value.text, from, type), value.cost + kLeafCost};
  }
}

namespace {

// Whether two texts are the same value, or elements of the same array.
bool same_place(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::size_t index = a.find('[');
  if (index == std::string::npos || a.compare(0, index + 1, b, 0, index + 1) != 0) return false;
  for (std::size_t at = 0; at < index; ++at)
    if (!std::isalnum(static_cast<unsigned char>(a[at])) && a[at] != '_') return false;
  return true;
}

Expression comparison(Body& body, unsigned depth) {
  static const char* const kComparisons[] = {"==", "!=", "<", "<=", ">", ">="};
  Random& random = body.program.random;
  const IntType type = pick(random, body.program.types);
  const std::vector<Value*> variables = readable_values(body, type);
  Expression a = {"", 0};
  Expression b = {"", 0};
  if (!variables.empty() && chance(random, 40)) {
    // A value of the type itself against a literal inside its range.
    a = read(body, *pick(random, variables));
    b = comparable_literal(random, type);
  } else {
    a = expression(body, type, depth);
    b = expression(body, type, depth);
    // A constant against a value that the compiler sees is narrower (a
    // widened byte, a comparison's 0 or 1) may be always true or always
    // false, which gcc warns of; two constants are always one or the other,
    // and leave a branch that never runs. Neither side constant, then.
    if (a.constant) a = variable(body, type);
    if (b.constant) b = variable(body, type);
  }
  // A value compared with itself is always true or always false, which the
  // compilers warn of (gcc takes a[i & j] and a[j & i] for one element):
  // the other side has its low bit flipped. Not one added: gcc makes
  // x < x + 1 a test of x against its greatest value, and warns where
  // another test of x contradicts that.
  if (same_place(a.text, b.text) && !a.constant)
    b = {wrapped(type, widened(type, b.text) + " ^ 1u"), b.cost + kOperatorCost};
  return {"(" + a.text + " " + kComparisons[below(random, 6)] + " " + b.text + ")",
          a.cost + b.cost + kOperatorCost, a.constant && b.constant};
}

}  // namespace

Expression expression(Body& body, IntType type, unsigned depth) {
  Random& random = body.program.random;
  if (depth == 0 || chance(random, 25)) return leaf(body, type);
  const bool selects = has(body.program.kinds, Kind::select);
  switch (below(random, 10)) {
    case 0:
      return division(body, type, depth);
    case 1:
    case 2:
      return shift(body, type, depth);
    case 3:
      return unary(body, type, depth);
    case 4:
      return conversion(body, type, depth);
    case 5:
      if (selects) {
        const Expression test = condition(body, depth - 1);
        return {std::string(type_name(type)) + "(" + bare(test.text) + ")",
                test.cost + kOperatorCost, test.constant};
      }
      return ring_operation(body, type, depth);
    case 6:
      if (selects) return selection(body, type, depth);
      return ring_operation(body, type, depth);
    default:
      return ring_operation(body, type, depth);
  }
}

Expression condition(Body& body, unsigned depth) {
  Random& random = body.program.random;
  if (depth > 0 && chance(random, 25)) {
    const Expression a = condition(body, depth - 1);
    if (chance(random, 25)) return {"!" + a.text, a.cost + kOperatorCost, a.constant};
    const Expression b = condition(body, depth - 1);
    const char* op = chance(random, 50) ? " && " : " || ";
    return {"(" + a.text + op + b.text + ")", a.cost + b.cost + kOperatorCost,
            a.constant && b.constant};
  }
  return comparison(body, depth > 0 ? depth - 1 : 0);
}

Expression read(Body& body, Value& value) {
  value.unread = false;
  if (value.length == 0) return {value.name, kLeafCost};
  const Expression index = subscript(body, value.length);
  return {value.name + index.text + value.field, index.cost + kLeafCost};
}

Expression place(Body& body, const Value& value) {
  if (value.length == 0) return {value.name, kLeafCost};
  const Expression index = subscript(body, value.length);
  return {value.name + index.text + value.field, index.cost + kLeafCost};
}

Expression subscript(Body& body, unsigned length) {
  Random& random = body.program.random;
  std::vector<Value*> counters;
  for (Value& value : body.values)
    if (value.bound > 0 && value.bound <= length) counters.push_back(&value);
  if (!counters.empty() && chance(random, 60)) {
    Value& counter = *pick(random, counters);
    counter.unread = false;
    if (chance(random, 30))
      return {"[" + std::to_string(length - 1) + "u - " + counter.name + "]", kOperatorCost};
    return {"[" + counter.name + "]", kLeafCost};
  }
  // An index of 8 or 16 bits, the same value on both machines, brought
  // into range; it reads no array, so that indexes do not nest.
  const bool nested = body.in_subscript;
  body.in_subscript = true;
  const IntType type = pick(random, body.program.types);
  const Expression index = expression(body, type, 1);
  body.in_subscript = nested;
  const std::string narrowed =
      std::string(bit_width(type) == 8 ? "uint8_t(" : "uint16_t(") + index.text + ")";
  if ((length & (length - 1)) == 0)
    return {"[" + narrowed + " & " + std::to_string(length - 1) + "u]", index.cost + kOperatorCost};
  return {"[" + narrowed + " % " + std::to_string(length) + "u]", index.cost + divide_cost(type)};
}

std::string bare(const std::string& text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return text;
  int open = 0;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] == '(') ++open;
    if (text[at] == ')') --open;
    if (open == 0) return text;
  }
  return text.substr(1, text.size() - 2);
}

std::string converted(const std::string& text, IntType from, IntType to) {
  if (from == to) return text;
  if (!is_signed(to) || holds_every_value(to, from))
    return std::string(type_name(to)) + "(" + text + ")";
  return helper("as", to) + "(" + type_name(unsigned_type(to)) + "(" + text + "))";
}

std::vector<Value*> readable_values(Body& body, IntType type) {
  std::vector<Value*> values;
  auto consider = [&](Value& value) {
    if (value.type == type && !(body.in_subscript && value.length > 0)) values.push_back(&value);
  };
  for (Value& value : body.values) consider(value);
  for (Value& value : body.program.globals) consider(value);
  return values;
}

std::vector<Value*> writable_values(Body& body) {
  std::vector<Value*> values;
  for (Value& value : body.values)
    if (value.writable) values.push_back(&value);
  for (Value& value : body.program.globals)
    if (value.writable) values.push_back(&value);
  return values;
}

}  // namespace program_generator
