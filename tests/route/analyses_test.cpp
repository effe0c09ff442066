// The translator's analyses that reason across blocks and functions, on
// hand-written MSP430 whose control flow takes the edges that no jump
// spells: a function reached through a table as well as by calls, one
// visible outside the module, a computed goto, a label right after the
// entry, a call through the register that is also its argument, and a byte
// shift whose result's top bit alone is used. Each program runs on
// mspdebug's simulator and, translated, on the CPU emulator, from the same
// arguments, and the results must agree.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/demanded_bits.h"
#include "flat_runner.h"
#include "msp430_sim.h"
#include "nasm_map.h"
#include "read/rewrite.h"
#include "read/source.h"
#include "table/forms.h"
#include "translated_assembly.h"

namespace {

// r12-r14 and the word the caller left at the top of its stack: the first
// stack argument, 2(r1) at the entry.
struct Arguments {
  std::uint16_t r12 = 0;
  std::uint16_t r13 = 0;
  std::uint16_t r14 = 0;
  std::uint16_t on_stack = 0;
};

struct Program {
  const char* name;
  const char* source;  // llvm-mc's MSP430 syntax, all in .text
  const char* entry;   // the function called, which returns in r12
  std::vector<Arguments> calls;
};

void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

const Program kPrograms[] = {
    // f's direct caller uses the low nibble alone; through the table its
    // whole byte, zero-extended, is the result.
    {"function_through_a_table",
     "f:\n"
     "\tadd\tr13, r12\n"
     "\tmov.b\tr12, r12\n"
     "\tret\n"
     "entry:\n"
     "\tpush\tr10\n"
     "\tpush\tr9\n"
     "\tmov\tr12, r10\n"
     "\tmov\tr13, r9\n"
     "\tcall\t#f\n"
     "\tand\t#15, r12\n"
     "\tmov\tr12, &direct\n"
     "\tmov\tr10, r12\n"
     "\tmov\tr9, r13\n"
     "\tmov\t#table, r14\n"
     "\tcall\t@r14\n"
     "\tadd\t&direct, r12\n"
     "\tpop\tr9\n"
     "\tpop\tr10\n"
     "\tret\n"
     "table:\n"
     "\t.short\tf\n"
     "direct:\n"
     "\t.short\t0\n",
     "entry",
     {{0x1234, 0x0101}, {0x00FF, 0x0001}, {0x8080, 0x8080}}},
    // g is visible outside: its callers there use all of its result.
    {"function_visible_outside",
     "\t.globl\tg\n"
     "g:\n"
     "\tadd\tr13, r12\n"
     "\tmov.b\tr12, r12\n"
     "\tret\n"
     "caller:\n"
     "\tcall\t#g\n"
     "\tand\t#15, r12\n"
     "\tret\n",
     "g",
     {{0x1234, 0x0101}, {0x00FF, 0x0001}}},
    // .Ltarget is reached by a jump where BP holds SP, and by an indirect
    // branch after a call, which leaves BP as the callee did.
    {"computed_goto_after_a_call",
     "entry:\n"
     "\tsub\t#4, r1\n"
     "\tmov\tr12, 0(r1)\n"
     "\tmov\tr12, 2(r1)\n"
     "\ttst\tr13\n"
     "\tjeq\t.Ldirect\n"
     "\tcall\t#clobber\n"
     "\tmov\t#table, r14\n"
     "\tmov\t@r14, r14\n"
     "\tbr\tr14\n"
     ".Ldirect:\n"
     "\tadd\t#1, 2(r1)\n"
     "\tjmp\t.Ltarget\n"
     ".Ltarget:\n"
     "\tmov\t0(r1), r12\n"
     "\tadd\t2(r1), r12\n"
     "\tadd\t#4, r1\n"
     "\tret\n"
     "clobber:\n"
     "\tsub\t#2, r1\n"
     "\tmov\tr12, 0(r1)\n"
     "\tadd\t#2, r1\n"
     "\tret\n"
     "table:\n"
     "\t.short\t.Ltarget\n",
     "entry",
     {{0x1111, 0}, {0x1111, 1}, {0x7FFF, 1}}},
    // The loop's label follows the entry: the code falls in with the
    // caller's BP, and jumps back where BP holds SP.
    {"label_right_after_the_entry",
     "entry:\n"
     ".Lloop:\n"
     "\tadd\t2(r1), r13\n"
     "\tsub\t#1, r12\n"
     "\tjne\t.Lloop\n"
     "\tmov\tr13, r12\n"
     "\tret\n",
     "entry",
     {{1, 0, 0, 0x0102}, {3, 5, 0, 0x1000}}},
    // The callee is called through a word of the object that r12 points
    // to, and takes r12 as its argument; r12 is not read after the call.
    {"call_through_its_argument",
     "entry:\n"
     "\tmov\tr12, &object\n"
     "\tmov\t#object, r12\n"
     "\tcall\t2(r12)\n"
     "\tmov\t&result, r12\n"
     "\tret\n"
     "getter:\n"
     "\tmov\t@r12, r13\n"
     "\tadd\t#1, r13\n"
     "\tmov\tr13, &result\n"
     "\tret\n"
     "object:\n"
     "\t.short\t0\n"
     "\t.short\tgetter\n"
     "result:\n"
     "\t.short\t0\n",
     "entry",
     {{0x0041}, {0xFFFF}}},
    // A select whose comparison is also a value: the status word is read
    // after the label that both ways of the select reach.
    {"comparison_read_after_a_select",
     "entry:\n"
     "\ttst\tr12\n"
     "\tmov\tr13, r15\n"
     "\tjne\t.Lchosen\n"
     "\tmov\tr14, r15\n"
     ".Lchosen:\n"
     "\tmov\tr2, r12\n"
     "\tand\t#2, r12\n"
     "\tadd\tr15, r12\n"
     "\tret\n",
     "entry",
     {{0, 0x100, 0x200}, {5, 0x100, 0x200}}},
    // The loop's test reads the zero flag that the comparison before the
    // loop and the count's step at its end both leave.
    {"zero_flag_into_a_loop",
     "entry:\n"
     "\tmov\t#0, r13\n"
     "\tcmp\t#0, r12\n"
     ".Lloop:\n"
     "\tjeq\t.Ldone\n"
     "\tadd\t#3, r13\n"
     "\tsub\t#1, r12\n"
     "\tjmp\t.Lloop\n"
     ".Ldone:\n"
     "\tmov\tr13, r12\n"
     "\tret\n",
     "entry",
     {{0}, {1}, {7}}},
    // The status word's low byte (C, Z, N) as a byte, and ORed in.
    {"status_word_as_a_byte_and_in_bis",
     "entry:\n"
     "\tcmp\tr13, r12\n"
     "\tmov.b\tr2, r14\n"
     "\tcmp\tr12, r13\n"
     "\tbis\tr2, r14\n"
     "\tmov\tr14, r12\n"
     "\tret\n",
     "entry",
     {{1, 2}, {2, 1}, {0x8000, 1}, {5, 5}}},
    // Only bit 7 of the shifted byte is used: it is the old bit 7, so r12
    // is still read after the move.
    {"byte_shift_top_bit",
     "entry:\n"
     "\tmov\tr12, r13\n"
     "\trra.b\tr12\n"
     "\tand\t#128, r12\n"
     "\tadd\tr13, r12\n"
     "\tret\n",
     "entry",
     {{0x0080, 0}, {0x00FF, 0x7F00}, {0x007F, 0x0080}}},
};

// The caller's SP on the MSP430, where its stack argument lies.
constexpr std::uint16_t kCallerStack = 0xE000;

// Noise where the translated code may not rely on anything.
constexpr std::uint16_t kNoiseBx = 0x6B6B;
constexpr std::uint16_t kNoiseBp = 0x5A5A;

class AnalysesTest : public testing::TestWithParam<Program> {};

TEST_P(AnalysesTest, AgreesWithTheMsp430) {
  const Program& program = GetParam();
  const route::Msp430Program msp430 = route::assemble_msp430(program.source);
  const route::Translated translated =
      route::translate_and_assemble(program.source, std::string("analyses_") + program.name);

  std::vector<route::Msp430Case> cases;
  for (const Arguments& arguments : program.calls) {
    route::Msp430Case call;
    call.entry = msp430.symbol(program.entry);
    call.registers[12] = arguments.r12;
    call.registers[13] = arguments.r13;
    call.registers[14] = arguments.r14;
    call.registers[route::kMsp430Sp] = kCallerStack;
    call.writes.push_back({kCallerStack,
                           {static_cast<std::uint8_t>(arguments.on_stack),
                            static_cast<std::uint8_t>(arguments.on_stack >> 8)}});
    cases.push_back(call);
  }
  const std::vector<route::Msp430Outcome> outcomes = route::run_msp430(msp430, cases);

  route::FlatRunner runner(translated.image);
  for (std::size_t k = 0; k < program.calls.size(); ++k) {
    const Arguments& arguments = program.calls[k];
    ASSERT_TRUE(outcomes[k].returned) << outcomes[k].failure;
    route::Registers registers;
    registers.ax = arguments.r12;
    registers.dx = arguments.r13;
    registers.cx = arguments.r14;
    registers.bx = kNoiseBx;
    registers.bp = kNoiseBp;
    runner.set_word(registers.sp, arguments.on_stack);
    const route::CallResult result =
        runner.call(route::address_of(translated.symbols, program.entry), registers);
    EXPECT_FALSE(result.interrupt);
    EXPECT_EQ(result.registers.ax, outcomes[k].registers[12])
        << "call " << k << " with r12 " << arguments.r12 << ", r13 " << arguments.r13 << "; 8086:\n"
        << translated.assembly;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, AnalysesTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                           return std::string(info.param.name);
                         });

// ---- The demand of each form ----

// The forms on registers: `op r13, r12` or `op r12`, each in its sizes.
struct FormOnRegisters {
  std::string text;  // "add.b\tr13, r12"
  unsigned writes;   // the flags it writes
  bool carry_in;     // it reads the carry
};

std::vector<FormOnRegisters> forms_on_registers() {
  std::vector<FormOnRegisters> forms;
  for (const msp430_to_8086::Form* form = msp430_to_8086::forms_begin();
       form != msp430_to_8086::forms_end(); ++form) {
    if ((form->destinations & msp430_to_8086::kRegisterOperand) == 0) continue;
    const bool two = form->sources != 0;
    if (two && (form->sources & msp430_to_8086::kRegisterOperand) == 0) continue;
    if (std::string(form->mnemonic) == "pop") continue;
    for (const bool byte : {false, true}) {
      if ((form->sizes & (byte ? msp430_to_8086::kByteSize : msp430_to_8086::kWordSize)) == 0)
        continue;
      const std::string name = std::string(form->mnemonic) + (byte ? ".b" : "");
      const std::string text = name + (two ? "\tr13, r12" : "\tr12");
      bool listed = false;
      for (const FormOnRegisters& known : forms) listed = listed || known.text == text;
      if (!listed)
        forms.push_back({text, form->writes, (form->reads & msp430_to_8086::kCarry) != 0});
    }
  }
  return forms;
}

msp430_to_8086::Statement statement_of(const std::string& text) {
  std::istringstream input("\t" + text + "\n");
  return msp430_to_8086::as_core_forms(msp430_to_8086::read_source(input)).at(0);
}

// The status word's bits of the flags given by the table's Flag bits.
std::uint16_t status_bits_of(unsigned flags) {
  std::uint16_t bits = 0;
  if (flags & msp430_to_8086::kCarry) bits |= route::kMsp430Carry;
  if (flags & msp430_to_8086::kZero) bits |= route::kMsp430Zero;
  if (flags & msp430_to_8086::kNegative) bits |= route::kMsp430Negative;
  if (flags & msp430_to_8086::kOverflow) bits |= route::kMsp430Overflow;
  return bits;
}

// What is demanded of the result, r12, after the instruction.
constexpr unsigned kResultDemands[] = {0x0001, 0x0080, 0x0100, 0x8000, 0x00FF,
                                       0xFF00, 0x7FFF, 0x0F0F, 0xFFFF};
constexpr int kInputsPerDemand = 4;

// For each form, with the flags dead and read, the bits not demanded of
// r12 and r13 before it may take any value: the demanded bits of r12 after
// it, and the flags read, stay as they were.
TEST(FormDemand, UndemandedBitsChangeNothingDemanded) {
  const std::vector<FormOnRegisters> forms = forms_on_registers();
  std::string source;
  for (std::size_t f = 0; f < forms.size(); ++f) {
    for (const bool carry : {false, true}) {
      source += "demand_" + std::to_string(f) + (carry ? "_c" : "_nc") + ":\n" +
                (carry ? "\tsetc\n" : "\tclrc\n") + "\t" + forms[f].text +
                "\n\tmov\tr2, r15\n\tret\n";
    }
  }
  const route::Msp430Program program = route::assemble_msp430(source);

  struct Check {
    std::size_t form;
    unsigned demand;
    unsigned flags_read;
  };
  std::vector<Check> checks;
  std::vector<route::Msp430Case> cases;
  std::mt19937 random(20270105);
  for (std::size_t f = 0; f < forms.size(); ++f) {
    const msp430_to_8086::Statement statement = statement_of(forms[f].text);
    for (const unsigned demand : kResultDemands) {
      for (const unsigned flags_read : {0u, forms[f].writes}) {
        msp430_to_8086::RegisterDemand after{};
        after[12] = demand;
        const msp430_to_8086::InstructionDemand before =
            msp430_to_8086::instruction_demand(statement, after, flags_read, -1);
        for (int input = 0; input < kInputsPerDemand; ++input) {
          const bool carry = forms[f].carry_in && (random() & 1) != 0;
          route::Msp430Case original;
          original.entry = program.symbol("demand_" + std::to_string(f) + (carry ? "_c" : "_nc"));
          original.registers[12] = static_cast<std::uint16_t>(random());
          original.registers[13] = static_cast<std::uint16_t>(random());
          route::Msp430Case changed = original;
          changed.registers[12] ^= static_cast<std::uint16_t>(random() & ~before.before[12]);
          changed.registers[13] ^= static_cast<std::uint16_t>(random() & ~before.before[13]);
          cases.push_back(original);
          cases.push_back(changed);
          checks.push_back({f, demand, flags_read});
        }
      }
    }
  }
  const std::vector<route::Msp430Outcome> outcomes = route::run_msp430(program, cases);
  int failures = 0;
  for (std::size_t c = 0; c < checks.size(); ++c) {
    const route::Msp430Outcome& original = outcomes[2 * c];
    const route::Msp430Outcome& changed = outcomes[2 * c + 1];
    ASSERT_TRUE(original.returned && changed.returned) << original.failure << changed.failure;
    const Check& check = checks[c];
    const std::uint16_t flags = status_bits_of(check.flags_read);
    const bool same = ((original.registers[12] ^ changed.registers[12]) & check.demand) == 0 &&
                      ((original.registers[15] ^ changed.registers[15]) & flags) == 0;
    if (!same && ++failures <= 8)
      ADD_FAILURE() << forms[check.form].text << " with " << std::hex << check.demand
                    << " of its result demanded and flags " << check.flags_read
                    << " read: from r12 " << cases[2 * c].registers[12] << ", r13 "
                    << cases[2 * c].registers[13] << " it gives r12 " << original.registers[12]
                    << " (SR " << original.registers[15] << "), from r12 "
                    << cases[2 * c + 1].registers[12] << ", r13 " << cases[2 * c + 1].registers[13]
                    << " it gives r12 " << changed.registers[12] << " (SR " << changed.registers[15]
                    << ")";
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
