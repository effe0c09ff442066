#include "instructions.h"

#include "flags.h"
#include "registers.h"

namespace msp430_to_8086 {

namespace {

// An 8086 operand as text.
enum class PlaceKind { kRegister, kMemory, kImmediate };

struct Place {
  std::string text;
  PlaceKind kind;
};

bool is_register_place(const Place& place) {
  return place.kind == PlaceKind::kRegister;
}

// "[base+offset]", "[base-2]" or "[base]".
std::string address_text(const std::string& base, const std::string& offset) {
  if (offset == "0" || offset.empty()) return "[" + base + "]";
  if (offset[0] == '-') return "[" + base + offset + "]";
  return "[" + base + "+" + offset + "]";
}

// The high byte of a byte register, which an MSP430 byte instruction clears.
std::string high_byte_of(const std::string& low) {
  if (low == "al") return "ah";
  if (low == "bl") return "bh";
  if (low == "cl") return "ch";
  return "dh";
}

// The translation of one instruction: its operands, the scratch registers it
// has taken, and the output.
class Writer {
 public:
  Writer(const Statement& instruction, unsigned live_after, CodeState& code)
      : instruction_(instruction), live_after_(live_after), code_(code) {}

  void translate();

 private:
  [[noreturn]] void refuse(const std::string& why) const {
    throw TranslationError(instruction_.line,
                           instruction_.name + (instruction_.byte ? ".b" : "") + ": " + why);
  }

  void emit(const std::string& line) { code_.lines.push_back("\t" + line); }

  const Operand& operand(std::size_t index) const {
    if (index >= instruction_.operands.size()) refuse("missing operand");
    return instruction_.operands[index];
  }
  const Operand& source() const { return operand(0); }
  const Operand& destination() const { return operand(instruction_.operands.size() - 1); }

  RegisterHome where(int reg) const { return home_of(reg, code_.registers, instruction_.line); }

  bool flags_live() const { return live_after_ != 0; }
  bool live(unsigned flags) const { return (live_after_ & flags) != 0; }

  // ---- Operands ----
  std::string stack_base();
  std::string scratch_base(const std::string& value);
  std::string address(const Operand& operand, int step);
  std::string status_word();
  Place word_source(const Operand& operand);
  Place byte_source(const Operand& operand);
  Place source_place(const Operand& operand) {
    return instruction_.byte ? byte_source(operand) : word_source(operand);
  }
  Place word_destination(const Operand& operand);
  bool is_memory_destination(const Operand& operand) const;
  bool is_byteless_register(const Operand& operand) const;
  Place into_scratch(const Place& place);
  void clear_high_byte(const Operand& operand, const Place& place);

  // ---- Forms ----
  // `clobbers_flags`: the 8086 instruction changes flags that the MSP430
  // one keeps (BIS, BIC as OR, AND), so they are saved where still read.
  void binary(const std::string& op, bool writes, bool clobbers_flags);
  void binary_on_byteless(const std::string& op, bool writes, bool clobbers_flags, Place from);
  void unary(const std::string& op, bool writes, bool clobbers_flags,
             const std::string& count = "");
  Statement with_source(const Operand& replacement) const;
  // Both operands are the same register: the instruction doubles it.
  bool doubles() const {
    return source().mode == Mode::kRegister && destination().mode == Mode::kRegister &&
           source().reg == destination().reg && source().reg != kStatusRegister;
  }
  void wrapped(const std::string& line, bool clobbers_flags);
  void carry_in(bool for_subtraction);

  void move();
  void bit_clear();
  bool carry_complement();
  void push();
  void pop();
  void call_or_branch(const std::string& op);
  void jump();
  void swap_bytes();
  void sign_extend();
  void test();
  void clear();
  void step(bool up, int amount);
  void with_carry(const std::string& op, bool subtraction, const Statement& instruction);

  void set_flags(Carry carry, bool zero, bool negative, bool overflow) {
    code_.flags = {carry, zero, negative, overflow};
  }

  const Statement& instruction_;
  unsigned live_after_;
  CodeState& code_;
  bool bx_taken_ = false;
  bool bp_base_ = false;   // BP holds a base for this instruction
  bool bp_stack_ = false;  // BP holds SP for this instruction
};

std::string Writer::stack_base() {
  if (bp_base_) refuse("two operands need BP");
  if (!code_.bp_holds_sp) {
    emit("mov bp, sp");
    code_.bp_holds_sp = true;
  }
  bp_stack_ = true;
  return "bp";
}

std::string Writer::scratch_base(const std::string& value) {
  if (!bx_taken_) {
    bx_taken_ = true;
    emit("mov bx, " + value);
    return "bx";
  }
  if (!bp_stack_ && !bp_base_) {
    bp_base_ = true;
    code_.bp_holds_sp = false;
    emit("mov bp, " + value);
    return "bp";
  }
  refuse("no base register left for the operands");
}

// The memory operand's address. An autoincrement steps its register before
// the access (with LEA, which keeps the flags) and addresses behind it.
std::string Writer::address(const Operand& operand, int step) {
  const std::string offset = operand.mode == Mode::kIndexed ? operand.expression : "0";
  if (operand.reg == kStackPointer) {
    if (operand.mode == Mode::kAutoIncrement) refuse("@r1+ outside pop");
    return address_text(stack_base(), offset);
  }
  const RegisterHome home = where(operand.reg);
  const std::string behind = "-" + std::to_string(step);
  if (operand.mode == Mode::kAutoIncrement) {
    const std::string ahead = "+" + std::to_string(step);
    if (home.base) {
      emit("lea " + home.word + ", [" + home.word + ahead + "]");
      return address_text(home.word, behind);
    }
    const std::string base = scratch_base(home.word);
    if (!home.in_memory) {
      emit("lea " + home.word + ", [" + base + ahead + "]");
      return address_text(base, "0");
    }
    emit("lea " + base + ", [" + base + ahead + "]");
    emit("mov " + home.word + ", " + base);
    return address_text(base, behind);
  }
  if (home.base) return address_text(home.word, offset);
  return address_text(scratch_base(home.word), offset);
}

// The MSP430 status word in BX, from the 8086 flags and what they mean now.
std::string Writer::status_word() {
  const FlagState& flags = code_.flags;
  if (!flags.zero || !flags.negative || !flags.overflow)
    refuse("the status word is read where the flags do not hold all of it");
  if (bx_taken_) refuse("the status word needs BX");
  bx_taken_ = true;
  switch (flags.carry) {
    case Carry::kDirect:
      code_.status_readers |= kStatusDirect;
      emit("call msp430_status_direct");
      break;
    case Carry::kInverted:
      code_.status_readers |= kStatusInverted;
      emit("call msp430_status_inverted");
      break;
    case Carry::kNotZero:
      code_.status_readers |= kStatusNotZero;
      emit("call msp430_status_not_zero");
      break;
    case Carry::kUnknown:
      refuse("the status word is read where the carry is not known");
  }
  return "bx";
}

Place Writer::word_source(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister:
      if (operand.reg == kStatusRegister) return {status_word(), PlaceKind::kRegister};
      if (operand.reg == kStackPointer) return {"sp", PlaceKind::kRegister};
      {
        const RegisterHome home = where(operand.reg);
        return {home.word, home.in_memory ? PlaceKind::kMemory : PlaceKind::kRegister};
      }
    case Mode::kImmediate:
      return {operand.expression, PlaceKind::kImmediate};
    case Mode::kAbsolute:
      return {"word [" + operand.expression + "]", PlaceKind::kMemory};
    case Mode::kIndexed:
    case Mode::kIndirect:
    case Mode::kAutoIncrement:
      return {"word " + address(operand, 2), PlaceKind::kMemory};
  }
  refuse("unknown operand");
}

Place Writer::byte_source(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister: {
      if (operand.reg == kStatusRegister || operand.reg == kStackPointer)
        refuse("byte operand r" + std::to_string(operand.reg));
      const RegisterHome home = where(operand.reg);
      if (!home.byte.empty())
        return {home.byte, home.in_memory ? PlaceKind::kMemory : PlaceKind::kRegister};
      if (bx_taken_) refuse("no byte register left for the operands");
      bx_taken_ = true;
      emit("mov bx, " + home.word);
      return {"bl", PlaceKind::kRegister};
    }
    case Mode::kImmediate:
      if (!operand.numeric) refuse("byte immediate '" + operand.expression + "'");
      return {std::to_string(operand.value & 0xFF), PlaceKind::kImmediate};
    case Mode::kAbsolute:
      return {"byte [" + operand.expression + "]", PlaceKind::kMemory};
    case Mode::kIndexed:
    case Mode::kIndirect:
    case Mode::kAutoIncrement:
      return {"byte " + address(operand, 1), PlaceKind::kMemory};
  }
  refuse("unknown operand");
}

Place Writer::word_destination(const Operand& operand) {
  switch (operand.mode) {
    case Mode::kRegister:
      if (operand.reg == kStackPointer) {
        code_.bp_holds_sp = false;
        return {"sp", PlaceKind::kRegister};
      }
      {
        const RegisterHome home = where(operand.reg);
        const std::string text = instruction_.byte ? home.byte : home.word;
        return {text, home.in_memory ? PlaceKind::kMemory : PlaceKind::kRegister};
      }
    case Mode::kAbsolute:
      return {(instruction_.byte ? "byte [" : "word [") + operand.expression + "]",
              PlaceKind::kMemory};
    case Mode::kIndexed:
    case Mode::kIndirect:
      return {(instruction_.byte ? "byte " : "word ") + address(operand, 0), PlaceKind::kMemory};
    case Mode::kImmediate:
    case Mode::kAutoIncrement:
      break;
  }
  refuse("destination cannot be an immediate or autoincrement");
}

bool Writer::is_memory_destination(const Operand& operand) const {
  if (operand.mode != Mode::kRegister) return true;
  if (operand.reg == kStackPointer) return false;
  return where(operand.reg).in_memory;
}

// SI and DI have no byte halves.
bool Writer::is_byteless_register(const Operand& operand) const {
  if (!instruction_.byte || operand.mode != Mode::kRegister || operand.reg == kStackPointer ||
      operand.reg == kStatusRegister)
    return false;
  return where(operand.reg).byte.empty();
}

// The value of a memory operand moved into BX (or BL), for an instruction
// whose other operand is in memory too.
Place Writer::into_scratch(const Place& place) {
  const std::string scratch = instruction_.byte ? "bl" : "bx";
  if (place.text != scratch) emit("mov " + scratch + ", " + place.text);
  bx_taken_ = true;
  // The operand is read: BP is free for the other one.
  bp_stack_ = false;
  bp_base_ = false;
  return {scratch, PlaceKind::kRegister};
}

// A byte instruction that writes a register clears its high byte.
void Writer::clear_high_byte(const Operand& operand, const Place& place) {
  if (!instruction_.byte || operand.mode != Mode::kRegister) return;
  if (place.kind == PlaceKind::kRegister) {
    emit("mov " + high_byte_of(place.text) + ", 0");
  } else {
    emit("mov byte [msp430_r" + std::to_string(operand.reg) + "+1], 0");
  }
}

// An 8086 instruction that changes flags which the MSP430 one keeps: the
// flags are saved around it while a later instruction still reads them.
void Writer::wrapped(const std::string& line, bool clobbers_flags) {
  const bool keep = clobbers_flags && flags_live();
  if (keep) emit("pushf");
  emit(line);
  if (keep) emit("popf");
}

void Writer::binary(const std::string& op, bool writes, bool clobbers_flags) {
  Place from = source_place(source());
  const Operand& to_operand = destination();
  if (is_byteless_register(to_operand)) {
    binary_on_byteless(op, writes, clobbers_flags, from);
    return;
  }
  if (from.kind == PlaceKind::kMemory && is_memory_destination(to_operand))
    from = into_scratch(from);
  const Place to = word_destination(to_operand);
  if (op == "test" && from.kind == PlaceKind::kMemory) {
    wrapped(op + " " + from.text + ", " + to.text, clobbers_flags);
  } else {
    wrapped(op + " " + to.text + ", " + from.text, clobbers_flags);
  }
  if (writes) clear_high_byte(to_operand, to);
}

// A byte instruction on SI or DI: in BL where BX is free, or else on the
// register's copy on the stack.
void Writer::binary_on_byteless(const std::string& op, bool writes, bool clobbers_flags,
                                Place from) {
  const std::string reg = where(destination().reg).word;
  if (op == "mov") {
    if (from.text != "bl") emit("mov bl, " + from.text);
    emit("mov bh, 0");
    emit("mov " + reg + ", bx");
    return;
  }
  if (!bx_taken_) {
    emit("mov bx, " + reg);
    wrapped(op + " bl, " + from.text, clobbers_flags);
    if (writes) {
      emit("mov bh, 0");
      emit("mov " + reg + ", bx");
    }
    return;
  }
  if (from.kind == PlaceKind::kMemory) from = into_scratch(from);
  emit("push " + reg);
  emit("mov bp, sp");
  code_.bp_holds_sp = false;
  wrapped(op + " byte [bp], " + from.text, clobbers_flags);
  if (writes) emit("mov byte [bp+1], 0");
  emit("pop " + reg);
}

void Writer::unary(const std::string& op, bool writes, bool clobbers_flags,
                   const std::string& count) {
  const Operand& target = destination();
  if (is_byteless_register(target)) {
    const std::string reg = where(target.reg).word;
    if (bx_taken_) refuse("no byte register left");
    emit("mov bx, " + reg);
    wrapped(op + " bl" + count, clobbers_flags);
    if (writes) {
      emit("mov bh, 0");
      emit("mov " + reg + ", bx");
    }
    return;
  }
  const Place place = word_destination(target);
  wrapped(op + " " + place.text + count, clobbers_flags);
  if (writes) clear_high_byte(target, place);
}

// The instruction with another source operand and the same destination.
Statement Writer::with_source(const Operand& replacement) const {
  Statement changed = instruction_;
  changed.operands = {replacement, destination()};
  return changed;
}

// ADC and RCR take the MSP430 carry as it is, SBB its inverse.
void Writer::carry_in(bool for_subtraction) {
  const Carry carry = code_.flags.carry;
  if (carry == Carry::kUnknown || carry == Carry::kNotZero)
    refuse("the carry is read where it is not known as a carry");
  const bool inverted = carry == Carry::kInverted;
  if (inverted != for_subtraction) emit("cmc");
}

void Writer::move() {
  const Operand& to = destination();
  if (source().mode == Mode::kAutoIncrement && source().reg == kStackPointer) {
    pop();
    return;
  }
  if (!instruction_.byte && !flags_live() && source().mode == Mode::kImmediate &&
      source().numeric && source().value == 0 && to.mode == Mode::kRegister &&
      to.reg != kStackPointer && !where(to.reg).in_memory) {
    const std::string reg = where(to.reg).word;
    emit("xor " + reg + ", " + reg);
    return;
  }
  binary("mov", true, false);
}

// "mov #1, rN; bic r2, rN" is how LLVM makes a carry's complement a value;
// ADC or SBB make it from the 8086 carry in one instruction.
bool Writer::carry_complement() {
  const Operand& target = destination();
  if (source().mode != Mode::kRegister || source().reg != kStatusRegister || instruction_.byte ||
      target.mode != Mode::kRegister || target.reg != code_.holds_one)
    return false;
  const Carry carry = code_.flags.carry;
  if (carry != Carry::kDirect && carry != Carry::kInverted) return false;
  const std::string place = where(target.reg).word;
  // 1 - CF where the carry is the 8086's, 1 - 1 + CF where it is inverted.
  wrapped(carry == Carry::kDirect ? "sbb " + place + ", 0" : "adc " + place + ", -1", true);
  return true;
}

// BIC is AND with the complement.
void Writer::bit_clear() {
  if (carry_complement()) return;
  const Operand& mask = source();
  if (mask.mode == Mode::kImmediate) {
    Statement with_complement = instruction_;
    Operand& complement = with_complement.operands[0];
    if (complement.numeric) {
      complement.value = ~complement.value & (instruction_.byte ? 0xFF : 0xFFFF);
      complement.expression = std::to_string(complement.value);
    } else if (!instruction_.byte) {
      complement.expression = "~(" + complement.expression + ")";
    } else {
      refuse("byte mask '" + complement.expression + "'");
    }
    Writer(with_complement, live_after_, code_).binary("and", true, true);
    return;
  }
  const Place place = source_place(mask);
  const std::string scratch = instruction_.byte ? "bl" : "bx";
  if (place.text != scratch) emit("mov " + scratch + ", " + place.text);
  bx_taken_ = true;
  emit("not " + scratch);
  const Operand& to_operand = destination();
  if (is_byteless_register(to_operand)) {
    binary_on_byteless("and", true, true, {scratch, PlaceKind::kRegister});
    return;
  }
  const Place to = word_destination(to_operand);
  wrapped("and " + to.text + ", " + scratch, true);
  clear_high_byte(to_operand, to);
}

void Writer::push() {
  if (instruction_.byte) refuse("byte push");
  const Operand& what = source();
  if (what.mode != Mode::kRegister && what.mode != Mode::kImmediate &&
      what.mode != Mode::kAbsolute && what.reg == kStackPointer)
    refuse("push of a stack operand");
  // An 8086 pushes SP as it stands after the decrement, later processors
  // before it.
  if (what.mode == Mode::kRegister && what.reg == kStackPointer) refuse("push of r1");
  const Place place = word_source(what);
  if (place.kind == PlaceKind::kImmediate) {
    emit("mov bx, " + place.text);
    emit("push bx");
  } else {
    emit("push " + place.text);
  }
  code_.bp_holds_sp = false;
}

void Writer::pop() {
  if (instruction_.byte) refuse("byte pop");
  const Operand& to = destination();
  if (to.mode != Mode::kRegister && to.mode != Mode::kAbsolute && to.reg == kStackPointer)
    refuse("pop into a stack operand");
  code_.bp_holds_sp = false;
  emit("pop " + word_destination(to).text);
}

void Writer::call_or_branch(const std::string& op) {
  const Operand& target = source();
  if (target.mode == Mode::kImmediate) {
    emit(op + " " + target.expression);
  } else {
    emit(op + " " + word_source(target).text);
  }
  if (op == "call") {
    code_.bp_holds_sp = false;
    code_.flags = {};
  }
}

void Writer::jump() {
  const std::string& name = instruction_.name;
  const FlagState& flags = code_.flags;
  std::string condition;
  auto need = [&](bool valid, const char* flag) {
    if (!valid) refuse(std::string("the ") + flag + " flag is read where it is not known");
  };
  if (name == "jmp") {
    condition = "jmp";
  } else if (name == "jeq" || name == "jz") {
    need(flags.zero, "zero");
    condition = "jz";
  } else if (name == "jne" || name == "jnz") {
    need(flags.zero, "zero");
    condition = "jnz";
  } else if (name == "jn") {
    need(flags.negative, "negative");
    condition = "js";
  } else if (name == "jge" || name == "jl") {
    need(flags.negative && flags.overflow, "negative and overflow");
    condition = name;
  } else {
    const bool when_set = name == "jc" || name == "jhs";
    switch (flags.carry) {
      case Carry::kDirect:
        condition = when_set ? "jc" : "jnc";
        break;
      case Carry::kInverted:
        condition = when_set ? "jnc" : "jc";
        break;
      case Carry::kNotZero:
        condition = when_set ? "jnz" : "jz";
        break;
      case Carry::kUnknown:
        refuse("the carry is read where it is not known");
    }
  }
  emit(condition + " " + source().expression);
}

void Writer::swap_bytes() {
  if (instruction_.byte) refuse("byte swpb");
  const Operand& target = destination();
  if (target.mode == Mode::kRegister) {
    const RegisterHome home = where(target.reg);
    if (!home.in_memory && !home.byte.empty()) {
      emit("xchg " + home.byte + ", " + high_byte_of(home.byte));
    } else if (home.base) {
      emit("xchg ax, " + home.word);
      emit("xchg al, ah");
      emit("xchg ax, " + home.word);
    } else {
      emit("mov bx, " + home.word);
      emit("xchg bl, bh");
      emit("mov " + home.word + ", bx");
    }
    return;
  }
  if (bx_taken_) refuse("no scratch register left");
  const Place place = word_destination(target);
  bx_taken_ = true;
  emit("mov bx, " + place.text);
  emit("xchg bl, bh");
  emit("mov " + place.text + ", bx");
}

// CBW sign-extends AL only, so the others pass through AX.
void Writer::sign_extend() {
  if (instruction_.byte) refuse("byte sxt");
  const Operand& target = destination();
  const Place place = word_destination(target);
  if (place.text == "ax") {
    emit("cbw");
  } else {
    emit("xchg ax, " + place.text);
    emit("cbw");
    emit("xchg ax, " + place.text);
  }
  if (flags_live()) {
    emit(is_register_place(place) ? "test " + place.text + ", " + place.text
                                  : "test " + place.text + ", 0FFFFh");
    set_flags(Carry::kNotZero, true, true, true);
  } else {
    code_.flags = {};
  }
}

// TST compares with zero: the carry set, the overflow clear.
void Writer::test() {
  const Operand& target = destination();
  if (target.mode == Mode::kRegister && !is_byteless_register(target) &&
      !is_memory_destination(target)) {
    const Place place = word_destination(target);
    emit("test " + place.text + ", " + place.text);
  } else {
    Statement compare = instruction_;
    compare.operands = {Operand{Mode::kImmediate, -1, "0", true, 0}, target};
    Writer(compare, live_after_, code_).binary("cmp", false, false);
  }
  set_flags(Carry::kInverted, true, true, true);
}

void Writer::clear() {
  Statement move_zero = instruction_;
  move_zero.name = "mov";
  move_zero.operands = {Operand{Mode::kImmediate, -1, "0", true, 0}, destination()};
  Writer(move_zero, live_after_, code_).move();
}

// INC and DEC leave the carry alone, so they stand in for ADD/SUB #1 only
// where no one reads the carry; twice for #2 only where no one reads the
// overflow either.
void Writer::step(bool up, int amount) {
  const Operand& target = destination();
  const bool register_target = target.mode == Mode::kRegister && !is_memory_destination(target) &&
                               !is_byteless_register(target) && target.reg != kStackPointer;
  const bool short_form =
      !live(kCarry) && (amount == 1 || (register_target && !instruction_.byte && !live(kOverflow)));
  if (short_form) {
    for (int i = 0; i < amount; ++i) unary(up ? "inc" : "dec", true, false);
    set_flags(Carry::kUnknown, true, true, amount == 1);
    return;
  }
  Statement with_immediate = instruction_;
  with_immediate.operands = {Operand{Mode::kImmediate, -1, std::to_string(amount), true, amount},
                             target};
  Writer(with_immediate, live_after_, code_).binary(up ? "add" : "sub", true, false);
  set_flags(up ? Carry::kDirect : Carry::kInverted, true, true, true);
}

// ADDC and SUBC (and RLC, ADC, SBC, which are forms of them): the carry
// goes in as ADC or SBB wants it, and the result's flags are an addition's
// or a subtraction's.
void Writer::with_carry(const std::string& op, bool subtraction, const Statement& instruction) {
  carry_in(subtraction);
  Writer(instruction, live_after_, code_).binary(op, true, false);
  set_flags(subtraction ? Carry::kInverted : Carry::kDirect, true, true, true);
}

void Writer::translate() {
  const std::string& name = instruction_.name;
  const InstructionInfo* info = instruction_info(name);
  if (info == nullptr) refuse("unknown instruction");
  if (static_cast<int>(instruction_.operands.size()) != info->operands)
    refuse("takes " + std::to_string(info->operands) + " operand(s)");
  if (info->operands > 0 && name != "push" && name != "call" && name != "br" && name[0] != 'j') {
    const Operand& target = destination();
    // LLVM changes the status register only through clrc and setc.
    if (target.mode == Mode::kRegister &&
        (target.reg == kStatusRegister || target.reg == kProgramCounter ||
         target.reg == kConstantGenerator))
      refuse("write to r" + std::to_string(target.reg));
  }
  if (name == "mov") {
    move();
  } else if (name == "add" && doubles()) {
    // ADD x, x as SHL x, 1: the same flags, and a memory operand only once.
    unary("shl", true, false, ", 1");
    set_flags(Carry::kDirect, true, true, true);
  } else if (name == "add") {
    binary("add", true, false);
    set_flags(Carry::kDirect, true, true, true);
  } else if (name == "addc") {
    with_carry("adc", false, instruction_);
  } else if (name == "subc") {
    with_carry("sbb", true, instruction_);
  } else if (name == "rla") {
    unary("shl", true, false, ", 1");
    set_flags(Carry::kDirect, true, true, true);
  } else if (name == "rlc") {
    with_carry("adc", false, with_source(destination()));
  } else if (name == "adc" || name == "sbc") {
    with_carry(name == "adc" ? "adc" : "sbb", name == "sbc",
               with_source(Operand{Mode::kImmediate, -1, "0", true, 0}));
  } else if (name == "sub") {
    binary("sub", true, false);
    set_flags(Carry::kInverted, true, true, true);
  } else if (name == "cmp") {
    binary("cmp", false, false);
    set_flags(Carry::kInverted, true, true, true);
  } else if (name == "bit") {
    binary("test", false, false);
    set_flags(Carry::kNotZero, true, true, true);
  } else if (name == "and") {
    binary("and", true, false);
    set_flags(Carry::kNotZero, true, true, true);
  } else if (name == "xor") {
    binary("xor", true, false);
    set_flags(Carry::kNotZero, true, true, false);
  } else if (name == "bis") {
    binary("or", true, true);
  } else if (name == "bic") {
    bit_clear();
  } else if (name == "rra") {
    unary("sar", true, false, ", 1");
    set_flags(Carry::kDirect, true, true, true);
  } else if (name == "rrc") {
    // RCR sets only the carry and the overflow.
    carry_in(false);
    unary("rcr", true, false, ", 1");
    set_flags(Carry::kDirect, false, false, false);
  } else if (name == "swpb") {
    swap_bytes();
  } else if (name == "sxt") {
    sign_extend();
  } else if (name == "push") {
    push();
  } else if (name == "pop") {
    pop();
  } else if (name == "call") {
    call_or_branch("call");
  } else if (name == "br") {
    call_or_branch("jmp");
  } else if (name == "ret") {
    emit("ret");
  } else if (name == "nop") {
    emit("nop");
  } else if (name == "clr") {
    clear();
  } else if (name == "clrc" || name == "setc") {
    emit(name == "clrc" ? "clc" : "stc");
    code_.flags.carry = Carry::kDirect;
  } else if (name == "inc" || name == "incd" || name == "dec" || name == "decd") {
    step(name[0] == 'i', name.back() == 'd' ? 2 : 1);
  } else if (name == "tst") {
    test();
  } else if (name == "inv") {
    if (flags_live()) {
      Statement with_ones = instruction_;
      with_ones.operands = {Operand{Mode::kImmediate, -1, instruction_.byte ? "255" : "0FFFFh",
                                    true, instruction_.byte ? 0xFF : 0xFFFF},
                            destination()};
      Writer(with_ones, live_after_, code_).binary("xor", true, false);
      set_flags(Carry::kNotZero, true, true, false);
    } else {
      unary("not", true, false);
    }
  } else if (name[0] == 'j') {
    jump();
  } else {
    refuse("not supported");
  }
}

}  // namespace

void translate_instruction(const Statement& instruction, unsigned live_after, CodeState& code) {
  Writer(instruction, live_after, code).translate();
  const bool sets_one = instruction.name == "mov" && !instruction.byte &&
                        instruction.operands[0].mode == Mode::kImmediate &&
                        instruction.operands[0].numeric && instruction.operands[0].value == 1 &&
                        instruction.operands[1].mode == Mode::kRegister;
  code.holds_one = sets_one ? instruction.operands[1].reg : -1;
}

void enter_block(CodeState& code) {
  code.bp_holds_sp = false;
  code.holds_one = -1;
  code.flags = {};
}

}  // namespace msp430_to_8086

namespace msp430_to_8086 {

// Each reader leaves the status word in BX and keeps every other register
// and the flags: the carry to bit 0 as the MSP430 means it, Z (ZF, 8086
// bit 6) to bit 1, N (SF, bit 7) to bit 2, V (OF, bit 11) to bit 8.
std::string status_reader_definitions(unsigned used) {
  if (used == 0) return "";
  constexpr const char* kEntry = "\tpushf\n\tpush ax\n\tpushf\n\tpop ax\n";
  std::string text;
  if (used & kStatusDirect)
    text += std::string("msp430_status_direct:\n") + kEntry + "\tjmp msp430_status_rest\n";
  if (used & kStatusInverted)
    text += std::string("msp430_status_inverted:\n") + kEntry +
            "\txor al, 1\n\tjmp msp430_status_rest\n";
  if (used & kStatusNotZero)
    text += std::string("msp430_status_not_zero:\n") + kEntry +
            "\tand al, 0FEh\n\ttest al, 40h\n\tjnz msp430_status_rest\n\tor al, 1\n";
  // SF and ZF rotate from bits 7 and 6 of the byte to 2 and 1.
  text +=
      "msp430_status_rest:\n"
      "\tmov bl, al\n\tand bl, 0C0h\n\trol bl, 1\n\trol bl, 1\n\trol bl, 1\n"
      "\tand al, 1\n\tor bl, al\n"
      "\tmov bh, ah\n\tand bh, 8\n\tshr bh, 1\n\tshr bh, 1\n\tshr bh, 1\n"
      "\tpop ax\n\tpopf\n\tret\n";
  return text;
}

}  // namespace msp430_to_8086
