#include "write/emitters.h"

#include "write/writer.h"

namespace msp430_to_8086 {

namespace {

bool is_bx(const Operand86& operand) {
  return is_register(operand) && operand.reg == Reg::kBx;
}

// INC and DEC leave the carry alone, so they stand in for ADD or SUB of 1
// where no one reads the carry; twice for 2 only in a register and where no
// one reads the overflow either.
bool stepped(Writer& writer, const char* op) {
  if (writer.live(kCarry)) return false;
  const bool one = writer.numeric_immediate(writer.source(), 1);
  const bool two = writer.numeric_immediate(writer.source(), 2) && !writer.byte() &&
                   writer.in_register(writer.destination()) && !writer.live(kOverflow);
  if (!one && !two) return false;
  writer.unary(op);
  if (two) writer.unary(op);
  writer.set_producer(two ? Producer::kDoubleStep : Producer::kStep);
  return true;
}

// "mov #1, rN; bic r2, rN" is how LLVM makes a carry's complement a value;
// ADC or SBB make it from the 8086 carry in one instruction.
bool carry_complement(Writer& writer) {
  const Operand& target = writer.destination();
  if (writer.source().mode != Mode::kRegister || writer.source().reg != kStatusRegister ||
      writer.byte() || target.mode != Mode::kRegister || target.reg != writer.code().holds_one)
    return false;
  const Carry carry = writer.code().flags.carry;
  if (carry != Carry::kDirect && carry != Carry::kInverted) return false;
  // 1 - CF where the carry is the 8086's, 1 - 1 + CF where it is inverted.
  const Operand86 place = writer.take_home(target.reg);
  if (carry == Carry::kDirect) {
    writer.emit_keeping_flags("sbb", place, immediate_operand("0"));
  } else {
    writer.emit_keeping_flags("adc", place, immediate_operand("-1"));
  }
  return true;
}

// ADDC and SUBC: the carry goes in as ADC or SBB wants it.
void with_carry(Writer& writer, const char* op, bool subtraction) {
  writer.carry_in(subtraction);
  writer.binary(op, true, false);
}

// The status word's used bits made in their register itself.
bool status_into_register(Writer& writer) {
  const Operand& from = writer.source();
  const Operand& to = writer.destination();
  return !writer.byte() && from.mode == Mode::kRegister && from.reg == kStatusRegister &&
         writer.in_register(to) && writer.status_bits_into(writer.home(to.reg));
}

// MOV #0 into a register is XOR where no one reads the flags it changes.
bool zero_by_xor(Writer& writer) {
  const Operand& to = writer.destination();
  if (writer.byte() || writer.flags_live() || !writer.numeric_immediate(writer.source(), 0) ||
      !writer.in_register(to))
    return false;
  const Operand86 reg = writer.home(to.reg);
  writer.emit("xor", reg, reg);
  writer.set_producer(Producer::kUnknown);
  return true;
}

// A move between AX and another register whose source no one reads after
// is XCHG, one byte.
bool exchange_with_ax(Writer& writer) {
  const Operand& from = writer.source();
  const Operand& to = writer.destination();
  if (writer.byte() || from.mode != Mode::kRegister || from.reg < 4 || to.mode != Mode::kRegister ||
      to.reg < 4 || !writer.in_register(from) || !writer.in_register(to) ||
      (writer.code().registers_live_after & (1u << from.reg)) != 0)
    return false;
  const Operand86 source = writer.home(from.reg);
  const Operand86 target = writer.home(to.reg);
  if (source.reg == target.reg || (source.reg != Reg::kAx && target.reg != Reg::kAx)) return false;
  writer.emit("xchg", source.reg == Reg::kAx ? target : source, register_operand(Reg::kAx));
  return true;
}

// mov.b #x, rN into a memory home whose high byte is read is one word move.
bool byte_immediate_as_word(Writer& writer) {
  const Operand& from = writer.source();
  const Operand& to = writer.destination();
  if (!writer.byte() || from.mode != Mode::kImmediate || !from.numeric ||
      to.mode != Mode::kRegister || !writer.in_memory(to) || !writer.high_byte_used())
    return false;
  const std::string value = std::to_string(from.value & 0xFF);
  const Operand86 home = writer.take_home(to.reg);
  if (value == "0" && !writer.flags_live()) {
    writer.emit("and", home, immediate_operand("0"));
    writer.set_producer(Producer::kUnknown);
  } else {
    writer.emit("mov", home, immediate_operand(value));
  }
  return true;
}

// mov.b rN, rN only clears the high byte, where one reads it.
bool zero_extension_in_place(Writer& writer) {
  const Operand& to = writer.destination();
  if (!writer.byte() || !writer.doubles() || writer.byteless(to)) return false;
  writer.clear_high_byte(to, writer.place(to));
  return true;
}

// A memory word made 0 or -1 is AND or OR with a sign-extended byte: a byte
// shorter than MOV's whole word of immediate.
bool zeros_or_ones_by_logic(Writer& writer) {
  const bool all_zeros = writer.numeric_immediate(writer.source(), 0);
  const bool all_ones = writer.numeric_immediate(writer.source(), -1);
  if (writer.byte() || writer.flags_live() || !(all_zeros || all_ones) ||
      !writer.in_memory(writer.destination()))
    return false;
  writer.binary_from(all_zeros ? "and" : "or", immediate_operand(all_zeros ? "0" : "-1"), true,
                     false);
  writer.set_producer(Producer::kUnknown);
  return true;
}

}  // namespace

void write_mov(Writer& writer) {
  if (status_into_register(writer) || zero_by_xor(writer) || exchange_with_ax(writer) ||
      byte_immediate_as_word(writer) || zero_extension_in_place(writer) ||
      zeros_or_ones_by_logic(writer))
    return;
  writer.binary("mov", true, false);
}

void write_add(Writer& writer) {
  if (writer.doubles()) {
    // ADD x, x as SHL x, 1: the same flags, and a memory operand only once.
    writer.unary("shl", ", 1");
    return;
  }
  if (stepped(writer, "inc")) return;
  writer.binary("add", true, false);
}

void write_addc(Writer& writer) {
  with_carry(writer, "adc", false);
}

void write_sub(Writer& writer) {
  if (stepped(writer, "dec")) return;
  writer.binary("sub", true, false);
}

void write_subc(Writer& writer) {
  with_carry(writer, "sbb", true);
}

// CMP #0 with a register is TEST: the carry clear, which the MSP430 reads
// inverted as set, and the overflow clear, as CMP #0 leaves them.
void write_cmp(Writer& writer) {
  const Operand& target = writer.destination();
  if (writer.numeric_immediate(writer.source(), 0) && writer.in_register(target) &&
      !writer.byteless(target)) {
    const Operand86 place = writer.place(target);
    writer.emit("test", place, place);
    return;
  }
  writer.binary("cmp", false, false);
}

void write_bit(Writer& writer) {
  writer.binary("test", false, false);
}

void write_and(Writer& writer) {
  writer.binary("and", true, false);
}

// XOR with all ones is NOT where no one reads the flags.
void write_xor(Writer& writer) {
  if (!writer.flags_live() && writer.numeric_immediate(writer.source(), -1)) {
    writer.unary("not");
    writer.set_producer(Producer::kUnknown);
    return;
  }
  writer.binary("xor", true, false);
}

// BIC is AND with the complement, the flags kept.
void write_bic(Writer& writer) {
  if (carry_complement(writer)) return;
  const Operand& mask = writer.source();
  if (mask.mode == Mode::kImmediate && mask.numeric) {
    const long complement = ~mask.value & (writer.byte() ? 0xFF : 0xFFFF);
    writer.binary_from("and", immediate_operand(std::to_string(complement)), true, true);
    return;
  }
  const Operand86 value = writer.read(mask);
  const Operand86 scratch = is_bx(value) ? value : writer.into_scratch(value);
  writer.emit("not", scratch);
  writer.binary_from("and", scratch, true, true);
}

void write_bis(Writer& writer) {
  writer.binary("or", true, true);
}

void write_rra(Writer& writer) {
  writer.unary("sar", ", 1");
}

void write_rrc(Writer& writer) {
  writer.carry_in(false);
  writer.unary("rcr", ", 1");
}

// The value goes through BX, taken before the address is made, so that the
// address cannot be built in BX.
void write_swpb(Writer& writer) {
  const Operand& target = writer.destination();
  if (target.mode == Mode::kRegister) {
    const Operand86 home = writer.take_home(target.reg);
    if (is_register(home) && has_byte_halves(home.reg)) {
      writer.emit("xchg", low_byte(home), high_byte(home));
    } else if (is_register(home)) {
      const Operand86 ax = register_operand(Reg::kAx);
      writer.emit("xchg", ax, home);
      writer.emit("xchg al, ah");
      writer.emit("xchg", ax, home);
    } else {
      const Operand86 bx = writer.take_bx();
      writer.emit("mov", bx, home);
      writer.emit("xchg bl, bh");
      writer.emit("mov", home, bx);
    }
    return;
  }
  const Operand86 bx = writer.take_bx();
  const Operand86 place = writer.place(target);
  writer.emit("mov", bx, place);
  writer.emit("xchg bl, bh");
  writer.emit("mov", place, bx);
}

// CBW sign-extends AL only, so the others pass through AX.
void write_sxt(Writer& writer) {
  const Operand86 place = writer.place(writer.destination());
  if (is_register(place) && place.reg == Reg::kAx) {
    writer.emit("cbw");
  } else {
    const Operand86 ax = register_operand(Reg::kAx);
    writer.emit("xchg", ax, place);
    writer.emit("cbw");
    writer.emit("xchg", ax, place);
  }
  if (!writer.flags_live()) {
    writer.set_producer(Producer::kUnknown);
  } else if (is_register(place)) {
    writer.emit("test", place, place);
  } else {
    writer.emit("test", place, immediate_operand("0FFFFh"));
  }
}

// The 8086 has no PUSH of an immediate. A slot's save pushes any word: the
// slot is the register from then on.
void write_push(Writer& writer) {
  if (writer.code().saves_slot) {
    if (!writer.code().slots_gathered) writer.emit("push bx");
    stack_moved(writer.code());
    return;
  }
  const Operand86 value = writer.read(writer.source());
  if (is_immediate(value)) {
    const Operand86 bx = writer.take_bx();
    writer.emit("mov", bx, value);
    writer.emit("push", bx);
  } else {
    writer.emit("push", value);
  }
  stack_moved(writer.code());
}

// A slot's restore drops it: the caller's value never left its own home.
void write_pop(Writer& writer) {
  stack_moved(writer.code());
  if (writer.code().saves_slot) {
    if (!writer.code().slots_gathered) writer.emit("pop bx");
    return;
  }
  writer.emit("pop", writer.place(writer.destination()));
}

void write_call(Writer& writer) {
  writer.emit("call", writer.read(writer.source()));
  bp_lost(writer.code());
}

void write_branch(Writer& writer) {
  writer.emit("jmp", writer.read(writer.source()));
}

void write_return(Writer& writer) {
  writer.emit("ret");
}

void write_jump(Writer& writer) {
  const std::string& name = writer.instruction().name;
  const FlagState& flags = writer.code().flags;
  auto need = [&](bool valid, const char* flag) {
    if (!valid) writer.refuse(std::string("the ") + flag + " flag is read where it is not known");
  };
  std::string condition = name;
  if (name == "jz" || name == "jnz") {
    need(flags.zero, "zero");
  } else if (name == "jn") {
    need(flags.negative, "negative");
    condition = "js";
  } else if (name == "jge" || name == "jl") {
    need(flags.negative && flags.overflow, "negative and overflow");
  } else if (name == "jc" || name == "jnc") {
    const bool when_set = name == "jc";
    switch (flags.carry) {
      case Carry::kDirect:
        break;
      case Carry::kInverted:
        condition = when_set ? "jnc" : "jc";
        break;
      case Carry::kNotZero:
        condition = when_set ? "jnz" : "jz";
        break;
      case Carry::kUnknown:
        writer.refuse("the carry is read where it is not known");
    }
  }
  writer.emit(condition + " " + writer.nasm_text(writer.source()));
}

void write_clrc(Writer& writer) {
  writer.emit("clc");
}

void write_setc(Writer& writer) {
  writer.emit("stc");
}

void write_nop(Writer& writer) {
  writer.emit("nop");
}

}  // namespace msp430_to_8086
