// MSP430 assembly as LLVM writes it, read into statements: labels,
// directives and instructions with their operands, every symbol in LLVM's
// own name (the 8086 side's names are made where its lines are written).
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace msp430_to_8086 {

// The registers that the MSP430 gives a meaning of their own.
constexpr int kProgramCounter = 0;
constexpr int kStackPointer = 1;
constexpr int kStatusRegister = 2;
constexpr int kConstantGenerator = 3;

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
  std::string expression;  // offset, immediate, address or label, as LLVM wrote it
  // The expression's value where it is a plain number.
  bool numeric = false;
  long value = 0;
};

enum class StatementKind { kLabel, kDirective, kInstruction };

struct Statement {
  int line = 0;
  StatementKind kind = StatementKind::kInstruction;
  std::string name;   // label, directive (".short") or mnemonic ("add")
  bool byte = false;  // a ".b" instruction
  std::vector<Operand> operands;
  std::string arguments;  // a directive's text after its name
};

std::vector<Statement> read_source(std::istream& input);

// A label that starts a function: any but LLVM's own local ones (".L...").
bool is_function_entry(const Statement& statement);

// A jump to a label: jmp or one of the conditional ones.
bool is_jump(const Statement& statement);

// An instruction after which control does not go on to the next statement
// by itself: a jump, ret or br (a conditional jump may yet fall through).
bool ends_block(const Statement& statement);

bool is_symbol_start(char c);
bool is_symbol_char(char c);

// The symbols an expression (numbers, symbols, + and -) names, in order.
std::vector<std::string> symbols_in(const std::string& expression);

// The expression as one symbol where it is nothing else ("f", not "f+2").
bool is_symbol(const std::string& expression);

}  // namespace msp430_to_8086
