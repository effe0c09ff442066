#include "analyses/reachability.h"

#include <cctype>
#include <map>
#include <set>

#include "table/helpers.h"

namespace msp430_to_8086 {

namespace {

bool switches_section(const Statement& statement) {
  return statement.kind == StatementKind::kDirective &&
         (statement.name == ".text" || statement.name == ".data" || statement.name == ".bss" ||
          statement.name == ".section");
}

bool is_text_section(const Statement& statement) {
  return statement.name == ".text" ||
         (statement.name == ".section" && statement.arguments.rfind(".text", 0) == 0);
}

bool is_symbol_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
         c == '@';
}

// The symbols an expression names, in NASM's names. Operand expressions
// are NASM's already; a directive's arguments are LLVM's.
void add_symbols(const std::string& text, bool llvm_names, std::set<std::string>& symbols) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!is_symbol_char(c) || std::isdigit(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && is_symbol_char(text[end])) ++end;
    const std::string name = text.substr(i, end - i);
    symbols.insert(llvm_names ? nasm_name(name) : name);
    i = end;
  }
}

// What one statement names: its operands, or a data directive's items.
void add_references(const Statement& statement, std::set<std::string>& symbols) {
  if (statement.kind == StatementKind::kInstruction) {
    for (const Operand& operand : statement.operands)
      add_symbols(operand.expression, false, symbols);
  } else if (statement.kind == StatementKind::kDirective) {
    static const std::set<std::string> kData = {".byte", ".short", ".long", ".quad", ".set"};
    if (kData.count(statement.name) != 0) add_symbols(statement.arguments, true, symbols);
  }
}

// The text functions: each from its entry label to the next entry or
// section change, by the index of its first statement.
struct Function {
  std::size_t begin;
  std::size_t end;
};

std::map<std::string, Function> text_functions(const std::vector<Statement>& statements) {
  std::map<std::string, Function> functions;
  bool text = true;
  std::string current;
  auto close = [&](std::size_t at) {
    if (!current.empty()) functions[current].end = at;
    current.clear();
  };
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    if (switches_section(statement)) {
      close(i);
      text = is_text_section(statement);
    } else if (text && is_function_entry(statement)) {
      close(i);
      current = statement.name;
      functions[current] = {i, statements.size()};
    }
  }
  close(statements.size());
  return functions;
}

}  // namespace

std::vector<OutsideCall> outside_calls(const std::vector<Statement>& statements) {
  std::set<std::string> defined;
  for (const Statement& statement : statements)
    if (statement.kind == StatementKind::kLabel) defined.insert(statement.name);
  std::vector<OutsideCall> calls;
  std::string function;
  for (const Statement& statement : statements) {
    if (is_function_entry(statement)) function = llvm_name(statement.name);
    if (statement.kind != StatementKind::kInstruction ||
        (statement.name != "call" && statement.name != "br") || statement.operands.size() != 1 ||
        statement.operands[0].mode != Mode::kImmediate)
      continue;
    const std::string& target = statement.operands[0].expression;
    if (defined.count(target) == 0) calls.push_back({&statement, llvm_name(target), function});
  }
  return calls;
}

std::vector<std::string> external_calls(const std::vector<Statement>& statements) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const OutsideCall& call : outside_calls(statements))
    if (seen.insert(call.target).second) names.push_back(call.target);
  return names;
}

// C++ names are mangled (_Z...) and LLVM's copies of a function carry a
// suffix after a dot; any other name is a C one.
std::vector<std::string> c_linkage_functions(const std::vector<Statement>& statements) {
  std::vector<std::string> names;
  for (const auto& [name, function] : text_functions(statements)) {
    const std::string llvm = llvm_name(name);
    if (llvm.rfind("_Z", 0) != 0 && llvm.find('.') == std::string::npos) names.push_back(llvm);
  }
  return names;
}

std::vector<Statement> without_unused_functions(const std::vector<Statement>& statements,
                                                const std::vector<std::string>& roots) {
  const std::map<std::string, Function> functions = text_functions(statements);
  std::vector<bool> in_function(statements.size(), false);
  std::map<std::string, std::set<std::string>> references;
  // A label inside a function (a jump table's target) keeps it.
  std::map<std::string, std::string> owner;
  for (const auto& [name, function] : functions) {
    for (std::size_t i = function.begin; i < function.end; ++i) {
      in_function[i] = true;
      add_references(statements[i], references[name]);
      if (statements[i].kind == StatementKind::kLabel) owner[statements[i].name] = name;
    }
  }
  std::set<std::string> reached;
  std::vector<std::string> pending;
  auto reach = [&](const std::string& label) {
    const auto found = owner.find(label);
    if (found == owner.end()) return;
    if (reached.insert(found->second).second) pending.push_back(found->second);
  };
  for (const std::string& root : roots)
    if (provided_helper(root) == nullptr) reach(nasm_name(root));
  std::set<std::string> from_outside;
  for (std::size_t i = 0; i < statements.size(); ++i)
    if (!in_function[i]) add_references(statements[i], from_outside);
  for (const std::string& name : from_outside) reach(name);
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    for (const std::string& symbol : references[name]) reach(symbol);
  }
  std::vector<Statement> kept;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    bool dropped = false;
    for (const auto& [name, function] : functions)
      if (i >= function.begin && i < function.end && reached.count(name) == 0) dropped = true;
    if (!dropped) kept.push_back(statements[i]);
  }
  return kept;
}

}  // namespace msp430_to_8086
