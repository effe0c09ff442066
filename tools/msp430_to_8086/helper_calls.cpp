#include "helper_calls.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "helpers.h"

namespace msp430_to_8086 {

namespace {

// The symbol's name as LLVM wrote it: nasm_name puts "$" before it.
std::string llvm_name(const std::string& nasm) {
  return nasm.rfind('$', 0) == 0 ? nasm.substr(1) : nasm;
}

std::string demangled(const std::string& name) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

bool is_helper_name(const std::string& name) {
  return name.rfind("__", 0) == 0;
}

}  // namespace

void check_helper_calls(const std::vector<Statement>& statements) {
  std::set<std::string> defined;
  for (const Statement& statement : statements)
    if (statement.kind == StatementKind::kLabel) defined.insert(llvm_name(statement.name));
  std::string function;
  for (const Statement& statement : statements) {
    if (statement.kind == StatementKind::kLabel && statement.name.rfind("L@", 0) != 0)
      function = llvm_name(statement.name);
    if (statement.kind != StatementKind::kInstruction) continue;
    if (statement.name != "call" && statement.name != "br") continue;
    if (statement.operands.size() != 1 || statement.operands[0].mode != Mode::kImmediate) continue;
    const std::string target = llvm_name(statement.operands[0].expression);
    if (!is_helper_name(target) || defined.count(target) != 0 || provided_helper(target) != nullptr)
      continue;
    const UnprovidedHelper* unprovided = unprovided_helper(target);
    const std::string what =
        unprovided != nullptr ? std::string(" (") + unprovided->what + ")" : "";
    throw TranslationError(statement.line, demangled(function) + " calls " + target + what +
                                               ", a helper that the DOS build does not provide");
  }
}

}  // namespace msp430_to_8086
