/*
 * Renames symbols for NASM and copies the rest of an expression through in one left-to-right pass,
 * throwing at the first character it does not know.
 */
#include "write/nasm_names.h"

#include <cctype>

#include "read/source.h"

namespace msp430_to_8086 {

std::string nasm_name(const std::string& name) {
  // Two characters go, so ".LBB0_1" becomes "L@BB0_1"; "main" becomes "$main".
  if (name.rfind(".L", 0) == 0) return "L@" + name.substr(2);
  return "$" + name;
}

std::string nasm_expression(const std::string& expression, int line) {
  std::string result;
  for (std::size_t i = 0; i < expression.size();) {
    const char c = expression[i];
    if (is_symbol_start(c)) {
      std::size_t end = i + 1;
      while (end < expression.size() && is_symbol_char(expression[end])) ++end;
      result += nasm_name(expression.substr(i, end - i));
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // A number, decimal or 0x-hexadecimal, which NASM reads alike.
      std::size_t end = i + 1;
      // For "0x1F+foo" this loop stops at the x after the leading 0, and the second loop takes
      // "1F"; the "+" then ends the number.
      while (end < expression.size() && std::isxdigit(static_cast<unsigned char>(expression[end])))
        ++end;
      if (end < expression.size() && (expression[end] == 'x' || expression[end] == 'X')) {
        ++end;
        while (end < expression.size() &&
               std::isxdigit(static_cast<unsigned char>(expression[end])))
          ++end;
      }
      result += expression.substr(i, end - i);
      i = end;
    } else if (c == '+' || c == '-' || c == ' ' || c == '(' || c == ')') {
      result += c;
      ++i;
    } else {
      // Copying unknown text would leave the error to the assembler, without the source line.
      throw TranslationError(line, "unknown expression '" + expression + "'");
    }
  }
  return result;
}

}  // namespace msp430_to_8086
