#include "table/forms.h"

#include "write/emitters.h"
#include "write/registers.h"

namespace msp430_to_8086 {

namespace {

constexpr unsigned kNone = 0;
constexpr unsigned kSign = kNegative | kOverflow;

// What a two-operand instruction reads: any mode but the status word.
constexpr unsigned kValues = kRegisterOperand | kStackPointerOperand | kIndexedOperand |
                             kStackSlot | kIndirectOperand | kIncrementOperand | kImmediateOperand |
                             kAbsoluteOperand;
// Where an MSP430 instruction can write: no indirect or autoincrement
// destination exists.
constexpr unsigned kPlaces = kRegisterOperand | kIndexedOperand | kStackSlot | kAbsoluteOperand;
// Arithmetic also moves the stack pointer.
constexpr unsigned kPlacesAndStack = kPlaces | kStackPointerOperand;
constexpr unsigned kCallTargets =
    kImmediateOperand | kRegisterOperand | kIndexedOperand | kIndirectOperand | kAbsoluteOperand;

constexpr Form kForms[] = {
    // mnemonic, sizes, sources, destinations, reads, writes, ends block, flags after, writer
    // MOV from @rN+ has register destinations only: the MSP430 assembler
    // takes no other, so LLVM writes none.
    {"mov", kBothSizes, (kValues | kStatusWordOperand) & ~kIncrementOperand, kPlacesAndStack, kNone,
     kNone, false, Producer::kKept, write_mov},
    {"mov", kBothSizes, kIncrementOperand, kRegisterOperand, kNone, kNone, false, Producer::kKept,
     write_mov},
    {"add", kBothSizes, kValues | kStatusWordOperand, kPlacesAndStack, kNone, kAllFlags, false,
     Producer::kAddition, write_add},
    {"addc", kBothSizes, kValues, kPlaces, kCarry, kAllFlags, false, Producer::kAddition,
     write_addc},
    {"sub", kBothSizes, kValues, kPlacesAndStack, kNone, kAllFlags, false, Producer::kSubtraction,
     write_sub},
    {"subc", kBothSizes, kValues, kPlaces, kCarry, kAllFlags, false, Producer::kSubtraction,
     write_subc},
    {"cmp", kBothSizes, kValues, kPlaces, kNone, kAllFlags, false, Producer::kSubtraction,
     write_cmp},
    {"bit", kBothSizes, kValues, kPlaces, kNone, kAllFlags, false, Producer::kLogic, write_bit},
    {"and", kBothSizes, kValues | kStatusWordOperand, kPlaces, kNone, kAllFlags, false,
     Producer::kLogic, write_and},
    {"xor", kBothSizes, kValues | kStatusWordOperand, kPlaces, kNone, kAllFlags, false,
     Producer::kExclusiveOr, write_xor},
    {"bic", kBothSizes, kValues | kStatusWordOperand, kPlaces, kNone, kNone, false, Producer::kKept,
     write_bic},
    {"bis", kBothSizes, kValues | kStatusWordOperand, kPlaces, kNone, kNone, false, Producer::kKept,
     write_bis},
    {"rra", kBothSizes, kNone, kPlaces, kNone, kAllFlags, false, Producer::kShiftRight, write_rra},
    {"rrc", kBothSizes, kNone, kPlaces, kCarry, kAllFlags, false, Producer::kRotateCarry,
     write_rrc},
    {"swpb", kWordSize, kNone, kPlaces, kNone, kNone, false, Producer::kKept, write_swpb},
    {"sxt", kWordSize, kNone, kPlaces, kNone, kAllFlags, false, Producer::kLogic, write_sxt},
    // PUSH and POP take the modes that the MSP430 assembler takes, and
    // POP's destination is never a stack slot: it is addressed from SP
    // after the pop, which BP does not hold.
    {"push", kWordSize, kRegisterOperand | kImmediateOperand, kNone, kNone, kNone, false,
     Producer::kKept, write_push},
    {"pop", kWordSize, kNone, kRegisterOperand, kNone, kNone, false, Producer::kKept, write_pop},
    {"call", kWordSize, kCallTargets, kNone, kNone, kAllFlags, false, Producer::kUnknown,
     write_call},
    {"br", kWordSize, kCallTargets & ~kIndirectOperand, kNone, kNone, kNone, true, Producer::kKept,
     write_branch},
    {"ret", kWordSize, kNone, kNone, kNone, kNone, true, Producer::kKept, write_return},
    {"jmp", kWordSize, kLabelOperand, kNone, kNone, kNone, true, Producer::kKept, write_jump},
    {"jz", kWordSize, kLabelOperand, kNone, kZero, kNone, false, Producer::kKept, write_jump},
    {"jnz", kWordSize, kLabelOperand, kNone, kZero, kNone, false, Producer::kKept, write_jump},
    {"jc", kWordSize, kLabelOperand, kNone, kCarry, kNone, false, Producer::kKept, write_jump},
    {"jnc", kWordSize, kLabelOperand, kNone, kCarry, kNone, false, Producer::kKept, write_jump},
    {"jn", kWordSize, kLabelOperand, kNone, kNegative, kNone, false, Producer::kKept, write_jump},
    {"jge", kWordSize, kLabelOperand, kNone, kSign, kNone, false, Producer::kKept, write_jump},
    {"jl", kWordSize, kLabelOperand, kNone, kSign, kNone, false, Producer::kKept, write_jump},
    {"clrc", kWordSize, kNone, kNone, kNone, kCarry, false, Producer::kCarryOnly, write_clrc},
    {"setc", kWordSize, kNone, kNone, kNone, kCarry, false, Producer::kCarryOnly, write_setc},
    {"nop", kWordSize, kNone, kNone, kNone, kNone, false, Producer::kKept, write_nop},
};

int operand_count(const Form& form) {
  return (form.sources != kNone) + (form.destinations != kNone);
}

bool takes(unsigned classes, const Operand* operand, bool source) {
  if (operand == nullptr) return classes == kNone;
  return (classes & operand_class(*operand, source)) != 0;
}

}  // namespace

const Form* forms_begin() {
  return std::begin(kForms);
}

const Form* forms_end() {
  return std::end(kForms);
}

OperandClass operand_class(const Operand& operand, bool source) {
  const bool stack = operand.reg == kStackPointer;
  switch (operand.mode) {
    case Mode::kRegister:
      if (stack) return kStackPointerOperand;
      if (operand.reg == kStatusRegister && source) return kStatusWordOperand;
      // The program counter, the status register written and the constant
      // generator have no class: no row takes them.
      if (operand.reg < 4) return OperandClass{0};
      return kRegisterOperand;
    case Mode::kIndexed:
      return stack ? kStackSlot : kIndexedOperand;
    case Mode::kIndirect:
      return stack ? OperandClass{0} : kIndirectOperand;
    case Mode::kAutoIncrement:
      return stack ? OperandClass{0} : kIncrementOperand;
    case Mode::kImmediate:
      return kImmediateOperand;
    case Mode::kAbsolute:
      return kAbsoluteOperand;
    case Mode::kLabel:
      return kLabelOperand;
  }
  return OperandClass{0};
}

const Operand* source_operand(const Form& form, const Statement& instruction) {
  if (form.sources == kNone || instruction.operands.empty()) return nullptr;
  return &instruction.operands.front();
}

const Operand* destination_operand(const Form& form, const Statement& instruction) {
  if (form.destinations == kNone || instruction.operands.empty()) return nullptr;
  return &instruction.operands.back();
}

namespace {

bool takes_instruction(const Form& form, const Statement& instruction) {
  return instruction.name == form.mnemonic &&
         static_cast<int>(instruction.operands.size()) == operand_count(form) &&
         (form.sizes & (instruction.byte ? kByteSize : kWordSize)) != 0 &&
         takes(form.sources, source_operand(form, instruction), true) &&
         takes(form.destinations, destination_operand(form, instruction), false);
}

}  // namespace

const Form* form_of(const Statement& instruction) {
  for (const Form& form : kForms)
    if (takes_instruction(form, instruction)) return &form;
  return nullptr;
}

std::string form_name(const Statement& instruction) {
  return instruction.name + (instruction.byte ? ".b" : "");
}

const char* class_name(OperandClass operand_class) {
  switch (operand_class) {
    case kRegisterOperand:
      return "a register";
    case kStackPointerOperand:
      return "r1";
    case kStatusWordOperand:
      return "the status word r2";
    case kIndexedOperand:
      return "an indexed operand";
    case kStackSlot:
      return "a stack operand x(r1)";
    case kIndirectOperand:
      return "an indirect operand";
    case kIncrementOperand:
      return "an autoincrement operand";
    case kImmediateOperand:
      return "an immediate";
    case kAbsoluteOperand:
      return "an absolute address";
    case kLabelOperand:
      return "a label";
  }
  return "an operand";
}

namespace {

std::string operand_refusal(const Operand& operand, bool source) {
  const OperandClass found = operand_class(operand, source);
  if (found != OperandClass{0})
    return std::string("no form with ") + class_name(found) +
           (source ? " as its source" : " as its destination");
  if (operand.mode == Mode::kRegister && !source) return "write to r" + std::to_string(operand.reg);
  return "no form with r" + std::to_string(operand.reg) + " in this mode";
}

}  // namespace

// The reason is the first row's of the mnemonic that takes the source, or
// else the first row's.
std::string refusal(const Statement& instruction) {
  const Form* named = nullptr;
  for (const Form& form : kForms) {
    if (instruction.name != form.mnemonic) continue;
    const Operand* source = source_operand(form, instruction);
    const bool source_taken = source == nullptr || takes(form.sources, source, true);
    if (named == nullptr ||
        (source_taken && !takes(named->sources, source_operand(*named, instruction), true)))
      named = &form;
  }
  if (named == nullptr) return "unknown instruction '" + form_name(instruction) + "'";
  const std::string name = form_name(instruction) + ": ";
  if (static_cast<int>(instruction.operands.size()) != operand_count(*named))
    return name + "takes " + std::to_string(operand_count(*named)) + " operand(s)";
  if ((named->sizes & (instruction.byte ? kByteSize : kWordSize)) == 0)
    return name + (instruction.byte ? "no byte form" : "no word form");
  const Operand* source = source_operand(*named, instruction);
  if (source != nullptr && !takes(named->sources, source, true))
    return name + operand_refusal(*source, true);
  return name + operand_refusal(*destination_operand(*named, instruction), false);
}

namespace {

constexpr struct {
  OperandClass operand_class;
  const char* notation;
} kNotations[] = {
    {kRegisterOperand, "rN"},    {kStackPointerOperand, "r1"}, {kStatusWordOperand, "r2"},
    {kIndexedOperand, "x(rN)"},  {kStackSlot, "x(r1)"},        {kIndirectOperand, "@rN"},
    {kIncrementOperand, "@rN+"}, {kImmediateOperand, "#x"},    {kAbsoluteOperand, "&x"},
    {kLabelOperand, "label"},
};

std::string classes_text(unsigned classes) {
  std::string text;
  for (const auto& entry : kNotations)
    if (classes & entry.operand_class)
      text += (text.empty() ? "" : " ") + std::string(entry.notation);
  return text;
}

std::string flags_text(unsigned flags) {
  std::string text;
  for (const auto& [flag, letter] : {std::pair{kCarry, "C"}, std::pair{kZero, "Z"},
                                     std::pair{kNegative, "N"}, std::pair{kOverflow, "V"}})
    if (flags & flag) text += letter;
  return text;
}

const char* producer_text(Producer producer) {
  switch (producer) {
    case Producer::kKept:
      return "kept";
    case Producer::kAddition:
      return "ADD";
    case Producer::kSubtraction:
      return "SUB/CMP";
    case Producer::kLogic:
      return "AND/TEST";
    case Producer::kExclusiveOr:
      return "XOR";
    case Producer::kStep:
      return "INC/DEC";
    case Producer::kDoubleStep:
      return "INC/DEC twice";
    case Producer::kShiftRight:
      return "SAR 1";
    case Producer::kRotateCarry:
      return "RCR 1";
    case Producer::kCarryOnly:
      return "CLC/STC";
    case Producer::kUnknown:
      break;
  }
  return "undefined";
}

}  // namespace

std::string forms_table_markdown() {
  std::string text =
      "| form | sizes | source | destination | reads | writes | ends block | 8086 flags after |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const Form& form : kForms) {
    const char* sizes = form.sizes == kBothSizes ? ".w .b" : ".w";
    text += std::string("| ") + form.mnemonic + " | " + sizes + " | " + classes_text(form.sources) +
            " | " + classes_text(form.destinations) + " | " + flags_text(form.reads) + " | " +
            flags_text(form.writes) + " | " + (form.ends_block ? "yes" : "") + " | " +
            producer_text(form.flags_after) + " |\n";
  }
  return text;
}

}  // namespace msp430_to_8086
