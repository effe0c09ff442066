// The translation of one instruction: its operands as 8086 operands, the
// scratch registers it has taken, and the lines it appends. The writers of
// the forms (emitters.cpp) are built from these steps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "read/source.h"
#include "table/flag_meaning.h"
#include "table/forms.h"
#include "write/operand86.h"
#include "write/registers.h"

namespace msp430_to_8086 {

// What the translation knows between instructions.
struct CodeState {
  std::vector<std::string> lines;
  // Where the callee-saved registers live in the function being translated.
  RegisterMap registers;
  // BP holds the value that SP had at depth bp_depth, so a stack operand
  // x(r1) is [bp+x] shifted by how far SP has moved since. Where depths are
  // unknown (-1), SP's moves lose BP.
  bool bp_valid = false;
  int bp_depth = -1;
  // The function's labels where BP is taken to hold SP as at the depth
  // given (see bp_holds_for).
  std::map<std::string, int> bp_assumed;
  // The depth of SP below its value at the function's entry before the
  // instruction being translated, and whether the instruction is the save
  // or restore of a register that lives in its slot (see stack_frame.h).
  int stack_depth = -1;
  bool saves_slot = false;
  // The slots are gathered below the pushed saves (see StackFrame).
  bool slots_gathered = false;
  // The register the last instruction set to 1 (mov #1, rN), or -1.
  int holds_one = -1;
  FlagState flags;
  unsigned status_readers = 0;
  // The bits of the status word that the instruction being translated
  // reads and that later instructions use (see demanded_bits.h).
  unsigned status_demand = 0xFFFF;
  // The bits of the instruction's register result that are used.
  unsigned result_demand = 0xFFFF;
  // The registers whose values later instructions use (bit N for rN).
  unsigned registers_live_after = 0xFFFF;
  // Labels the writers make, numbered through the output.
  int local_labels = 0;
};

// Appends the 8086 form of `instruction`, a core form (see rewrite.h);
// `flags_read_after` are the flags that later instructions read (see
// flag_liveness.h). Refuses, naming the line, an instruction no row takes.
void translate_instruction(const Statement& instruction, unsigned flags_read_after,
                           CodeState& code);

// The making (`made` bytes) or dropping of gathered slots at `statement`:
// true where that was the statement's whole translation (its SUB or ADD of
// SP took them in), false where the statement is still to be translated;
// `flags_read_before` and `flags_read_after` are the flags read after the
// statement before it and after it.
bool translate_slot_step(const Statement& statement, int made, int dropped,
                         unsigned flags_read_before, unsigned flags_read_after, CodeState& code);

// "mov r1, rN; add #k, rN" as one LEA from BP's copy of SP, where rN is
// in a register and no one reads the addition's flags; false, with nothing
// appended, for any other pair.
bool translate_stack_address(const Statement& mov, const Statement& add, unsigned flags_read_after,
                             CodeState& code);

// At a label: nothing is known of the flags or of register values, and of
// BP only what is assumed there.
void enter_block(CodeState& code, const std::string& label);

// Whether the code as it stands leaves BP as assumed at `label`, where a
// way in goes there.
bool bp_holds_for(const CodeState& code, const std::string& label);

// SP moved (a push, a pop, SP written) or BP took another value.
void stack_moved(CodeState& code);
void bp_lost(CodeState& code);

class Writer {
 public:
  Writer(const Statement& instruction, const Form& form, unsigned flags_read_after,
         CodeState& code);

  const Statement& instruction() const { return instruction_; }
  bool byte() const { return instruction_.byte; }
  Width width() const { return byte() ? Width::kByte : Width::kWord; }
  const Operand& source() const;
  const Operand& destination() const;
  bool live(unsigned flags) const { return (flags_read_after_ & flags) != 0; }
  bool flags_live() const { return flags_read_after_ != 0; }
  // An operand's expression as NASM takes it.
  std::string nasm_text(const Operand& operand) const;
  CodeState& code() { return code_; }
  [[noreturn]] void refuse(const std::string& why) const;

  void emit(const std::string& line) { code_.lines.push_back("\t" + line); }
  void emit(const std::string& op, const Operand86& operand);
  void emit(const std::string& op, const Operand86& to, const Operand86& from);
  // An 8086 instruction that changes flags which the MSP430 one keeps: the
  // flags are saved around it while a later instruction still reads them.
  void emit_keeping_flags(const std::string& op, const Operand86& to, const Operand86& from);

  // The meaning of the flags after this instruction, where the writer
  // chose other 8086 instructions than the row's.
  void set_producer(Producer producer) { producer_ = producer; }
  Producer producer() const { return producer_; }

  // The used bits of the status word made in `target`, a register, from
  // the flags; false, with nothing written, where they are not made in line.
  bool status_bits_into(const Operand86& target);

  // LEA of the stack word x(r1) into a register.
  void load_stack_address(const Operand86& to, const std::string& offset);

  // ---- Operands ----
  Operand86 home(int reg) const {
    return home_of(reg, code_.registers, code_.bp_valid ? code_.bp_depth : code_.stack_depth,
                   instruction_.line);
  }
  // The home as an instruction takes it: a slot's BP made a copy of SP.
  Operand86 take_home(int reg);
  // A register operand that lives in an 8086 register (not SP).
  bool in_register(const Operand& operand) const;
  // A destination in memory: a memory mode, or a register kept in memory.
  bool in_memory(const Operand& operand) const;
  // A byte instruction's register operand in SI or DI, which have no bytes.
  bool byteless(const Operand& operand) const;
  bool numeric_immediate(const Operand& operand, long value) const;
  // Both operands are the same register.
  bool doubles() const;

  // The source as an 8086 operand of the instruction's width; may take BX
  // or BP for an address or for the status word.
  Operand86 read(const Operand& operand);
  Operand86 read_word(const Operand& operand);
  // The destination, after its source was read.
  Operand86 place(const Operand& operand);
  // A memory operand's value in BX or BL, freeing the base it used.
  Operand86 into_scratch(const Operand86& value);
  // Takes BX for a value before any address is made.
  Operand86 take_bx();
  bool bx_taken() const { return bx_taken_; }
  // A byte instruction that writes a register clears its high byte, where
  // a later instruction reads it.
  void clear_high_byte(const Operand& operand, const Operand86& written);
  bool high_byte_used() const { return (code_.result_demand & 0xFF00) != 0; }

  // ---- Shapes shared by the forms ----
  // op dst, src. `writes`: the destination changes. `keeps_flags`: the
  // MSP430 instruction leaves the flags alone.
  void binary(const std::string& op, bool writes, bool keeps_flags);
  // The same with a source already made.
  void binary_from(const std::string& op, Operand86 from, bool writes, bool keeps_flags);
  // op dst[, count] on the destination alone.
  void unary(const std::string& op, const std::string& count = "");
  // The MSP430 carry into ADC, SBB or RCR: CMC where the 8086's is its inverse.
  void carry_in(bool for_subtraction);

 private:
  Reg stack_base();
  Reg scratch_base(const Operand86& value);
  Operand86 address(const Operand& operand, int step, Width width);
  Operand86 status_word();
  Operand86 read_byte(const Operand& operand);
  void binary_on_byteless(const std::string& op, bool writes, bool keeps_flags,
                          const Operand86& from);

  const Statement& instruction_;
  const Form& form_;
  unsigned flags_read_after_;
  CodeState& code_;
  Producer producer_;
  bool bx_taken_ = false;
  bool bp_base_ = false;   // BP holds a base for this instruction
  bool bp_stack_ = false;  // BP holds SP for this instruction
};

}  // namespace msp430_to_8086
