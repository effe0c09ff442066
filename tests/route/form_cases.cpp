#include "form_cases.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "read/rewrite.h"

namespace route {

namespace {

using msp430_to_8086::Form;
using msp430_to_8086::OperandClass;

constexpr int kFirstRegister = 4;
constexpr int kLastRegister = 15;
constexpr int kRegisterCount = kLastRegister - kFirstRegister + 1;

std::string hex(unsigned value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

std::string reg(int number) {
  return "r" + std::to_string(number);
}

// One routine under construction: its lines, the registers that must hold
// pointers, and the registers that the body must not change as values.
class Builder {
 public:
  Builder(std::mt19937& random, std::string name, const Form* form = nullptr) : random_(random) {
    case_.name = std::move(name);
    case_.form = form;
  }

  std::mt19937& random() { return random_; }
  FormCase& result() { return case_; }

  void line(const std::string& text) { case_.body += "\t" + text + "\n"; }

  int any_register() { return kFirstRegister + static_cast<int>(random_() % kRegisterCount); }

  // A register that holds no pointer, to be written as a value.
  int value_register() {
    for (;;) {
      const int number = any_register();
      if ((case_.pointers & (1u << number)) == 0) return number;
    }
  }

  int pointer_register() {
    const int number = any_register();
    case_.pointers |= 1u << number;
    return number;
  }

  // An operand of the class, for a word or byte access.
  std::string operand(unsigned operand_class, bool byte) {
    switch (operand_class) {
      case msp430_to_8086::kRegisterOperand:
        return reg(any_register());
      case msp430_to_8086::kStackPointerOperand:
        return "r1";
      case msp430_to_8086::kStatusWordOperand:
        return "r2";
      case msp430_to_8086::kIndexedOperand:
        return std::to_string(displacement(byte)) + "(" + reg(pointer_register()) + ")";
      case msp430_to_8086::kStackSlot:
        // Above the return address, in the stack window.
        return std::to_string(2 + 2 * static_cast<int>(random_() % 15) +
                              (byte ? static_cast<int>(random_() % 2) : 0)) +
               "(r1)";
      case msp430_to_8086::kIndirectOperand:
        return "@" + reg(pointer_register());
      case msp430_to_8086::kIncrementOperand:
        return "@" + reg(pointer_register()) + "+";
      case msp430_to_8086::kImmediateOperand:
        return "#" + std::to_string(immediate());
      case msp430_to_8086::kAbsoluteOperand:
        return "&" + hex(kDataWindow + 0x20 + 2 * (random_() % 16) + (byte ? random_() % 2 : 0));
      default:
        break;
    }
    throw std::logic_error("no operand of this class");
  }

  // A flag-setting instruction that leaves every flag known to the
  // translator, in one of the carry's meanings.
  // With `carry_read`, a setter whose carry is a carry: after BIT and AND
  // it means "not zero", which the translator refuses where it is read.
  void set_flags(bool byte, bool carry_read = false) {
    static constexpr const char* kSetters[] = {"cmp", "add", "sub", "bit", "and"};
    const std::string setter = kSetters[random_() % (carry_read ? 3 : 5)];
    const bool writes = setter == "add" || setter == "sub" || setter == "and";
    const int from = any_register();
    const int to = writes ? value_register() : any_register();
    line(setter + (byte ? ".b\t" : "\t") + reg(from) + ", " + reg(to));
  }

 private:
  int displacement(bool byte) {
    const int even = -8 + 2 * static_cast<int>(random_() % 12);
    return byte ? even + static_cast<int>(random_() % 2) : even;
  }

  long immediate() {
    static constexpr long kEdges[] = {0, 1, 2, 4, 8, -1, 0x7F, 0x80, 0xFF, 0x7FFF, -0x8000, 0x100};
    if (random_() % 2 == 0) return kEdges[random_() % 12];
    return static_cast<long>(random_() % 0x10000) - 0x8000;
  }

  std::mt19937& random_;
  FormCase case_;
};

// The classes of a mask, one by one.
std::vector<unsigned> classes_of(unsigned mask) {
  std::vector<unsigned> classes;
  for (unsigned bit = 1; bit <= msp430_to_8086::kLabelOperand; bit <<= 1)
    if (mask & bit) classes.push_back(bit);
  return classes;
}

constexpr const char* kConditions[] = {"jz", "jnz", "jc", "jnc", "jn", "jge", "jl"};

// Reads one flag through a conditional jump into the output block's last
// word: 1 where the jump is taken, 2 where not.
void read_by_jump(Builder& builder, const std::string& condition) {
  const std::string taken = ".L" + builder.result().name + "_taken";
  const std::string done = ".L" + builder.result().name + "_done";
  builder.line(condition + "\t" + taken);
  builder.line("mov\t#2, &" + hex(kOutputStatus + 2));
  builder.line("jmp\t" + done);
  builder.result().body += taken + ":\n";
  builder.line("mov\t#1, &" + hex(kOutputStatus + 2));
  builder.result().body += done + ":\n";
}

enum class Reading { kDead, kStatus, kJump, kStatusBits };

// Takes one flag or two from the status word as LLVM does, so that only
// those bits of it are used: the translator makes them in line.
void read_status_bits(Builder& builder) {
  static constexpr const char* kExtractions[][3] = {
      {"and\t#1, ", nullptr, nullptr},    // C
      {"rra\t", "and\t#1, ", nullptr},    // Z
      {"rra\t", "rra\t", "and\t#1, "},    // N
      {"swpb\t", "and\t#1, ", nullptr},   // V
      {"and\t#3, ", nullptr, nullptr},    // C and Z
      {"and\t#260, ", nullptr, nullptr},  // N and V
  };
  const std::string value = reg(builder.value_register());
  builder.line("mov\tr2, " + value);
  for (const char* step : kExtractions[builder.random()() % 6])
    if (step != nullptr) builder.line(step + value);
}

// The flags after the instruction read as `reading` says.
void read_flags(Builder& builder, Reading reading) {
  if (reading == Reading::kStatus) {
    builder.line("mov\tr2, &" + hex(kOutputStatus));
    builder.result().reads_status = true;
  } else if (reading == Reading::kJump) {
    read_by_jump(builder, kConditions[builder.random()() % 7]);
  } else if (reading == Reading::kStatusBits) {
    read_status_bits(builder);
  }
}

// SP as a destination takes an even value near itself, as the MSP430's SP
// has no bit 0.
std::string stack_pointer_source(Builder& builder, unsigned source_class,
                                 const std::string& mnemonic) {
  if (source_class == msp430_to_8086::kRegisterOperand) {
    const int scratch = builder.value_register();
    builder.line("mov\tr1, " + reg(scratch));
    builder.line("sub\t#" + std::to_string(2 * (1 + builder.random()() % 8)) + ", " + reg(scratch));
    return reg(scratch);
  }
  // Down only: what lies below SP is free for the 8086 code's own calls.
  const int step = 2 * (1 + static_cast<int>(builder.random()() % 8));
  return "#" + std::to_string(mnemonic == "sub" ? step : -step);
}

FormCase generic_case(std::mt19937& random, const std::string& name, const Form& form, bool byte,
                      unsigned source_class, unsigned destination_class, Reading reading) {
  Builder builder(random, name, &form);
  FormCase& result = builder.result();
  result.byte = byte;
  result.source_class = source_class;
  result.destination_class = destination_class;
  std::string source;
  std::string destination;
  if (destination_class != 0) destination = builder.operand(destination_class, byte);
  if (destination_class == msp430_to_8086::kStackPointerOperand) {
    source = stack_pointer_source(builder, source_class, form.mnemonic);
  } else if (source_class != 0) {
    source = builder.operand(source_class, byte);
  }
  // A register destination that is a pointer elsewhere in the instruction
  // may change only by the instruction itself.
  builder.set_flags(byte, (form.reads & msp430_to_8086::kCarry) != 0);
  std::string operands = source;
  if (!destination.empty()) operands += (operands.empty() ? "" : ", ") + destination;
  builder.line(std::string(form.mnemonic) + (byte ? ".b" : "") +
               (operands.empty() ? "" : "\t" + operands));
  read_flags(builder, reading);
  return result;
}

// Forms whose operands name code: calls and branches go through a routine
// or a label of the case's own, by every mode of the row. The registers
// that held code addresses are cleared after, as the two machines place
// code apart.
FormCase transfer_case(std::mt19937& random, const std::string& name, const Form& form,
                       unsigned source_class) {
  Builder builder(random, name, &form);
  FormCase& result = builder.result();
  result.source_class = source_class;
  const bool call = std::string(form.mnemonic) == "call";
  const std::string target = call ? name + "_callee" : ".L" + name + "_target";
  const std::string table = name + "_table";
  result.data = table + ":\n\t.short\t" + target + "\n";
  // Not r12 or r13, in which the callee returns.
  static constexpr int kHolders[] = {4, 5, 6, 7, 8, 9, 10, 11, 14, 15};
  const int holder = kHolders[random() % 10];
  std::string operand;
  switch (source_class) {
    case msp430_to_8086::kImmediateOperand:
      operand = "#" + target;
      break;
    case msp430_to_8086::kRegisterOperand:
      builder.line("mov\t#" + target + ", " + reg(holder));
      operand = reg(holder);
      break;
    case msp430_to_8086::kIndexedOperand:
      builder.line("mov\t#" + table + "-4, " + reg(holder));
      operand = "4(" + reg(holder) + ")";
      break;
    case msp430_to_8086::kIndirectOperand:
      builder.line("mov\t#" + table + ", " + reg(holder));
      operand = "@" + reg(holder);
      break;
    case msp430_to_8086::kAbsoluteOperand:
      operand = "&" + table;
      break;
    default:
      throw std::logic_error("no transfer of this class");
  }
  builder.line(std::string(form.mnemonic) + "\t" + operand);
  if (!call) {
    builder.line("mov\t#7, r12");
    result.body += target + ":\n";
  }
  builder.line("mov\t#0, " + reg(holder));
  if (call) {
    // The callee returns a value in r12 and r13, as the calling convention
    // has it (r11, a scratch register, carries nothing back).
    result.routines = target + ":\n\txor\tr13, r12\n\tmov\tr12, r13\n\tinc\tr13\n\tret\n";
  }
  return result;
}

// Jumps after each kind of flag-setting instruction, taken and not.
FormCase jump_case(std::mt19937& random, const std::string& name, const Form& form) {
  Builder builder(random, name, &form);
  FormCase& result = builder.result();
  result.source_class = msp430_to_8086::kLabelOperand;
  const bool byte = random() % 4 == 0;
  builder.set_flags(byte);
  if (std::string(form.mnemonic) == "jmp") {
    const std::string over = ".L" + name + "_over";
    builder.line("jmp\t" + over);
    builder.line("mov\t#9, r12");
    result.body += over + ":\n";
  } else {
    read_by_jump(builder, form.mnemonic);
  }
  return result;
}

// Forms without operands: clrc, setc and nop, each between a flag-setting
// instruction and a reading of the flags; ret ends every case.
FormCase bare_case(std::mt19937& random, const std::string& name, const Form& form,
                   Reading reading) {
  Builder builder(random, name, &form);
  FormCase& result = builder.result();
  builder.set_flags(false);
  builder.line(form.mnemonic);
  if (reading == Reading::kStatus) {
    builder.line("mov\tr2, &" + hex(kOutputStatus));
    result.reads_status = true;
  } else {
    // The carry as set goes into a sum.
    const int from = builder.any_register();
    builder.line("addc\t" + reg(from) + ", " + reg(builder.value_register()));
  }
  return result;
}

// pop reads what a push or a lowered SP left, never the return address.
FormCase pop_case(std::mt19937& random, const std::string& name, const Form& form,
                  unsigned destination_class) {
  Builder builder(random, name, &form);
  FormCase& result = builder.result();
  result.destination_class = destination_class;
  const std::string destination = builder.operand(destination_class, false);
  if (random() % 2 == 0) {
    builder.line("push\t" + reg(builder.any_register()));
  } else {
    builder.line("sub\t#4, r1");
  }
  builder.line("pop\t" + destination);
  return result;
}

bool transfers(const Form& form) {
  const std::string mnemonic = form.mnemonic;
  return mnemonic == "call" || mnemonic == "br";
}

bool takes_size(const Form& form, bool byte) {
  return (form.sizes & (byte ? msp430_to_8086::kByteSize : msp430_to_8086::kWordSize)) != 0;
}

// Byte instructions cannot name SP; the status word they read as its low
// byte.
bool byte_class(unsigned operand_class) {
  return operand_class != msp430_to_8086::kStackPointerOperand;
}

}  // namespace

std::vector<FormCase> form_cases(std::mt19937& random) {
  std::vector<FormCase> cases;
  int number = 0;
  auto next_name = [&] { return "form_case_" + std::to_string(number++); };
  for (const Form* form = msp430_to_8086::forms_begin(); form != msp430_to_8086::forms_end();
       ++form) {
    const std::string mnemonic = form->mnemonic;
    if (form->sources == msp430_to_8086::kLabelOperand) {
      for (int i = 0; i < 12; ++i) cases.push_back(jump_case(random, next_name(), *form));
      continue;
    }
    if (transfers(*form)) {
      for (unsigned source_class : classes_of(form->sources))
        cases.push_back(transfer_case(random, next_name(), *form, source_class));
      continue;
    }
    if (mnemonic == "ret") continue;  // every case ends with it
    if (form->sources == 0 && form->destinations == 0) {
      for (Reading reading : {Reading::kDead, Reading::kStatus})
        for (int i = 0; i < 2; ++i) cases.push_back(bare_case(random, next_name(), *form, reading));
      continue;
    }
    if (mnemonic == "pop") {
      for (unsigned destination_class : classes_of(form->destinations))
        for (int i = 0; i < 3; ++i)
          cases.push_back(pop_case(random, next_name(), *form, destination_class));
      continue;
    }
    const std::vector<unsigned> sources =
        form->sources == 0 ? std::vector<unsigned>{0} : classes_of(form->sources);
    const std::vector<unsigned> destinations =
        form->destinations == 0 ? std::vector<unsigned>{0} : classes_of(form->destinations);
    for (bool byte : {false, true}) {
      if (!takes_size(*form, byte)) continue;
      for (unsigned source_class : sources) {
        for (unsigned destination_class : destinations) {
          if (byte && (!byte_class(source_class) || !byte_class(destination_class))) continue;
          // SP takes only an even value near its own: a register or an
          // immediate made so.
          if (destination_class == msp430_to_8086::kStackPointerOperand &&
              source_class != msp430_to_8086::kRegisterOperand &&
              source_class != msp430_to_8086::kImmediateOperand)
            continue;
          for (Reading reading :
               {Reading::kDead, Reading::kStatus, Reading::kJump, Reading::kStatusBits})
            cases.push_back(generic_case(random, next_name(), *form, byte, source_class,
                                         destination_class, reading));
        }
      }
    }
  }
  // mov.b rN, rN, which only clears the high byte, in every register's home.
  const Form* mov = msp430_to_8086::forms_begin();
  for (int number = kFirstRegister; number <= kLastRegister; ++number) {
    Builder builder(random, next_name(), mov);
    FormCase& result = builder.result();
    result.byte = true;
    result.source_class = msp430_to_8086::kRegisterOperand;
    result.destination_class = msp430_to_8086::kRegisterOperand;
    builder.line("mov.b\t" + reg(number) + ", " + reg(number));
    cases.push_back(result);
  }
  // A move between r12 and another register whose source is set again
  // after, which no one reads in between: XCHG with AX where both are
  // registers.
  for (int other : {4, 9, 10, 11, 13, 14, 15}) {
    for (bool into_r12 : {false, true}) {
      Builder builder(random, next_name(), mov);
      FormCase& result = builder.result();
      result.source_class = msp430_to_8086::kRegisterOperand;
      result.destination_class = msp430_to_8086::kRegisterOperand;
      const int from = into_r12 ? other : 12;
      const int to = into_r12 ? 12 : other;
      builder.line("mov\t" + reg(from) + ", " + reg(to));
      builder.line("mov\t#4660, " + reg(from));
      cases.push_back(result);
    }
  }
  // r12 as an address that nothing reads after, set again straight after:
  // its value goes into BX by XCHG, but for an instruction that takes it
  // twice.
  for (const char* use : {"mov\t@r12, r13", "add\t2(r12), r14", "mov\t@r12+, r9", "mov.b\t@r12, r4",
                          "cmp\t#7, 4(r12)", "mov\t@r12, 2(r12)"}) {
    Builder builder(random, next_name(), mov);
    FormCase& result = builder.result();
    result.pointers |= 1u << 12;
    result.source_class = msp430_to_8086::kIndirectOperand;
    result.destination_class = msp430_to_8086::kRegisterOperand;
    builder.line(use);
    builder.line("mov\t#4660, r12");
    cases.push_back(result);
  }
  // The carry made a value: mov #1, rN; bic r2, rN.
  const Form* bic = msp430_to_8086::forms_begin();
  while (std::string(bic->mnemonic) != "bic") ++bic;
  for (int i = 0; i < 6; ++i) {
    Builder builder(random, next_name(), bic);
    FormCase& result = builder.result();
    result.source_class = msp430_to_8086::kStatusWordOperand;
    result.destination_class = msp430_to_8086::kRegisterOperand;
    builder.set_flags(false);
    const int value = builder.value_register();
    builder.line("mov\t#1, " + reg(value));
    builder.line("bic\tr2, " + reg(value));
    cases.push_back(result);
  }
  return cases;
}

std::vector<FormCase> emulated_cases(std::mt19937& random) {
  static constexpr unsigned kDestinations[] = {
      msp430_to_8086::kRegisterOperand, msp430_to_8086::kIndexedOperand, msp430_to_8086::kStackSlot,
      msp430_to_8086::kAbsoluteOperand};
  std::vector<FormCase> cases;
  int number = 0;
  for (const std::string& mnemonic : msp430_to_8086::emulated_mnemonics()) {
    for (bool byte : {false, true}) {
      for (unsigned destination_class : kDestinations) {
        for (Reading reading :
             {Reading::kDead, Reading::kStatus, Reading::kJump, Reading::kStatusBits}) {
          Builder builder(random, "emulated_" + std::to_string(number++));
          FormCase& result = builder.result();
          result.mnemonic = mnemonic;
          result.byte = byte;
          result.destination_class = destination_class;
          const std::string destination = builder.operand(destination_class, byte);
          builder.set_flags(byte);
          builder.line(mnemonic + (byte ? ".b\t" : "\t") + destination);
          read_flags(builder, reading);
          cases.push_back(result);
        }
      }
    }
  }
  // mov @r1+, rN is pop rN.
  for (int i = 0; i < 4; ++i) {
    Builder builder(random, "emulated_" + std::to_string(number++));
    builder.result().mnemonic = "mov @r1+";
    builder.line("push\t" + reg(builder.any_register()));
    builder.line("mov\t@r1+, " + reg(builder.any_register()));
    cases.push_back(builder.result());
  }
  return cases;
}

std::vector<FormCase> random_sequences(std::mt19937& random, int count) {
  // Pointers stay in three registers, which the sequence only steps on.
  static constexpr int kPointers[] = {9, 13, 15};
  static constexpr const char* kMnemonics[] = {"mov", "add",  "addc", "sub",  "subc", "cmp",
                                               "bit", "and",  "xor",  "bic",  "bis",  "rra",
                                               "rrc", "swpb", "sxt",  "push", "pop"};
  std::vector<FormCase> cases;
  for (int n = 0; n < count; ++n) {
    Builder builder(random, "sequence_" + std::to_string(n));
    FormCase& result = builder.result();
    for (int pointer : kPointers) result.pointers |= 1u << pointer;
    auto value = [&] { return reg(builder.value_register()); };
    // A byte step would leave a pointer odd for the word accesses after it,
    // which the MSP430 makes at the even address below and the 8086 does
    // not: LLVM keeps word accesses aligned, so byte forms do not step.
    auto source = [&](bool byte) {
      switch (random() % (byte ? 4 : 5)) {
        case 0:
          return "#" + std::to_string(static_cast<int>(random() % 0x10000) - 0x8000);
        case 1:
          return std::to_string(2 * (random() % 4)) + "(" + reg(kPointers[random() % 3]) + ")";
        case 4:
          return "@" + reg(kPointers[random() % 3]) + "+";
        default:
          return value();
      }
    };
    auto destination = [&] {
      if (random() % 4 == 0)
        return std::to_string(2 * (random() % 4)) + "(" + reg(kPointers[random() % 3]) + ")";
      return value();
    };
    builder.set_flags(false);
    const int length = 2 + static_cast<int>(random() % 6);
    const bool branch = random() % 2 == 0;
    const int branch_at = static_cast<int>(random() % length);
    int pushed = 0;
    for (int i = 0; i < length; ++i) {
      if (branch && i == branch_at) {
        builder.line(std::string(kConditions[random() % 7]) + "\t.L" + result.name + "_skip");
      }
      const std::string mnemonic = kMnemonics[random() % 17];
      const bool byte = mnemonic != "swpb" && mnemonic != "sxt" && mnemonic != "push" &&
                        mnemonic != "pop" && random() % 3 == 0;
      const std::string suffix = byte ? ".b\t" : "\t";
      if (mnemonic == "push") {
        builder.line("push\t" +
                     (random() % 2 ? value() : "#" + std::to_string(random() % 0x10000)));
        ++pushed;
      } else if (mnemonic == "pop") {
        if (pushed == 0) builder.line("push\t" + value());
        pushed = pushed == 0 ? 0 : pushed - 1;
        builder.line("pop\t" + value());
      } else if (mnemonic == "rra" || mnemonic == "rrc" || mnemonic == "swpb" ||
                 mnemonic == "sxt") {
        builder.line(mnemonic + suffix + destination());
      } else {
        builder.line(mnemonic + suffix + source(byte) + ", " + destination());
      }
    }
    if (branch) result.body += ".L" + result.name + "_skip:\n";
    // A flag-setting instruction after any label, then the status word.
    builder.line(std::string(random() % 2 ? "add\t" : "cmp\t") + value() + ", " + value());
    builder.line("mov\tr2, &" + hex(kOutputStatus));
    result.reads_status = true;
    cases.push_back(result);
  }
  return cases;
}

std::vector<FormCase> stack_address_cases(std::mt19937& random) {
  static constexpr int kHomes[] = {12, 13, 14, 4, 9, 15, 11};
  std::vector<FormCase> cases;
  for (int home : kHomes) {
    for (int i = 0; i < 3; ++i) {
      Builder builder(random, "stack_address_" + std::to_string(cases.size()));
      FormCase& result = builder.result();
      result.mnemonic = "mov r1 and add";
      // Above the return address, in the stack window.
      const int offset = 2 + 2 * static_cast<int>(random() % 15);
      builder.line("mov\tr1, " + reg(home));
      builder.line("add\t#" + std::to_string(offset) + ", " + reg(home));
      int target = builder.value_register();
      while (target == home) target = builder.value_register();
      builder.line("mov\t@" + reg(home) + ", " + reg(target));
      cases.push_back(result);
    }
  }
  return cases;
}

// What a body's text shows of its use of the stack.
bool mentions_any(const std::string& body, std::initializer_list<const char*> texts) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const char* text) { return body.find(text) != std::string::npos; });
}

bool moves_stack(const FormCase& form_case) {
  return mentions_any(form_case.body, {"push", "pop", "call", "br\t", ", r1\n", "@r1+"});
}

bool names_stack_words(const FormCase& form_case) {
  return mentions_any(form_case.body, {"r1,", "r1\n", "(r1)"});
}

// The cases that pass `keep`, again, named with `suffix` and marked by `mark`.
std::vector<FormCase> again_where(const std::vector<FormCase>& cases, bool (*keep)(const FormCase&),
                                  const std::string& suffix, bool FormCase::*mark) {
  std::vector<FormCase> kept;
  for (const FormCase& form_case : cases) {
    if (!keep(form_case)) continue;
    kept.push_back(form_case);
    kept.back().name += suffix;
    kept.back().*mark = true;
  }
  return kept;
}

std::vector<FormCase> in_slot_frames(const std::vector<FormCase>& cases) {
  return again_where(
      cases, [](const FormCase& form_case) { return !moves_stack(form_case); }, "_in_slots",
      &FormCase::in_slot_frame);
}

std::vector<FormCase> without_stack(const std::vector<FormCase>& cases) {
  return again_where(
      cases,
      [](const FormCase& form_case) {
        return !moves_stack(form_case) && !names_stack_words(form_case) &&
               !mentions_any(form_case.body, {"@r1"});
      },
      "_without_stack", &FormCase::names_no_stack);
}

// A slot frame's locals: room for every stack word that a body names or
// takes the address of, and none where it names SP nowhere, as a function
// without a frame has.
int slot_frame_locals(const FormCase& form_case) {
  return names_stack_words(form_case) ? 32 : 0;
}

std::string cases_source(const std::vector<FormCase>& cases) {
  std::string text = "\t.text\n";
  std::string data;
  for (const FormCase& form_case : cases) {
    text += form_case.name + ":\n";
    if (form_case.in_slot_frame) {
      for (int number = 4; number <= 10; ++number) text += "\tpush\t" + reg(number) + "\n";
      if (slot_frame_locals(form_case) != 0)
        text += "\tsub\t#" + std::to_string(slot_frame_locals(form_case)) + ", r1\n";
    }
    if (!form_case.names_no_stack) text += "\tmov\tr1, &" + hex(kSavedStackPointer) + "\n";
    for (int number = kFirstRegister; number <= kLastRegister; ++number)
      text +=
          "\tmov\t&" + hex(kInputBlock + 2 * (number - kFirstRegister)) + ", " + reg(number) + "\n";
    text += form_case.body;
    for (int number = kFirstRegister; number <= kLastRegister; ++number)
      text += "\tmov\t" + reg(number) + ", &" + hex(kOutputBlock + 2 * (number - kFirstRegister)) +
              "\n";
    if (!form_case.names_no_stack) text += "\tmov\tr1, &" + hex(kOutputBlock + 24) + "\n";
    if (form_case.names_no_stack) {
      // SP stands where the call left it.
    } else if (form_case.in_slot_frame) {
      if (slot_frame_locals(form_case) != 0)
        text += "\tadd\t#" + std::to_string(slot_frame_locals(form_case)) + ", r1\n";
      for (int number = 10; number >= 4; --number) text += "\tpop\t" + reg(number) + "\n";
    } else {
      text += "\tmov\t&" + hex(kSavedStackPointer) + ", r1\n";
    }
    text += "\tret\n";
    text += form_case.routines;
    data += form_case.data;
  }
  // The tables stay in .text, which is all the simulator's loader places.
  return text + data;
}

}  // namespace route
