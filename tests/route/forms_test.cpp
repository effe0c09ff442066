// Every form of the translator's table against an MSP430 apart from it: the
// cases of form_cases.h run on mspdebug's simulator and, translated by
// msp430-to-8086 and assembled by NASM, on the CPU emulator, from the same
// registers and memory; registers, memory and the status word must agree.
// A case the translator refuses is left out, but every row, and every
// operand mode of every row, must be proven by some case it takes.
#include "table/forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flat_runner.h"
#include "form_cases.h"
#include "msp430_sim.h"
#include "nasm_map.h"
#include "read/rewrite.h"
#include "read/source.h"
#include "translate.h"
#include "translated_assembly.h"

namespace {

using route::FormCase;
using route::routine_of;
using route::translate_and_assemble;
using route::Translated;
using Bytes = std::vector<std::uint8_t>;

constexpr int kInputsPerCase = 4;
constexpr std::size_t kCasesPerBatch = 100;

// The memory both machines start from and are compared on.
struct Region {
  std::uint16_t address;
  std::uint16_t length;
};
constexpr Region kRegions[] = {
    {route::kInputBlock, 0x48},
    {route::kDataWindow, route::kDataWindowSize},
    {route::kStackWindow, route::kStackWindowSize},
};
constexpr std::uint16_t kReturnSlot = route::kStackTop - 2;

struct Input {
  std::vector<Bytes> regions;  // as kRegions
};

Input random_input(const FormCase& form_case, std::mt19937& random) {
  Input input;
  for (const Region& region : kRegions) {
    Bytes bytes(region.length);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    input.regions.push_back(bytes);
  }
  // r4-r15 in the input block; pointers into the middle of the data window.
  Bytes& block = input.regions[0];
  for (int reg = 4; reg <= 15; ++reg) {
    if ((form_case.pointers & (1u << reg)) == 0) continue;
    const unsigned pointer = route::kDataWindow + 0x20 + 2 * (random() % 16);
    block[2 * (reg - 4)] = static_cast<std::uint8_t>(pointer);
    block[2 * (reg - 4) + 1] = static_cast<std::uint8_t>(pointer >> 8);
  }
  return input;
}

std::string differences(const Input& input, const std::vector<Bytes>& simulator,
                        const std::vector<Bytes>& translated) {
  std::ostringstream text;
  text << std::hex;
  int shown = 0;
  for (std::size_t r = 0; r < simulator.size(); ++r) {
    for (std::size_t i = 0; i < simulator[r].size() && shown < 8; ++i) {
      if (simulator[r][i] == translated[r][i]) continue;
      text << "  at " << kRegions[r].address + i << ": MSP430 " << int{simulator[r][i]} << ", 8086 "
           << int{translated[r][i]} << ", before " << int{input.regions[r][i]} << "\n";
      ++shown;
    }
  }
  return text.str();
}

// Below the SP that the body left lies scratch: the 8086 code's own calls
// (the status word's readers) use it where the MSP430 code does not. The
// return address differs: each machine's caller pushes its own.
// A slot frame's saves hold r4-r10 on the MSP430 and nothing on the 8086,
// where the words are the registers themselves.
constexpr unsigned kSlotFrameSaves = 14;

void mask_dead_stack(std::vector<Bytes>& regions, std::uint16_t stack_pointer, bool slot_frame) {
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (std::uint16_t i = 0; i < kRegions[r].length; ++i) {
      const unsigned address = kRegions[r].address + i;
      const bool stack = address >= route::kStackWindow && address < route::kStackTop;
      const bool saves =
          slot_frame && address < kReturnSlot && address >= kReturnSlot - kSlotFrameSaves;
      if ((stack && address < stack_pointer) || address == kReturnSlot ||
          address == kReturnSlot + 1u || saves)
        regions[r][i] = 0;
    }
  }
}

// The SP that the body left, as the MSP430 stored it in the output block.
std::uint16_t stack_pointer_after(const std::vector<Bytes>& regions) {
  const std::size_t at = route::kOutputBlock + 24 - route::kInputBlock;
  return static_cast<std::uint16_t>(regions[0][at] | regions[0][at + 1] << 8);
}

// What a function keeps for its caller: SI, DI and the memory words of
// r4-r10, set to these before each call.
constexpr std::uint16_t kKeptSi = 0x5151;
constexpr std::uint16_t kKeptDi = 0xD1D1;

std::uint16_t kept_word(int number) {
  return static_cast<std::uint16_t>(0x4040 + 0x0101 * number);
}

std::uint16_t memory_register(const Translated& translated, int number) {
  return route::address_of(translated.symbols, "msp430_r" + std::to_string(number));
}

// The callee-saved homes that the call did not give back, named; empty
// where it kept them all.
std::string lost_callee_saved(const route::FlatRunner& runner, const Translated& translated,
                              const route::CallResult& result) {
  std::string lost;
  if (result.registers.si != kKeptSi) lost += " SI";
  if (result.registers.di != kKeptDi) lost += " DI";
  for (int number = 4; number <= 10; ++number)
    if (runner.word(memory_register(translated, number)) != kept_word(number))
      lost += " msp430_r" + std::to_string(number);
  return lost.empty() ? "" : " (not kept for the caller:" + lost + ")";
}

struct Tally {
  int cases = 0;
  int runs = 0;
  int mismatches = 0;
};

// Runs one batch of cases on both machines, from kInputsPerCase inputs each.
void run_batch(const std::vector<FormCase>& batch, const std::string& name, std::mt19937& random,
               Tally& tally) {
  const std::string source = route::cases_source(batch);
  const route::Msp430Program program = route::assemble_msp430(source);
  const Translated translated = translate_and_assemble(source, "forms_" + name);
  route::FlatRunner runner(translated.image);

  std::vector<route::Msp430Case> simulator_cases;
  std::vector<Input> inputs;
  std::vector<std::size_t> case_of;
  for (std::size_t c = 0; c < batch.size(); ++c) {
    for (int i = 0; i < kInputsPerCase; ++i) {
      const Input input = random_input(batch[c], random);
      route::Msp430Case simulator_case;
      simulator_case.entry = program.symbol(batch[c].name);
      simulator_case.registers[route::kMsp430Sp] = route::kStackTop;
      for (std::size_t r = 0; r < std::size(kRegions); ++r) {
        simulator_case.writes.push_back({kRegions[r].address, input.regions[r]});
        simulator_case.reads.push_back({kRegions[r].address, kRegions[r].length});
      }
      simulator_cases.push_back(simulator_case);
      inputs.push_back(input);
      case_of.push_back(c);
    }
  }
  const std::vector<route::Msp430Outcome> outcomes = route::run_msp430(program, simulator_cases);

  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    const FormCase& form_case = batch[case_of[k]];
    ++tally.runs;
    if (!outcomes[k].returned) {
      ++tally.mismatches;
      ADD_FAILURE() << form_case.name << " did not return on the MSP430: " << outcomes[k].failure
                    << "\n"
                    << form_case.body;
      continue;
    }
    for (std::size_t r = 0; r < std::size(kRegions); ++r)
      std::copy(inputs[k].regions[r].begin(), inputs[k].regions[r].end(),
                runner.memory().begin() + kRegions[r].address);
    route::Registers registers;
    registers.sp = route::kStackTop;
    registers.si = kKeptSi;
    registers.di = kKeptDi;
    for (int number = 4; number <= 10; ++number)
      runner.set_word(memory_register(translated, number), kept_word(number));
    route::CallResult result;
    try {
      result = runner.call(route::address_of(translated.symbols, form_case.name), registers);
    } catch (const std::runtime_error& error) {
      ++tally.mismatches;
      ADD_FAILURE() << form_case.name << " failed on the 8086: " << error.what() << "\nMSP430:\n"
                    << form_case.body << "8086:\n"
                    << routine_of(translated.assembly, form_case.name);
      continue;
    }
    std::vector<Bytes> on_8086;
    for (const Region& region : kRegions)
      on_8086.emplace_back(runner.memory().begin() + region.address,
                           runner.memory().begin() + region.address + region.length);
    std::vector<Bytes> on_msp430 = outcomes[k].reads;
    const std::uint16_t stack_pointer =
        form_case.names_no_stack ? kReturnSlot : stack_pointer_after(on_msp430);
    mask_dead_stack(on_8086, stack_pointer, form_case.in_slot_frame);
    mask_dead_stack(on_msp430, stack_pointer, form_case.in_slot_frame);
    const std::string lost =
        form_case.in_slot_frame ? lost_callee_saved(runner, translated, result) : "";
    if (!result.interrupt && on_8086 == on_msp430 && lost.empty()) continue;
    if (++tally.mismatches <= 6)
      ADD_FAILURE() << form_case.name << " disagrees"
                    << (result.interrupt ? " (the 8086 side raised an interrupt)" : "") << lost
                    << ":\n"
                    << differences(inputs[k], on_msp430, on_8086) << "MSP430:\n"
                    << form_case.body << "8086:\n"
                    << routine_of(translated.assembly, form_case.name);
  }
  tally.cases += static_cast<int>(batch.size());
}

// The cases that the translator takes, and why it refused the others.
std::vector<FormCase> taken_cases(const std::vector<FormCase>& cases,
                                  std::map<std::string, int>& refusals) {
  std::vector<FormCase> taken;
  for (const FormCase& form_case : cases) {
    std::istringstream input(route::cases_source({form_case}));
    try {
      msp430_to_8086::translate(input);
      taken.push_back(form_case);
    } catch (const msp430_to_8086::TranslationError& error) {
      ++refusals[error.message()];
    }
  }
  return taken;
}

Tally run_all(const std::vector<FormCase>& cases, const std::string& name, unsigned seed) {
  std::mt19937 random(seed);
  Tally tally;
  for (std::size_t start = 0; start < cases.size(); start += kCasesPerBatch) {
    const std::vector<FormCase> batch(
        cases.begin() + static_cast<long>(start),
        cases.begin() + static_cast<long>(std::min(cases.size(), start + kCasesPerBatch)));
    run_batch(batch, name + "_" + std::to_string(start / kCasesPerBatch), random, tally);
  }
  return tally;
}

std::string refusals_text(const std::map<std::string, int>& refusals) {
  std::string text;
  for (const auto& [message, count] : refusals)
    text += "  " + std::to_string(count) + " x " + message + "\n";
  return text;
}

// Runs the cases taken on both machines, which must agree, and says how
// many there were and why the others were refused.
void run_and_report(const std::vector<FormCase>& taken, std::size_t generated,
                    const std::map<std::string, int>& refusals, const std::string& name,
                    unsigned seed) {
  const Tally tally = run_all(taken, name, seed);
  EXPECT_EQ(tally.mismatches, 0);
  // In the test's XML output, where the README's check adds them up.
  testing::Test::RecordProperty("runs_on_each_machine", tally.runs);
  std::printf("%s: %d of %zu cases taken, %d runs on each machine; refused:\n%s", name.c_str(),
              tally.cases, generated, tally.runs, refusals_text(refusals).c_str());
}

TEST(FormsOnTheMsp430, EveryRowAgreesInEveryModeItTakes) {
  std::mt19937 random(0x430);
  const std::vector<FormCase> cases = route::form_cases(random);
  std::map<std::string, int> refusals;
  const std::vector<FormCase> taken = taken_cases(cases, refusals);

  // Every row, and every mode of a row, proven by a case the translator took.
  std::set<std::pair<const msp430_to_8086::Form*, unsigned>> proven_sources;
  std::set<std::pair<const msp430_to_8086::Form*, unsigned>> proven_destinations;
  std::set<const msp430_to_8086::Form*> proven;
  for (const FormCase& form_case : taken) {
    proven.insert(form_case.form);
    proven_sources.insert({form_case.form, form_case.source_class});
    proven_destinations.insert({form_case.form, form_case.destination_class});
  }
  for (const msp430_to_8086::Form* form = msp430_to_8086::forms_begin();
       form != msp430_to_8086::forms_end(); ++form) {
    if (std::string(form->mnemonic) == "ret") continue;  // every case returns
    EXPECT_TRUE(proven.count(form)) << form->mnemonic << ": no case taken\n"
                                    << refusals_text(refusals);
    for (unsigned bit = 1; bit <= msp430_to_8086::kLabelOperand; bit <<= 1) {
      const auto operand_class = static_cast<msp430_to_8086::OperandClass>(bit);
      if (form->sources & bit) {
        EXPECT_TRUE(proven_sources.count({form, bit}))
            << form->mnemonic << ": no case with " << msp430_to_8086::class_name(operand_class)
            << " as its source";
      }
      if (form->destinations & bit) {
        EXPECT_TRUE(proven_destinations.count({form, bit}))
            << form->mnemonic << ": no case with " << msp430_to_8086::class_name(operand_class)
            << " as its destination";
      }
    }
  }

  run_and_report(taken, cases.size(), refusals, "rows", 0x8086);
}

TEST(FormsOnTheMsp430, EmulatedInstructionsAgree) {
  std::mt19937 random(0xE3);
  const std::vector<FormCase> cases = route::emulated_cases(random);
  std::map<std::string, int> refusals;
  const std::vector<FormCase> taken = taken_cases(cases, refusals);
  std::set<std::string> proven;
  for (const FormCase& form_case : taken) proven.insert(form_case.mnemonic);
  for (const std::string& mnemonic : msp430_to_8086::emulated_mnemonics())
    EXPECT_TRUE(proven.count(mnemonic)) << mnemonic << ": no case taken\n"
                                        << refusals_text(refusals);
  EXPECT_TRUE(proven.count("mov @r1+"));
  run_and_report(taken, cases.size(), refusals, "emulated", 0xE4);
}

TEST(FormsOnTheMsp430, RandomSequencesAgree) {
  std::mt19937 random(0x5EC);
  const std::vector<FormCase> cases = route::random_sequences(random, 600);
  std::map<std::string, int> refusals;
  const std::vector<FormCase> taken = taken_cases(cases, refusals);
  // Most sequences are taken: a refusal is a known limit, not the rule.
  EXPECT_GT(taken.size(), cases.size() / 2) << refusals_text(refusals);
  run_and_report(taken, cases.size(), refusals, "sequences", 0x88);
}

// The rows and random sequences again with r4-r10 saved as a function
// saves them, so that the translator keeps them in their stack words; and a
// stack word's address made in each kind of home, in both frames.
TEST(FormsOnTheMsp430, RegistersInTheirStackSlotsAgree) {
  std::mt19937 random(0x510);
  std::vector<FormCase> cases = route::stack_address_cases(random);
  const std::vector<FormCase> rows = route::form_cases(random);
  const std::vector<FormCase> sequences = route::random_sequences(random, 300);
  cases.insert(cases.end(), rows.begin(), rows.end());
  cases.insert(cases.end(), sequences.begin(), sequences.end());
  const std::vector<FormCase> framed = route::in_slot_frames(cases);
  std::vector<FormCase> all = route::stack_address_cases(random);
  all.insert(all.end(), framed.begin(), framed.end());
  std::map<std::string, int> refusals;
  const std::vector<FormCase> taken = taken_cases(all, refusals);
  // Most framed cases keep their registers in the slots: no memory word of
  // r4-r10 is saved.
  int in_slots = 0;
  for (const FormCase& form_case : taken) {
    if (!form_case.in_slot_frame) continue;
    std::istringstream input(route::cases_source({form_case}));
    if (msp430_to_8086::translate(input).find("push word [msp430_r") == std::string::npos)
      ++in_slots;
  }
  EXPECT_GT(in_slots, static_cast<int>(framed.size()) / 2) << refusals_text(refusals);
  run_and_report(taken, all.size(), refusals, "slots", 0x511);
}

// The rows and random sequences again in routines that name SP nowhere,
// where the translator gives r11 BP, which nothing else needs there.
TEST(FormsOnTheMsp430, RoutinesThatNameNoStackAgree) {
  std::mt19937 random(0x5B);
  std::vector<FormCase> cases = route::form_cases(random);
  const std::vector<FormCase> sequences = route::random_sequences(random, 300);
  cases.insert(cases.end(), sequences.begin(), sequences.end());
  const std::vector<FormCase> plain = route::without_stack(cases);
  std::map<std::string, int> refusals;
  const std::vector<FormCase> taken = taken_cases(plain, refusals);
  int r11_in_bp = 0;
  for (const FormCase& form_case : taken) {
    std::istringstream input(route::cases_source({form_case}));
    if (msp430_to_8086::translate(input).find("msp430_r11]") == std::string::npos) ++r11_in_bp;
  }
  EXPECT_GT(r11_in_bp, static_cast<int>(taken.size()) / 2) << refusals_text(refusals);
  run_and_report(taken, plain.size(), refusals, "without_stack", 0x5C);
}

}  // namespace
