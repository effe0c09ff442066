// The forms the translator supports: one row per MSP430 instruction, with
// the sizes and operand modes it takes, the flags it reads and writes,
// whether control falls through it, its writer, and what the 8086 flags
// mean after the writer's code. Liveness, emission and the tests read this
// table; an instruction that no row takes is refused, naming its line.
#pragma once

#include <string>

#include "read/source.h"
#include "table/flag_meaning.h"

namespace msp430_to_8086 {

class Writer;

enum Flag : unsigned {
  kCarry = 1,
  kZero = 2,
  kNegative = 4,
  kOverflow = 8,
  kAllFlags = 15,
};

// The operand modes as the table tells them apart: the stack pointer and
// the status register behave unlike the other registers.
enum OperandClass : unsigned {
  kRegisterOperand = 1 << 0,      // rN, N from 4 to 15
  kStackPointerOperand = 1 << 1,  // r1
  kStatusWordOperand = 1 << 2,    // r2, read as a source
  kIndexedOperand = 1 << 3,       // x(rN)
  kStackSlot = 1 << 4,            // x(r1)
  kIndirectOperand = 1 << 5,      // @rN
  kIncrementOperand = 1 << 6,     // @rN+
  kImmediateOperand = 1 << 7,     // #x
  kAbsoluteOperand = 1 << 8,      // &x
  kLabelOperand = 1 << 9,         // a jump's target
};

enum Size : unsigned { kWordSize = 1, kByteSize = 2, kBothSizes = 3 };

struct Form {
  const char* mnemonic;
  unsigned sizes;
  unsigned sources;       // for one-operand forms that read it: push, call, br
  unsigned destinations;  // for one-operand forms that change it: rra, swpb, pop
  unsigned reads;         // MSP430 flags
  unsigned writes;
  bool ends_block;  // control never falls through to the next statement
  Producer flags_after;
  void (*write)(Writer&);
};

// Every row, for the tests and the README's list.
const Form* forms_begin();
const Form* forms_end();

// The row that takes this instruction, or nullptr.
const Form* form_of(const Statement& instruction);

// The class of an operand in the source (first) or destination place.
OperandClass operand_class(const Operand& operand, bool source);

// The source and destination operands of an instruction by the table's
// places: a one-operand form's operand is one or the other.
const Operand* source_operand(const Form& form, const Statement& instruction);
const Operand* destination_operand(const Form& form, const Statement& instruction);

// "add.b": how the instruction's form is named in messages.
std::string form_name(const Statement& instruction);

// Why no row takes the instruction.
std::string refusal(const Statement& instruction);

// "a register", "an immediate", ...: an operand class in words.
const char* class_name(OperandClass operand_class);

// The table as Markdown, for the README.
std::string forms_table_markdown();

}  // namespace msp430_to_8086
