#include "read/source.h"

#include <cctype>
#include <cstdlib>

namespace msp430_to_8086 {

TranslationError::TranslationError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message),
      line_(line),
      message_(message) {}

namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The text before a ';' comment, with strings kept whole.
std::string without_comment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && line[i] == ';') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Operands split at the commas outside parentheses.
std::vector<std::string> split_operands(const std::string& text) {
  std::vector<std::string> parts;
  int depth = 0;
  std::string part;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!trim(part).empty()) parts.push_back(trim(part));
  return parts;
}

int register_number(const std::string& text, int line) {
  if (text.size() >= 2 && text[0] == 'r') {
    char* end = nullptr;
    const long number = std::strtol(text.c_str() + 1, &end, 10);
    if (*end == '\0' && number >= 0 && number <= 15) return static_cast<int>(number);
  }
  throw TranslationError(line, "not a register: '" + text + "'");
}

bool is_register_text(const std::string& text) {
  if (text.size() < 2 || text.size() > 3 || text[0] != 'r') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return std::atoi(text.c_str() + 1) <= 15;
}

void set_expression(Operand& operand, const std::string& text) {
  operand.expression = text;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  operand.numeric = !text.empty() && *end == '\0';
  operand.value = value;
}

Operand read_operand(const std::string& text, int line) {
  Operand operand{};
  if (text.empty()) throw TranslationError(line, "empty operand");
  if (text[0] == '#') {
    operand.mode = Mode::kImmediate;
    set_expression(operand, text.substr(1));
  } else if (text[0] == '&') {
    operand.mode = Mode::kAbsolute;
    set_expression(operand, text.substr(1));
  } else if (text[0] == '@') {
    const bool increment = text.back() == '+';
    operand.mode = increment ? Mode::kAutoIncrement : Mode::kIndirect;
    operand.reg = register_number(text.substr(1, text.size() - (increment ? 2 : 1)), line);
  } else if (is_register_text(text)) {
    operand.mode = Mode::kRegister;
    operand.reg = register_number(text, line);
  } else if (text.back() == ')') {
    const auto open = text.rfind('(');
    if (open == std::string::npos) throw TranslationError(line, "bad operand '" + text + "'");
    operand.mode = Mode::kIndexed;
    operand.reg = register_number(text.substr(open + 1, text.size() - open - 2), line);
    set_expression(operand, open == 0 ? "0" : text.substr(0, open));
  } else {
    throw TranslationError(line, "symbolic (PC-relative) operand '" + text + "' is not supported");
  }
  return operand;
}

Statement read_instruction(const std::string& text, int line) {
  Statement statement;
  statement.line = line;
  statement.kind = StatementKind::kInstruction;
  const auto space = text.find_first_of(" \t");
  std::string mnemonic = text.substr(0, space);
  if (mnemonic.size() > 2 && mnemonic.compare(mnemonic.size() - 2, 2, ".b") == 0) {
    statement.byte = true;
    mnemonic.resize(mnemonic.size() - 2);
  } else if (mnemonic.size() > 2 && mnemonic.compare(mnemonic.size() - 2, 2, ".w") == 0) {
    mnemonic.resize(mnemonic.size() - 2);
  }
  statement.name = mnemonic;
  if (space == std::string::npos) return statement;
  const std::string rest = trim(text.substr(space));
  // Jumps name their target as a plain label.
  if (mnemonic[0] == 'j') {
    Operand target{};
    target.mode = Mode::kLabel;
    target.expression = rest;
    statement.operands.push_back(target);
    return statement;
  }
  for (const std::string& part : split_operands(rest))
    statement.operands.push_back(read_operand(part, line));
  return statement;
}

}  // namespace

bool is_symbol_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

bool is_symbol_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

bool is_function_entry(const Statement& statement) {
  return statement.kind == StatementKind::kLabel && statement.name.rfind(".L", 0) != 0;
}

bool is_jump(const Statement& statement) {
  return statement.kind == StatementKind::kInstruction && statement.name.size() > 1 &&
         statement.name[0] == 'j';
}

bool ends_block(const Statement& statement) {
  return is_jump(statement) || (statement.kind == StatementKind::kInstruction &&
                                (statement.name == "ret" || statement.name == "br"));
}

std::vector<std::string> symbols_in(const std::string& expression) {
  std::vector<std::string> symbols;
  for (std::size_t i = 0; i < expression.size();) {
    if (std::isdigit(static_cast<unsigned char>(expression[i]))) {
      // A number, 0x1F among them, is no symbol.
      while (i < expression.size() && std::isalnum(static_cast<unsigned char>(expression[i]))) ++i;
    } else if (is_symbol_start(expression[i])) {
      std::size_t end = i + 1;
      while (end < expression.size() && is_symbol_char(expression[end])) ++end;
      symbols.push_back(expression.substr(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  return symbols;
}

bool is_symbol(const std::string& expression) {
  const std::vector<std::string> symbols = symbols_in(expression);
  return symbols.size() == 1 && symbols[0] == expression;
}

std::vector<Statement> read_source(std::istream& input) {
  std::vector<Statement> statements;
  std::string raw;
  for (int line = 1; std::getline(input, raw); ++line) {
    std::string text = trim(without_comment(raw));
    // Labels, possibly followed by a statement on the same line.
    while (!text.empty() && is_symbol_start(text[0])) {
      std::size_t end = 1;
      while (end < text.size() && is_symbol_char(text[end])) ++end;
      if (end >= text.size() || text[end] != ':') break;
      Statement label;
      label.line = line;
      label.kind = StatementKind::kLabel;
      label.name = text.substr(0, end);
      statements.push_back(label);
      text = trim(text.substr(end + 1));
    }
    if (text.empty()) continue;
    if (text[0] == '.') {
      Statement directive;
      directive.line = line;
      directive.kind = StatementKind::kDirective;
      const auto space = text.find_first_of(" \t");
      directive.name = text.substr(0, space);
      directive.arguments = space == std::string::npos ? "" : trim(text.substr(space));
      statements.push_back(directive);
    } else {
      statements.push_back(read_instruction(text, line));
    }
  }
  return statements;
}

}  // namespace msp430_to_8086
