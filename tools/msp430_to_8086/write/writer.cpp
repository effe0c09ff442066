/*
 * Turns MSP430 instructions into 8086 lines, one at a time. translate_instruction finds the
 * instruction's form and lets it drive a Writer, whose methods read the source, place the
 * destination and emit lines; then it records what the flags mean. CodeState carries what outlives
 * an instruction: the lines, the stack depth, the depth BP was copied at and the flags. Within an
 * instruction BX and BP are claimed as operands need them, and a claim that cannot be met throws.
 * At labels, bp_holds_for and enter_block settle what BP may be taken to hold.
 */
#include "write/writer.h"

#include <algorithm>

#include "write/nasm_names.h"
#include "write/status_word.h"

namespace msp430_to_8086 {

namespace {

// `offset` plus `shift`, in one number where the offset is one.
std::string shifted(const std::string& offset, int shift) {
  // "4" shifted by 2 gives "6", while "foo" shifted by -2 gives "foo-2" for NASM to work out.
  if (shift == 0) return offset;
  if (!offset.empty() && offset.find_first_not_of("-0123456789") == std::string::npos)
    return std::to_string(std::stol(offset) + shift);
  return offset + (shift < 0 ? "-" : "+") + std::to_string(shift < 0 ? -shift : shift);
}

std::string lea(Reg to, Reg base, int step) {
  return "lea " + register_name(to) + ", [" + register_name(base) + "+" + std::to_string(step) +
         "]";
}

}  // namespace

// The form says what produces the flags in the usual case; a write that leaves them otherwise
// replaces this through set_producer.
Writer::Writer(const Statement& instruction, const Form& form, unsigned flags_read_after,
               CodeState& code)
    : instruction_(instruction),
      form_(form),
      flags_read_after_(flags_read_after),
      code_(code),
      producer_(form.flags_after) {}

std::string Writer::nasm_text(const Operand& operand) const {
  return nasm_expression(operand.expression, instruction_.line);
}

// This never returns, which is why methods with a result can end in it. What was changed in code_
// before the throw, such as bp_valid, stays changed.
void Writer::refuse(const std::string& why) const {
  throw TranslationError(instruction_.line, form_name(instruction_) + ": " + why);
}

const Operand& Writer::source() const {
  const Operand* operand = source_operand(form_, instruction_);
  if (operand == nullptr) refuse("no source operand");
  return *operand;
}

const Operand& Writer::destination() const {
  const Operand* operand = destination_operand(form_, instruction_);
  if (operand == nullptr) refuse("no destination operand");
  return *operand;
}

void Writer::emit(const std::string& op, const Operand86& operand) {
  emit(op + " " + nasm(operand));
}

void Writer::emit(const std::string& op, const Operand86& to, const Operand86& from) {
  emit(op + " " + nasm(to) + ", " + nasm(from));
}

// PUSHF lowers SP by 2 while the operation runs. Operands addressed from BP do not notice, but one
// that reads SP itself would be 2 too low, so binary_from copies it first.
void Writer::emit_keeping_flags(const std::string& op, const Operand86& to, const Operand86& from) {
  const bool keep = flags_live();
  if (keep) emit("pushf");
  emit(op, to, from);
  if (keep) emit("popf");
}

bool Writer::in_register(const Operand& operand) const {
  return operand.mode == Mode::kRegister && operand.reg != kStackPointer &&
         is_register(home(operand.reg));
}

// Each mode but a plain register counts as memory here, immediates too, so the answer means
// something only for operands that name a place.
bool Writer::in_memory(const Operand& operand) const {
  if (operand.mode != Mode::kRegister) return true;
  if (operand.reg == kStackPointer) return false;
  return is_memory(home(operand.reg));
}

// True for a byte instruction on a register that lives in SI, DI or BP, which has to go through BX
// or the stack.
bool Writer::byteless(const Operand& operand) const {
  return byte() && in_register(operand) && !has_byte_halves(home(operand.reg).reg);
}

// Both sides are cut to the instruction's width: -1 matches 255 in a byte instruction and 65535 in
// a word instruction.
bool Writer::numeric_immediate(const Operand& operand, long value) const {
  if (operand.mode != Mode::kImmediate || !operand.numeric) return false;
  const long mask = byte() ? 0xFF : 0xFFFF;
  return (operand.value & mask) == (value & mask);
}

bool Writer::doubles() const {
  return source().mode == Mode::kRegister && destination().mode == Mode::kRegister &&
         source().reg == destination().reg;
}

// Only a stack slot needs BP set up before it is used; registers and fixed memory words are
// returned without claiming it.
Operand86 Writer::take_home(int reg) {
  if (!is_memory(home(reg)) || !occupies(home(reg), Reg::kBp)) return home(reg);
  stack_base();
  return home(reg);
}

// Gives BP as a copy of SP, emitting the MOV only where no earlier copy still holds. The copy may
// be older than the last move of SP, so users correct their offset by bp_depth - stack_depth.
// Several stack operands of one instruction can share it.
Reg Writer::stack_base() {
  if (code_.registers.r11_in_bp) refuse("BP holds r11");
  // BP already holds a pointer for the other operand, and a copy of SP would overwrite it.
  if (bp_base_) refuse("two operands need BP");
  if (!code_.bp_valid) {
    emit("mov bp, sp");
    code_.bp_valid = true;
    code_.bp_depth = code_.stack_depth;
  }
  bp_stack_ = true;
  return Reg::kBp;
}

// Loads a pointer into a register that can be a base: BX first, then BP where neither a stack
// operand nor r11 needs it. Each is handed out once, so the first operand's address stands while
// the second is made.
Reg Writer::scratch_base(const Operand86& value) {
  if (!bx_taken_) {
    bx_taken_ = true;
    // AX's value as the base, where nothing reads r12 after: XCHG, a byte.
    // A call passes r12 to its callee, which reads it after the exchange.
    const int r12_uses =
        static_cast<int>(std::count_if(instruction_.operands.begin(), instruction_.operands.end(),
                                       [](const Operand& operand) { return operand.reg == 12; }));
    // XCHG leaves the old BX in AX, so r12 must be dead after the instruction and named by one
    // operand only; a second operand would read the wrong value.
    if (is_register(value) && value.reg == Reg::kAx && r12_uses == 1 &&
        instruction_.name != "call" && (code_.registers_live_after & (1u << 12)) == 0) {
      emit("xchg bx, ax");
    } else {
      emit("mov", register_operand(Reg::kBx), value);
    }
    return Reg::kBx;
  }
  // An address based on BP goes through SS unless overridden, so a data pointer held here relies
  // on SS and DS being the same segment.
  if (!bp_stack_ && !bp_base_ && !code_.registers.r11_in_bp) {
    bp_base_ = true;
    // The pointer replaces any copy of SP, so the next stack operand has to make a new one.
    bp_lost(code_);
    emit("mov", register_operand(Reg::kBp), value);
    return Reg::kBp;
  }
  refuse("no base register left for the operands");
}

// The memory operand's address. An autoincrement steps its register before
// the access (with LEA, which keeps the flags) and addresses behind it.
Operand86 Writer::address(const Operand& operand, int step, Width width) {
  const std::string offset = operand.mode == Mode::kIndexed ? nasm_text(operand) : "0";
  if (operand.reg == kStackPointer) {
    if (operand.mode != Mode::kIndexed) refuse("@r1 or @r1+ outside pop");
    const Reg base = stack_base();
    // With BP copied at depth 4 and SP now at depth 8, 2(r1) is 2 + 4 - 8 = -2 from BP, so
    // "[bp-2]".
    return memory_operand(base, shifted(offset, code_.bp_depth - code_.stack_depth), width);
  }
  const Operand86 value = take_home(operand.reg);
  const std::string behind = "-" + std::to_string(step);
  // SI, DI and BP can be bases themselves; AX, CX and DX cannot, and their value has to move to a
  // scratch base.
  const bool base_register = is_register(value) && !has_byte_halves(value.reg);
  if (operand.mode == Mode::kAutoIncrement) {
    if (base_register) {
      emit(lea(value.reg, value.reg, step));
      return memory_operand(value.reg, behind, width);
    }
    const Reg base = scratch_base(value);
    // LEA can write AX, CX or DX from the scratch base, so the base keeps the old pointer and the
    // displacement stays 0.
    if (is_register(value)) {
      emit(lea(value.reg, base, step));
      return memory_operand(base, "0", width);
    }
    // A memory home is stepped in the scratch base and stored back: for r15 and a word, BX is
    // loaded, raised by 2 and written to msp430_r15, and the operand is [bx-2].
    emit(lea(base, base, step));
    emit("mov", value, register_operand(base));
    return memory_operand(base, behind, width);
  }
  if (base_register) return memory_operand(value.reg, offset, width);
  return memory_operand(scratch_base(value), offset, width);
}

// The MSP430 status word in BX, from the 8086 flags and what they mean now:
// the bits that are used, up to two, in line (MOV, LEA and the jumps keep
// the flags), or else the whole word from a reader.
Operand86 Writer::status_word() {
  if (bx_taken_) refuse("the status word needs BX");
  if (status_bits_into(register_operand(Reg::kBx))) {
    bx_taken_ = true;
    return register_operand(Reg::kBx);
  }
  const unsigned reader = status_reader_for(code_.flags);
  if (reader == 0) refuse("the status word is read where the flags do not hold all of it");
  bx_taken_ = true;
  // The bit records that the output must define this routine.
  code_.status_readers |= reader;
  emit(std::string("call ") + status_reader_name(reader));
  return register_operand(Reg::kBx);
}

// The bits that are used, up to two, in line (MOV, LEA and the jumps keep
// the flags); a second bit needs a base register for its LEA.
bool Writer::status_bits_into(const Operand86& target) {
  const std::vector<StatusBit> bits = status_bits(code_.flags, code_.status_demand);
  // No bits while some are demanded means they could not be made in line. With no flag demanded
  // the empty list is right, and the word is simply 0.
  if (bits.empty() && (code_.status_demand & kStatusBits) != 0) return false;
  const bool base = target.reg == Reg::kBx || target.reg == Reg::kSi || target.reg == Reg::kDi;
  if (bits.size() > 1 && !base) return false;
  // The carry alone, where no one reads the flags after: SBB makes 0 or -1
  // from it, NEG or INC the bit.
  if (bits.size() == 1 && bits[0].value == 1 && !flags_live()) {
    const std::string skip = bits[0].skip_when_clear;
    if (skip == "jnc" || skip == "jc") {
      // SBB gives -1 where the 8086 carry is set and 0 where it is clear. NEG turns that into 1 or
      // 0; for an inverted carry INC turns it into 0 or 1.
      emit("sbb", target, target);
      emit(skip == "jnc" ? "neg" : "inc", target);
      set_producer(Producer::kUnknown);
      return true;
    }
  }
  // XOR would be shorter but would destroy the flags that the jumps below test.
  emit("mov", target, immediate_operand("0"));
  bool first = true;
  for (const StatusBit& bit : bits) {
    const std::string skip = "L@status_" + std::to_string(code_.local_labels++);
    emit(std::string(bit.skip_when_clear) + " " + skip);
    // The first bit may have been skipped or set, so the second is added to whatever is there: C
    // and N both set give 1, then 1 + 4 = 5.
    if (!first) {
      emit("lea " + nasm(target) + ", [" + nasm(target) + "+" + std::to_string(bit.value) + "]");
    } else if (!has_byte_halves(target.reg)) {
      emit("mov", target, immediate_operand(std::to_string(bit.value)));
    } else if (bit.value > 0xFF) {
      // V is 0x100, so it goes into the high half as 1 while the low half keeps the 0 from above.
      emit("mov", high_byte(target), immediate_operand(std::to_string(bit.value >> 8)));
    } else {
      emit("mov", low_byte(target), immediate_operand(std::to_string(bit.value)));
    }
    first = false;
    code_.lines.push_back(skip + ":");
  }
  return true;
}

Operand86 Writer::read_word(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister:
      if (operand.reg == kStatusRegister) return status_word();
      return take_home(operand.reg);
    case Mode::kImmediate:
    case Mode::kLabel:
      return immediate_operand(nasm_text(operand));
    case Mode::kAbsolute:
      return memory_operand(Reg::kNone, nasm_text(operand), Width::kWord);
    case Mode::kIndexed:
    case Mode::kIndirect:
    case Mode::kAutoIncrement:
      break;
  }
  // The 2 is the step of a word autoincrement; a byte read passes 1.
  return address(operand, 2, Width::kWord);
}

Operand86 Writer::read_byte(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister: {
      // The status word's low byte holds C, Z and N.
      if (operand.reg == kStatusRegister) return low_byte(status_word());
      if (operand.reg == kStackPointer) refuse("byte operand r1");
      const Operand86 value = take_home(operand.reg);
      // AX, CX, DX and memory homes offer their low byte directly. SI, DI and BP are copied to BX
      // as a word, and BL is the byte.
      if (is_memory(value) || has_byte_halves(value.reg)) return low_byte(value);
      if (bx_taken_) refuse("no byte register left for the operands");
      bx_taken_ = true;
      emit("mov", register_operand(Reg::kBx), value);
      return register_operand(Reg::kBx, Part::kLow);
    }
    case Mode::kImmediate:
      if (!operand.numeric) refuse("byte immediate '" + operand.expression + "'");
      // A byte immediate of -1 becomes 255, so it can also be moved into a whole word register
      // with the high byte 0.
      return immediate_operand(std::to_string(operand.value & 0xFF));
    case Mode::kAbsolute:
      return memory_operand(Reg::kNone, nasm_text(operand), Width::kByte);
    case Mode::kLabel:
    case Mode::kIndexed:
    case Mode::kIndirect:
    case Mode::kAutoIncrement:
      break;
  }
  return address(operand, 1, Width::kByte);
}

Operand86 Writer::read(const Operand& operand) {
  return byte() ? read_byte(operand) : read_word(operand);
}

Operand86 Writer::place(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister:
      if (operand.reg == kStackPointer) {
        // This comes before the instruction is written, so BP is given up in time where the depth
        // is not known.
        stack_moved(code_);
        return register_operand(Reg::kSp);
      }
      return byte() ? low_byte(take_home(operand.reg)) : take_home(operand.reg);
    case Mode::kAbsolute:
      return memory_operand(Reg::kNone, nasm_text(operand), width());
    case Mode::kIndexed:
      return address(operand, 0, width());
    case Mode::kIndirect:
    case Mode::kAutoIncrement:
    case Mode::kImmediate:
    case Mode::kLabel:
      break;
  }
  refuse("no destination of this mode");
}

// Loads a value into BX or BL so that the other operand may be memory. The value may be addressed
// from BX itself, since "mov bx, [bx]" forms the address before it writes.
Operand86 Writer::into_scratch(const Operand86& value) {
  const Operand86 scratch =
      byte() ? register_operand(Reg::kBx, Part::kLow) : register_operand(Reg::kBx);
  if (!(is_register(value) && value.reg == Reg::kBx)) emit("mov", scratch, value);
  bx_taken_ = true;
  // The operand is read: BP is free for the other one.
  bp_stack_ = false;
  bp_base_ = false;
  return scratch;
}

Operand86 Writer::take_bx() {
  if (bx_taken_) refuse("no scratch register left");
  bx_taken_ = true;
  return register_operand(Reg::kBx);
}

// An MSP430 byte instruction that writes a register clears its high byte, which an 8086 byte
// instruction leaves as it was. MOV keeps the flags, so the clearing can follow the operation.
void Writer::clear_high_byte(const Operand& operand, const Operand86& written) {
  if (!byte() || operand.mode != Mode::kRegister || !high_byte_used()) return;
  emit("mov", high_byte(written), immediate_operand("0"));
}

void Writer::binary(const std::string& op, bool writes, bool keeps_flags) {
  binary_from(op, read(source()), writes, keeps_flags);
}

void Writer::binary_from(const std::string& op, Operand86 from, bool writes, bool keeps_flags) {
  const Operand& to_operand = destination();
  // PUSHF moves SP: its value is taken before.
  if (keeps_flags && flags_live() && occupies(from, Reg::kSp)) from = into_scratch(from);
  if (byteless(to_operand)) {
    binary_on_byteless(op, writes, keeps_flags, from);
    return;
  }
  // An 8086 instruction takes one memory operand at most, so the source goes to BX and the
  // destination stays in memory.
  if (is_memory(from) && in_memory(to_operand)) from = into_scratch(from);
  // A byte moved into a register's memory home through BL goes in as BX's
  // word, its high byte cleared in BH, where the high byte is read.
  if (op == "mov" && byte() && to_operand.mode == Mode::kRegister && in_memory(to_operand) &&
      high_byte_used() && is_register(from) && from.reg == Reg::kBx) {
    emit("mov bh, 0");
    emit("mov", take_home(to_operand.reg), register_operand(Reg::kBx));
    return;
  }
  const Operand86 to = place(to_operand);
  // TEST takes a memory operand first only.
  const bool swapped = op == "test" && is_memory(from);
  if (keeps_flags) {
    emit_keeping_flags(op, swapped ? from : to, swapped ? to : from);
  } else {
    emit(op, swapped ? from : to, swapped ? to : from);
  }
  // A comparison writes nothing, so its register must keep its high byte.
  if (writes) clear_high_byte(to_operand, to);
}

// A byte instruction on SI or DI: in BL where BX is free, or else on the
// register's copy on the stack.
void Writer::binary_on_byteless(const std::string& op, bool writes, bool keeps_flags,
                                const Operand86& source_value) {
  Operand86 from = source_value;
  const Operand86 reg = home(destination().reg);
  const Operand86 bx = register_operand(Reg::kBx);
  const Operand86 bl = register_operand(Reg::kBx, Part::kLow);
  const Operand86 bh = register_operand(Reg::kBx, Part::kHigh);
  const Operand86 zero = immediate_operand("0");
  auto run = [&](const Operand86& to) {
    if (keeps_flags) {
      emit_keeping_flags(op, to, from);
    } else {
      emit(op, to, from);
    }
  };
  if (op == "mov") {
    // A byte value as the whole word: the high byte 0, as mov.b leaves it,
    // or the word of a byte register where no one reads the high byte.
    if (is_immediate(from)) {
      emit("mov", reg, from);
      return;
    }
    if (!high_byte_used() && is_register(from)) {
      // The source is a byte register such as AL, and SI can only take the whole of AX; the extra
      // high byte does no harm because it is not read.
      emit("mov", reg, register_operand(from.reg));
      return;
    }
    // A source that lived in SI or DI is in BL already, with its old high byte still in BH.
    if (!(is_register(from) && from.reg == Reg::kBx)) emit("mov", bl, from);
    if (high_byte_used()) emit("mov", bh, zero);
    emit("mov", reg, bx);
    return;
  }
  // For an addition to SI this gives mov bx, si; add bl, ...; mov bh, 0; mov si, bx. The MOVs
  // after the operation keep its flags.
  if (!bx_taken_) {
    emit("mov", bx, reg);
    run(bl);
    if (writes) {
      if (high_byte_used()) emit("mov", bh, zero);
      emit("mov", reg, bx);
    }
    return;
  }
  // The source is brought into BL while its base still stands, because BP is about to point at the
  // pushed copy.
  if (is_memory(from)) from = into_scratch(from);
  if (code_.registers.r11_in_bp) refuse("BP holds r11");
  emit("push", reg);
  emit("mov bp, sp");
  // BP now points at the pushed word and not at the depth recorded for it. PUSH and POP balance,
  // so stack_depth needs no change.
  bp_lost(code_);
  const Operand86 slot = memory_operand(Reg::kBp, "0", Width::kByte);
  run(slot);
  if (writes && high_byte_used()) emit("mov", high_byte(slot), zero);
  emit("pop", reg);
}

// Applies a one-operand instruction to the destination, with `count` appended as text after the
// operand. A register without byte halves makes a round trip through BX, and the MOVs on the way
// back keep the operation's flags.
void Writer::unary(const std::string& op, const std::string& count) {
  const Operand& target = destination();
  if (byteless(target)) {
    const Operand86 reg = home(target.reg);
    if (bx_taken_) refuse("no byte register left");
    bx_taken_ = true;
    emit("mov", register_operand(Reg::kBx), reg);
    emit(op + " bl" + count);
    if (high_byte_used()) emit("mov bh, 0");
    emit("mov", reg, register_operand(Reg::kBx));
    return;
  }
  const Operand86 written = place(target);
  emit(op + " " + nasm(written) + count);
  clear_high_byte(target, written);
}

// SP cannot be a base on the 8086, so the address is formed from BP: offset 6 with BP copied at
// depth 8 and SP at depth 12 gives 6 + 8 - 12 = 2, so "[bp+2]".
void Writer::load_stack_address(const Operand86& to, const std::string& offset) {
  const Reg base = stack_base();
  emit("lea " + nasm(to) + ", [" + register_name(base) + "+" +
       shifted(offset, code_.bp_depth - code_.stack_depth) + "]");
}

// Puts the 8086 carry into the sense that the next ADC or SBB expects. After a subtraction the
// MSP430 carry means no borrow, while the 8086 carry means borrow, so SBB wants it inverted and
// ADC direct; CMC is needed only where the two differ.
void Writer::carry_in(bool for_subtraction) {
  const Carry carry = code_.flags.carry;
  // With kNotZero the MSP430 carry has to be read from the zero flag, and CMC could not bring it
  // into the carry.
  if (carry == Carry::kUnknown || carry == Carry::kNotZero)
    refuse("the carry is read where it is not known as a carry");
  const bool inverted = carry == Carry::kInverted;
  if (inverted != for_subtraction) emit("cmc");
}

void translate_instruction(const Statement& instruction, unsigned flags_read_after,
                           CodeState& code) {
  const Form* form = form_of(instruction);
  if (form == nullptr) throw TranslationError(instruction.line, refusal(instruction));
  Writer writer(instruction, *form, flags_read_after, code);
  form->write(writer);
  // This has to follow the write, which may have changed the producer. The old flags go in too, as
  // the state before the instruction.
  code.flags = flags_after(writer.producer(), code.flags);
  const bool sets_one = instruction.name == "mov" && !instruction.byte &&
                        instruction.operands[0].mode == Mode::kImmediate &&
                        instruction.operands[0].numeric && instruction.operands[0].value == 1 &&
                        instruction.operands[1].mode == Mode::kRegister;
  // Remembers a register just set to 1 by a word MOV; the next instruction overwrites the note.
  code.holds_one = sets_one ? instruction.operands[1].reg : -1;
}

void stack_moved(CodeState& code) {
  // With a depth of zero or more, moves of SP are made up for by the difference of depths, and the
  // copy in BP stays good. A negative depth gives nothing to subtract, so the next stack operand
  // must copy SP again.
  if (code.stack_depth < 0) bp_lost(code);
}

void bp_lost(CodeState& code) {
  code.bp_valid = false;
}

namespace {

// SP moved by `bytes` (down where made) with the flags kept: a push or pop
// of BX per word, or else SUB or ADD where no one reads the flags.
void move_stack(CodeState& code, int bytes, bool made, bool flags_free) {
  // Making 6 bytes with the flags free gives "sub sp, 6"; with the flags in use it gives three
  // pushes. The pops overwrite BX, which holds no MSP430 register.
  if (bytes > 4 && flags_free) {
    code.lines.push_back(std::string("\t") + (made ? "sub" : "add") + " sp, " +
                         std::to_string(bytes));
    return;
  }
  for (int word = 0; word < bytes; word += 2) code.lines.push_back(made ? "\tpush bx" : "\tpop bx");
}

}  // namespace

// Makes or drops the slots' stack words ahead of a statement, with at most one of the two counts
// expected to be nonzero. The result is true where the statement was translated along with them,
// so the caller must not translate it again.
bool translate_slot_step(const Statement& statement, int made, int dropped,
                         unsigned flags_read_before, unsigned flags_read_after, CodeState& code) {
  if (made == 0 && dropped == 0) return false;
  const bool merges =
      statement.operands.size() == 2 && statement.operands[1].mode == Mode::kRegister &&
      statement.operands[1].reg == kStackPointer && (statement.name == (made != 0 ? "sub" : "add"));
  if (!merges) {
    // The move comes before the statement, so what counts is whether the flags are read from there
    // on, the statement included.
    move_stack(code, made != 0 ? made : dropped, made != 0, flags_read_before == 0);
    stack_moved(code);
    return false;
  }
  Statement merged = statement;
  // Making 4 bytes before "sub #6, r1" becomes one subtraction of 10. The expression is rewritten
  // as well, because the operand's text is made from it and not from the value.
  merged.operands[0].value += made + dropped;
  merged.operands[0].expression = std::to_string(merged.operands[0].value);
  translate_instruction(merged, flags_read_after, code);
  return true;
}

// Joins a copy of r1 and the addition of a constant to that copy into one LEA. LEA sets no flags,
// so the pair qualifies only where those of the addition are not read.
bool translate_stack_address(const Statement& mov, const Statement& add, unsigned flags_read_after,
                             CodeState& code) {
  auto word_register = [](const Operand& operand) { return operand.mode == Mode::kRegister; };
  if (mov.name != "mov" || mov.byte || add.name != "add" || add.byte || flags_read_after != 0 ||
      !word_register(mov.operands[0]) || mov.operands[0].reg != kStackPointer ||
      !word_register(mov.operands[1]) || add.operands[0].mode != Mode::kImmediate ||
      !add.operands[0].numeric || !word_register(add.operands[1]) ||
      add.operands[1].reg != mov.operands[1].reg)
    return false;
  const Form* form = form_of(add);
  if (form == nullptr) return false;
  Writer writer(add, *form, flags_read_after, code);
  const Operand86 target = writer.home(add.operands[1].reg);
  // LEA can only write a register. Nothing has been emitted yet, so after false the two statements
  // can still be translated one by one.
  if (!is_register(target)) return false;
  writer.load_stack_address(target, writer.nasm_text(add.operands[0]));
  // The flags are still those from before the pair, not the addition's, so nothing is claimed
  // about them.
  code.flags = {};
  code.holds_one = -1;
  return true;
}

namespace {

bool holds_as_assumed(const CodeState& code, int depth) {
  return code.bp_valid && code.bp_depth == depth;
}

}  // namespace

// Tells whether BP is as the code at `label` will take it to be. A label without an assumption
// accepts anything, as enter_block forgets BP there.
bool bp_holds_for(const CodeState& code, const std::string& label) {
  const auto assumed = code.bp_assumed.find(label);
  return assumed == code.bp_assumed.end() || holds_as_assumed(code, assumed->second);
}

void enter_block(CodeState& code, const std::string& label) {
  const auto assumed = code.bp_assumed.find(label);
  if (assumed == code.bp_assumed.end()) {
    bp_lost(code);
  } else {
    // No instruction is emitted: the claim holds only if each way into the label brings BP copied
    // at this depth, which is what bp_holds_for tests.
    code.bp_valid = true;
    code.bp_depth = assumed->second;
  }
  // Another way in may bring other flags and another value in the register, so neither is carried
  // past a label.
  code.holds_one = -1;
  code.flags = {};
}

}  // namespace msp430_to_8086
