// MSP430 assembly as LLVM writes it, read into statements: labels,
// directives and instructions with their operands. Symbols come out already
// in the names the 8086 side uses (see nasm_name).
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace msp430_to_8086 {

// A form the translator does not know: it names the source line, and the
// translation stops there rather than skip anything.
class TranslationError : public std::runtime_error {
 public:
  TranslationError(int line, const std::string& message);
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

enum class Mode {
  kRegister,       // rN
  kIndexed,        // x(rN)
  kIndirect,       // @rN
  kAutoIncrement,  // @rN+
  kImmediate,      // #x
  kAbsolute,       // &x
  kLabel,          // a jump's target
};

struct Operand {
  Mode mode;
  int reg = -1;            // rN for the register modes
  std::string expression;  // offset, immediate or address, in NASM's terms
  // The expression's value where it is a plain number.
  bool numeric = false;
  long value = 0;
};

enum class StatementKind { kLabel, kDirective, kInstruction };

struct Statement {
  int line = 0;
  StatementKind kind = StatementKind::kInstruction;
  std::string name;   // label (NASM name), directive (".short") or mnemonic ("add")
  bool byte = false;  // a ".b" instruction
  std::vector<Operand> operands;
  std::string arguments;  // a directive's text after its name
};

std::vector<Statement> read_source(std::istream& input);

// LLVM's symbol names in NASM: ".L" locals become "L@..." (NASM would scope
// a leading dot to the previous label), every other name gets NASM's "$"
// escape so that no symbol can be read as a register or keyword.
std::string nasm_name(const std::string& name);

// A NASM name back as LLVM wrote it: without nasm_name's "$", a local's
// "L@" its ".L" again.
std::string llvm_name(const std::string& nasm);

// A label that starts a function: any but LLVM's own local ones.
bool is_function_entry(const Statement& statement);

// An operand expression (numbers, symbols, + and -) with its symbols renamed.
std::string nasm_expression(const std::string& expression, int line);

}  // namespace msp430_to_8086
