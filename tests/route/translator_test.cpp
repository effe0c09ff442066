// The translator, differentially: the samples (samples.cpp) built natively
// and through clang's MSP430 code, msp430-to-8086 and NASM, run on the CPU
// emulator over edge values and a seeded random sample, must write the same
// results. A second group feeds the translator forms it must refuse.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/reachability.h"
#include "flat_runner.h"
#include "nasm_map.h"
#include "picture/module.h"
#include "read/source.h"
#include "table/forms.h"
#include "translate.h"

extern "C" {
extern std::uint16_t sample_in[8];
extern std::uint16_t sample_out[8];
void sample_bytes();
void sample_byte_arrays();
void sample_words_arithmetic();
void sample_words_shifts();
void sample_words_comparisons();
void sample_longs_arithmetic();
void sample_longs_remainders();
void sample_longs_shifts();
void sample_longs_comparisons();
void sample_wide();
void sample_calls();
void sample_switches();
void sample_memory();
void sample_pointers();
void sample_int_to_double();
void sample_uint_to_double();
void sample_multiply_overflow();
}

namespace {

using route::FlatRunner;
using Words = std::array<std::uint16_t, 8>;

struct Sample {
  const char* name;
  void (*native)();
};

// The case's name stands for it in test names and messages.
void PrintTo(const Sample& given, std::ostream* out) {
  *out << given.name;
}

constexpr Sample kSamples[] = {
    {"sample_bytes", sample_bytes},
    {"sample_byte_arrays", sample_byte_arrays},
    {"sample_words_arithmetic", sample_words_arithmetic},
    {"sample_words_shifts", sample_words_shifts},
    {"sample_words_comparisons", sample_words_comparisons},
    {"sample_longs_arithmetic", sample_longs_arithmetic},
    {"sample_longs_remainders", sample_longs_remainders},
    {"sample_longs_shifts", sample_longs_shifts},
    {"sample_longs_comparisons", sample_longs_comparisons},
    {"sample_wide", sample_wide},
    {"sample_calls", sample_calls},
    {"sample_switches", sample_switches},
    {"sample_memory", sample_memory},
    {"sample_pointers", sample_pointers},
    {"sample_int_to_double", sample_int_to_double},
    {"sample_uint_to_double", sample_uint_to_double},
    {"sample_multiply_overflow", sample_multiply_overflow},
};

// The words where carries, signs and byte boundaries turn.
constexpr std::uint16_t kEdgeWords[] = {0,     1,      2,      0x7F,   0x80,   0xFF,
                                        0x100, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};

Words native_run(const Sample& sample, const Words& in) {
  std::copy(in.begin(), in.end(), sample_in);
  std::fill(sample_out, sample_out + 8, 0);
  sample.native();
  Words out;
  std::copy(sample_out, sample_out + 8, out.begin());
  return out;
}

// The samples as built at -Oz, or QUORVANE_TEST_SAMPLES's build of them at
// another optimisation level (its path without .bin or .map).
std::string samples_file(const char* extension) {
  const char* other = std::getenv("QUORVANE_TEST_SAMPLES");
  if (other == nullptr) return extension == std::string(".bin") ? SAMPLES_BINARY : SAMPLES_MAP;
  return other + std::string(extension);
}

class Emulated {
 public:
  Emulated()
      : runner_(route::read_binary(samples_file(".bin"))),
        symbols_(route::read_nasm_map(samples_file(".map"))) {}

  Words run(const Sample& sample, const Words& in) {
    const std::uint16_t input = route::address_of(symbols_, "sample_in");
    const std::uint16_t output = route::address_of(symbols_, "sample_out");
    for (int i = 0; i < 8; ++i) {
      runner_.set_word(static_cast<std::uint16_t>(input + 2 * i), in[i]);
      runner_.set_word(static_cast<std::uint16_t>(output + 2 * i), 0);
    }
    // Noise where a caller keeps its values: the sample must give back SI,
    // DI, SP and the words of r4-r10 as it found them. BP may change.
    route::Registers registers;
    registers.si = noise();
    registers.di = noise();
    registers.bp = noise();
    std::vector<std::uint16_t> kept_words;
    for (int reg = 4; reg <= 10; ++reg) {
      const std::uint16_t word = noise();
      runner_.set_word(register_word(reg), word);
      kept_words.push_back(word);
    }
    const route::CallResult result =
        runner_.call(route::address_of(symbols_, sample.name), registers);
    EXPECT_FALSE(result.interrupt) << sample.name << " raised an interrupt";
    EXPECT_EQ(result.registers.si, registers.si) << sample.name << " changed SI";
    EXPECT_EQ(result.registers.di, registers.di) << sample.name << " changed DI";
    EXPECT_EQ(result.registers.sp, registers.sp) << sample.name << " changed SP";
    for (int reg = 4; reg <= 10; ++reg)
      EXPECT_EQ(runner_.word(register_word(reg)), kept_words[reg - 4])
          << sample.name << " changed r" << reg;
    Words out;
    for (int i = 0; i < 8; ++i) out[i] = runner_.word(static_cast<std::uint16_t>(output + 2 * i));
    return out;
  }

 private:
  std::uint16_t register_word(int reg) const {
    return route::address_of(symbols_, "msp430_r" + std::to_string(reg));
  }
  std::uint16_t noise() { return static_cast<std::uint16_t>(noise_()); }

  FlatRunner runner_;
  route::SymbolTable symbols_;
  std::mt19937 noise_{0x5A5A};
};

std::string words_text(const Words& words) {
  std::ostringstream text;
  text << std::hex;
  for (std::uint16_t word : words) text << word << ' ';
  return text.str();
}

class SampleTest : public testing::TestWithParam<Sample> {};

// Every pair of edge words in the first two operands (the others random),
// then random words throughout.
TEST_P(SampleTest, EmulatedAgreesWithNative) {
  const Sample& sample = GetParam();
  Emulated emulated;
  std::mt19937 random(0x8086);
  std::uniform_int_distribution<unsigned> any_word(0, 0xFFFF);
  auto random_words = [&] {
    Words words;
    for (std::uint16_t& word : words) word = static_cast<std::uint16_t>(any_word(random));
    return words;
  };
  std::vector<Words> inputs;
  for (std::uint16_t first : kEdgeWords) {
    for (std::uint16_t second : kEdgeWords) {
      Words words = random_words();
      words[0] = first;
      words[1] = second;
      words[2] = second;
      words[3] = first;
      inputs.push_back(words);
    }
  }
  for (int i = 0; i < 2000; ++i) inputs.push_back(random_words());
  int mismatches = 0;
  for (const Words& in : inputs) {
    const Words expected = native_run(sample, in);
    const Words actual = emulated.run(sample, in);
    if (expected != actual && ++mismatches <= 5)
      ADD_FAILURE() << sample.name << " on " << words_text(in)
                    << "\n  native:   " << words_text(expected)
                    << "\n  emulated: " << words_text(actual);
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& info) {
                           return std::string(info.param.name);
                         });

// A translated MSP430 routine as a flat binary: NASM assembles it at 100h,
// laid out as the program is.
std::vector<std::uint8_t> assembled(const std::string& msp430_source, const std::string& name) {
  std::istringstream input(msp430_source);
  const std::string base = testing::TempDir() + "translated_" + name;
  {
    std::ofstream source(base + ".asm");
    source << "cpu 8086\n%include \"layout.inc\"\nsection .text\n"
           << msp430_to_8086::translate(input);
  }
  const std::string command = std::string(NASM_EXECUTABLE) + " -f bin -I" + DOS_LAYER_DIR +
                              "/ -o " + base + ".bin " + base + ".asm";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("nasm failed: " + command);
  return route::read_binary(base + ".bin");
}

// The MSP430 status word after an instruction on r12 and r13, by the
// MSP430's rules: C, Z, N in bits 0-2, V in bit 8.
struct StatusCase {
  const char* name;
  const char* instruction;  // the flag-setting instruction, then "mov r2, r12"
  std::uint16_t (*expected)(std::uint16_t r12, std::uint16_t r13);
};

// The case's name stands for it in test names and messages.
void PrintTo(const StatusCase& given, std::ostream* out) {
  *out << given.name;
}

std::uint16_t status_word(bool carry, std::uint16_t result, bool overflow) {
  return static_cast<std::uint16_t>(carry | (result == 0) << 1 | (result >> 15) << 2 |
                                    overflow << 8);
}

constexpr StatusCase kStatusCases[] = {
    {"after_add", "add\tr13, r12",
     [](std::uint16_t a, std::uint16_t b) {
       const auto sum = static_cast<std::uint16_t>(a + b);
       return status_word(a + b > 0xFFFF, sum, ((a ^ sum) & (b ^ sum) & 0x8000) != 0);
     }},
    {"after_compare", "cmp\tr13, r12",
     [](std::uint16_t a, std::uint16_t b) {
       const auto difference = static_cast<std::uint16_t>(a - b);
       return status_word(a >= b, difference, ((a ^ b) & (a ^ difference) & 0x8000) != 0);
     }},
    {"after_bit_test", "bit\tr13, r12",
     [](std::uint16_t a, std::uint16_t b) {
       const auto both = static_cast<std::uint16_t>(a & b);
       return status_word(both != 0, both, false);
     }},
};

class StatusWordTest : public testing::TestWithParam<StatusCase> {};

// Reading r2 gives the MSP430's status word whatever the 8086 flags mean.
TEST_P(StatusWordTest, ReadsAsTheMsp430Sets) {
  const StatusCase& status = GetParam();
  FlatRunner runner(assembled(
      std::string("f:\n\t") + status.instruction + "\n\tmov\tr2, r12\n\tret\n", status.name));
  std::mt19937 random(0x2);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> operands;
  for (std::uint16_t a : kEdgeWords)
    for (std::uint16_t b : kEdgeWords) operands.push_back({a, b});
  for (int i = 0; i < 500; ++i)
    operands.push_back(
        {static_cast<std::uint16_t>(random()), static_cast<std::uint16_t>(random())});
  for (const auto& [a, b] : operands) {
    route::Registers registers;
    registers.ax = a;
    registers.dx = b;
    const route::CallResult result = runner.call(FlatRunner::kLoadOffset, registers);
    ASSERT_EQ(result.registers.ax, status.expected(a, b))
        << status.instruction << " on " << std::hex << a << ", " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, StatusWordTest, testing::ValuesIn(kStatusCases),
                         [](const testing::TestParamInfo<StatusCase>& info) {
                           return std::string(info.param.name);
                         });

// Forms once translated wrong, each run translated against the MSP430's
// result worked out here.
TEST(TranslatedForm, SwapsBytesInMemoryWhateverHoldsTheBase) {
  // r12 lives in AX, r15 in a memory word, r10 in SI: each base must survive
  // the value passing through BX.
  for (const char* base : {"r12", "r15", "r10"}) {
    FlatRunner runner(
        assembled(std::string("f:\n\tmov\tr12, ") + base + "\n\tswpb\t2(" + base + ")\n\tret\n",
                  std::string("swpb_") + base));
    constexpr std::uint16_t kWords = 0x8000;
    for (int i = 0; i < 4; ++i)
      runner.set_word(static_cast<std::uint16_t>(kWords + 2 * i),
                      static_cast<std::uint16_t>(0x1234 + i));
    route::Registers registers;
    registers.ax = kWords;
    const route::CallResult result = runner.call(FlatRunner::kLoadOffset, registers);
    EXPECT_EQ(result.registers.ax, kWords) << base;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(runner.word(static_cast<std::uint16_t>(kWords + 2 * i)),
                i == 1 ? 0x3512 : 0x1234 + i)
          << base << ", word " << i;
  }
}

TEST(TranslatedForm, ClearsTheBitsOfASymbolsAddress) {
  FlatRunner runner(
      assembled("f:\n\tmov\t#g, r13\n\tbic\t#g, r12\n\tret\ng:\n\tret\n", "bic_symbol"));
  for (std::uint16_t value : kEdgeWords) {
    route::Registers registers;
    registers.ax = value;
    const route::CallResult result = runner.call(FlatRunner::kLoadOffset, registers);
    EXPECT_EQ(result.registers.ax, value & ~result.registers.dx & 0xFFFF) << std::hex << value;
  }
}

// With its entry points given, the translation leaves out the functions
// that none reaches: through calls, through data naming a function or a
// label inside one; a run-time helper stays only where called. It names
// what the code calls from outside, for the helpers' files.
TEST(TranslatedModule, KeepsWhatTheEntryPointsReach) {
  std::istringstream input(
      "main:\n\tcall\t#used\n\tcall\t#__mspabi_divu\n\tret\n"
      "used:\n\tret\n"
      "unused:\n\tcall\t#also_unused\n\tret\n"
      "also_unused:\n\tret\n"
      "in_table:\n\tret\n"
      "switcher:\n.LBB5_1:\n\tret\n"
      "__mspabi_fltuld:\n\tret\n"
      "\t.section\t.rodata\n"
      "table:\n\t.short\tin_table\n\t.short\t.LBB5_1\n");
  const std::string output =
      msp430_to_8086::translate(input, std::vector<std::string>{"main", "__mspabi_fltuld"});
  for (const char* kept : {"$main:", "$used:", "$in_table:", "$switcher:", "$table:"})
    EXPECT_NE(output.find(std::string("\n") + kept), std::string::npos) << kept << "\n" << output;
  for (const char* dropped : {"$unused:", "$also_unused:", "$__mspabi_fltuld:"})
    EXPECT_EQ(output.find(dropped), std::string::npos) << dropped << "\n" << output;
  EXPECT_NE(output.find("%define MSP430_CALLS___mspabi_divu\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("%define MSP430_CALLS_used"), std::string::npos) << output;
}

// A flag that the code takes alone from the status word is made in line,
// and reads as the MSP430 sets it.
TEST(TranslatedModule, MakesAFlagTakenAloneInLine) {
  const std::string source =
      "f:\n\tcmp\tr13, r12\n\tmov\tr2, r12\n\trra\tr12\n\tand\t#1, r12\n\tret\n";
  std::istringstream input(source);
  EXPECT_EQ(msp430_to_8086::translate(input).find("call msp430_status"), std::string::npos);
  FlatRunner runner(assembled(source, "zero_in_line"));
  for (std::uint16_t a : kEdgeWords) {
    for (std::uint16_t b : kEdgeWords) {
      route::Registers registers;
      registers.ax = a;
      registers.dx = b;
      EXPECT_EQ(runner.call(FlatRunner::kLoadOffset, registers).registers.ax, a == b ? 1 : 0)
          << std::hex << a << ", " << b;
    }
  }
}

struct Data {
  const char* name;
  const char* source;
  const char* expected;  // a line of the output
};

// The case's name stands for it in test names and messages.
void PrintTo(const Data& given, std::ostream* out) {
  *out << given.name;
}

// LLVM's data directives as NASM's, in every section they appear in.
constexpr Data kData[] = {
    {"hexadecimal_long", "\t.section\t.rodata\nf:\n\t.long\t0x3f800000\n", "\tdd 0x3f800000"},
    {"symbol_with_offset", "\t.data\nf:\n\t.short\t.Ltable+4\n", "\tdw L@table+4"},
    {"octal_escapes", "\t.section\t.rodata\nf:\n\t.ascii\t\"\\030<<\"\n", "\tdb 24, 60, 60"},
    {"zero_terminated", "\t.section\t.rodata\nf:\n\t.asciz\t\"A\\n\"\n", "\tdb 65, 10, 0"},
    {"filled_zero", "\t.section\t.rodata\nf:\n\t.zero\t8,32\n", "\ttimes 8 db 32"},
    {"zero_word_in_bss", "\t.section\t.bss,\"aw\",@nobits\nf:\n\t.short\t0\n", "\tresb 2"},
    {"common_symbol", "\t.comm\tbuffer,12,2\n", "$buffer:\tresb 12"},
    {"local_label", "f:\n.LBB0_1:\n\tjmp\t.LBB0_1\n", "L@BB0_1:"},
    {"alias", "\t.set\tf2, f1\n", "$f2 equ $f1"},
};

class DataTest : public testing::TestWithParam<Data> {};

TEST_P(DataTest, BecomesNasmData) {
  std::istringstream input(GetParam().source);
  const std::string output = msp430_to_8086::translate(input);
  EXPECT_NE(output.find(std::string(GetParam().expected) + "\n"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Directives, DataTest, testing::ValuesIn(kData),
                         [](const testing::TestParamInfo<Data>& info) {
                           return std::string(info.param.name);
                         });

struct Refused {
  const char* name;
  const char* source;
  int line;             // the line the error must name
  const char* message;  // a part of the error's text
};

// The case's name stands for it in test names and messages.
void PrintTo(const Refused& given, std::ostream* out) {
  *out << given.name;
}

// Forms outside what the translator knows stop it, naming the line.
constexpr Refused kRefused[] = {
    {"unknown_instruction", "f:\n\tdadd\tr12, r13\n", 2, "unknown instruction"},
    {"pc_relative_operand", "f:\n\tmov\tsomewhere, r12\n", 2, "symbolic"},
    {"write_to_status_register", "f:\n\tmov\tr12, r2\n", 2, "write to r2"},
    {"carry_from_the_entry", "f:\n\tjhs\tf\n", 1, "label f"},
    {"carry_meant_otherwise_on_a_way_in",
     "f:\n\tcmp\tr12, r13\n\tjeq\t.L1\n\tadd\tr12, r13\n.L1:\n\tjhs\t.L2\n\tret\n.L2:\n\tret\n", 5,
     "one thing on one way in"},
    {"carry_set_only_after_the_label",
     "f:\n\tjmp\t.L2\n.L1:\n\tjhs\t.L3\n.L3:\n\tret\n.L2:\n\tcmp\tr12, r13\n\tjmp\t.L1\n", 3,
     "set only by code after it"},
    {"carry_unknown_after_call", "f:\n\tcall\t#g\n\tjlo\tf\n", 3, "carry"},
    {"zero_unknown_after_rrc", "f:\n\tclrc\n\trrc\tr12\n\tjeq\tf\n", 4, "zero"},
    {"status_word_after_xor", "f:\n\txor\tr12, r13\n\tmov\tr2, r14\n", 3, "status word"},
    {"unknown_directive", "\t.section\t.init_array,\"aw\"\n", 1, ".init_array"},
    {"unknown_escape", "\t.section\t.rodata\n\t.ascii\t\"\\q\"\n", 2, "escape"},
    {"byte_symbol_immediate", "f:\n\tmov.b\t#f, r12\n", 2, "byte immediate"},
    {"push_stack_operand", "f:\n\tpush\t2(r1)\n", 2, "stack operand"},
    {"push_stack_pointer", "f:\n\tpush\tr1\n", 2, "r1 as its source"},
    {"byte_pop", "f:\n\tpop.b\tr12\n", 2, "no byte form"},
    {"pop_into_stack_slot", "f:\n\tpop\t2(r1)\n", 2, "stack operand x(r1) as its destination"},
    {"unprovided_helper", "_Z4workv:\n\tcall\t#__mspabi_mpyll\n", 2,
     "work() calls __mspabi_mpyll (64-bit multiply)"},
    {"unknown_helper", "f:\n\tbr\t#__gnu_mystery\n", 2, "__gnu_mystery, a helper"},
};

class RefusedTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, NamesTheLine) {
  const Refused& refused = GetParam();
  std::istringstream input(refused.source);
  try {
    msp430_to_8086::translate(input);
    FAIL() << "translated without an error";
  } catch (const msp430_to_8086::TranslationError& error) {
    EXPECT_EQ(error.line(), refused.line) << error.what();
    EXPECT_NE(std::string(error.what()).find(refused.message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, RefusedTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& info) {
                           return std::string(info.param.name);
                         });

// The functions of C linkage are the module's entry points: a function that
// none of them reaches is left out, and a run-time helper stays only where
// it is called.
TEST(EntryPoints, AreTheFunctionsOfCLinkage) {
  const std::string module =
      "entry:\n\tcall\t#_ZN12_GLOBAL__N_14usedEv\n\tret\n"
      "_ZN12_GLOBAL__N_14usedEv:\n\tret\n"
      "_ZN12_GLOBAL__N_16unusedEv:\n\tret\n"
      "entry.1:\n\tret\n"
      "__mspabi_fltlid:\n\tret\n"
      "\t.data\ntable:\n\t.short\t5\n";
  std::istringstream source(module);
  const std::vector<std::string> entries = msp430_to_8086::c_linkage_functions(
      msp430_to_8086::build_module(msp430_to_8086::read_source(source)));
  EXPECT_EQ(entries, (std::vector<std::string>{"__mspabi_fltlid", "entry"}));

  std::istringstream again(module);
  const std::string output = msp430_to_8086::translate(again, entries);
  for (const char* kept : {"$entry:", "$_ZN12_GLOBAL__N_14usedEv:", "$table:"})
    EXPECT_NE(output.find(kept), std::string::npos) << kept << " left out:\n" << output;
  for (const char* left : {"$_ZN12_GLOBAL__N_16unusedEv:", "$entry.1:", "$__mspabi_fltlid:"})
    EXPECT_EQ(output.find(left), std::string::npos) << left << " kept:\n" << output;
}

// The README lists the forms as the table has them.
TEST(FormsTable, IsTheReadmesList) {
  std::ifstream readme(README_FILE);
  const std::string text((std::istreambuf_iterator<char>(readme)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(msp430_to_8086::forms_table_markdown()), std::string::npos)
      << "README.md's table of forms differs from msp430-to-8086 --forms:\n"
      << msp430_to_8086::forms_table_markdown();
}

}  // namespace
