// The 8088 timing table: instructions with their clocks worked out by hand
// from Intel's 8086/8088 timings (8086 clocks + effective address + 4 for
// each word the 8088's 8-bit bus moves), the forms it refuses to time, the
// emulated engine's use of it on tiny programs, and a whole run of the real
// QUORVANE.COM whose end state and profile must agree.
#include "pcsim/cycles_8088.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "support/pcsim_command.h"

namespace {

pcsim::RunFacts taken() {
  pcsim::RunFacts facts;
  facts.branch_taken = true;
  return facts;
}
pcsim::RunFacts rounds(std::uint16_t count) {
  pcsim::RunFacts facts;
  facts.rounds = count;
  return facts;
}
pcsim::RunFacts shifted(std::uint8_t count) {
  pcsim::RunFacts facts;
  facts.shift_count = count;
  return facts;
}

struct TimingCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  pcsim::RunFacts facts;
  std::optional<std::uint32_t> cycles;  // none: no timing
};

void PrintTo(const TimingCase& timing, std::ostream* out) {
  *out << timing.name;
}

const TimingCase kTimings[] = {
    // Moves: reg,reg 2; reg,mem 8+EA; mem,reg 9+EA; one transfer, +4 if a word.
    {"mov_ax_bx", {0x89, 0xD8}, {}, 2},
    {"mov_ax_at_bx", {0x8B, 0x07}, {}, 8 + 5 + 4},
    {"mov_al_at_bx", {0x8A, 0x07}, {}, 8 + 5},
    {"mov_at_bx_si_ax", {0x89, 0x00}, {}, 9 + 7 + 4},
    {"mov_ax_at_bx_di", {0x8B, 0x01}, {}, 8 + 8 + 4},
    {"mov_ax_at_bp_di_4", {0x8B, 0x43, 0x04}, {}, 8 + 11 + 4},
    {"mov_ax_at_bp_si_4", {0x8B, 0x42, 0x04}, {}, 8 + 12 + 4},
    {"mov_ax_at_bp_0", {0x8B, 0x46, 0x00}, {}, 8 + 9 + 4},
    {"mov_ax_at_address", {0x8B, 0x06, 0x34, 0x12}, {}, 8 + 6 + 4},
    {"mov_ax_at_address_accumulator_form", {0xA1, 0x34, 0x12}, {}, 10 + 4},
    {"es_mov_ax_at_bx", {0x26, 0x8B, 0x07}, {}, 2 + 8 + 5 + 4},
    {"mov_ax_immediate", {0xB8, 0x01, 0x00}, {}, 4},
    {"mov_word_at_bx_immediate", {0xC7, 0x07, 0x01, 0x00}, {}, 10 + 5 + 4},
    {"mov_ds_ax", {0x8E, 0xD8}, {}, 2},
    {"mov_es_at_bx", {0x8E, 0x07}, {}, 8 + 5 + 4},
    {"mov_at_bx_ds", {0x8C, 0x1F}, {}, 9 + 5 + 4},
    // Arithmetic: mem,reg 16+EA with two transfers (read, write); reg,mem and
    // CMP 9+EA with one; immediate to memory 17+EA (2), CMP 10+EA (1).
    {"add_at_bx_si_4_ax", {0x01, 0x40, 0x04}, {}, 16 + 11 + 4 + 4},
    {"add_at_bx_si_4_al", {0x00, 0x40, 0x04}, {}, 16 + 11},
    {"add_ax_bx", {0x01, 0xD8}, {}, 3},
    {"cmp_at_bx_ax", {0x39, 0x07}, {}, 9 + 5 + 4},
    {"add_ax_immediate", {0x05, 0x34, 0x12}, {}, 4},
    {"add_word_at_bx_1", {0x83, 0x07, 0x01}, {}, 17 + 5 + 8},
    {"cmp_word_at_bx_1", {0x83, 0x3F, 0x01}, {}, 10 + 5 + 4},
    {"lock_add_at_bx_ax", {0xF0, 0x01, 0x07}, {}, 2 + 16 + 5 + 8},
    {"inc_ax", {0x40}, {}, 2},
    {"inc_al", {0xFE, 0xC0}, {}, 3},
    {"inc_word_at_bx", {0xFF, 0x07}, {}, 15 + 5 + 8},
    {"neg_ax", {0xF7, 0xD8}, {}, 3},
    {"not_word_at_bx", {0xF7, 0x17}, {}, 16 + 5 + 8},
    {"test_al_immediate", {0xA8, 0x01}, {}, 4},
    {"test_bl_immediate", {0xF6, 0xC3, 0x01}, {}, 5},
    {"test_byte_at_bx_immediate", {0xF6, 0x07, 0x01}, {}, 11 + 5},
    {"lea_si_bx_si_4", {0x8D, 0x70, 0x04}, {}, 2 + 11},
    {"les_bx_at_si", {0xC4, 0x1C}, {}, 16 + 5 + 8},
    {"xchg_ax_bx", {0x93}, {}, 3},
    {"nop", {0x90}, {}, 3},
    {"xchg_bx_at_si", {0x87, 0x1C}, {}, 17 + 5 + 8},
    {"cwd", {0x99}, {}, 5},
    {"cbw", {0x98}, {}, 2},
    {"clc", {0xF8}, {}, 2},
    {"sahf", {0x9E}, {}, 4},
    {"aam", {0xD4, 0x0A}, {}, 83},
    {"xlat", {0xD7}, {}, 11},
    {"in_al_dx", {0xEC}, {}, 8},
    {"in_ax_dx", {0xED}, {}, 8 + 4},
    {"out_port_al", {0xE6, 0xE1}, {}, 10},
    // The stack: each push or pop a word transfer.
    {"push_ax", {0x50}, {}, 11 + 4},
    {"pop_ax", {0x58}, {}, 8 + 4},
    {"push_es", {0x06}, {}, 10 + 4},
    {"push_word_at_bx", {0xFF, 0x37}, {}, 16 + 5 + 8},
    {"pushf", {0x9C}, {}, 10 + 4},
    {"popf", {0x9D}, {}, 8 + 4},
    // Jumps: Jcc 16 taken, 4 not; JCXZ 18 or 6; LOOP 17 or 5.
    {"jz_taken", {0x74, 0x05}, taken(), 16},
    {"jz_not_taken", {0x74, 0x05}, {}, 4},
    {"jcxz_taken", {0xE3, 0x05}, taken(), 18},
    {"jcxz_not_taken", {0xE3, 0x05}, {}, 6},
    {"loop_taken", {0xE2, 0xFE}, taken(), 17},
    {"loop_not_taken", {0xE2, 0xFE}, {}, 5},
    {"jmp_short", {0xEB, 0x00}, {}, 15},
    {"jmp_bx", {0xFF, 0xE3}, {}, 11},
    {"jmp_at_bx", {0xFF, 0x27}, {}, 18 + 5 + 4},
    {"jmp_far_at_bx", {0xFF, 0x2F}, {}, 24 + 5 + 8},
    // Calls and returns: the return address pushed or popped as words.
    {"call_near", {0xE8, 0x00, 0x00}, {}, 19 + 4},
    {"call_bx", {0xFF, 0xD3}, {}, 16 + 4},
    {"call_at_bx", {0xFF, 0x17}, {}, 21 + 5 + 8},
    {"call_far", {0x9A, 0x00, 0x00, 0x00, 0x10}, {}, 28 + 8},
    {"call_far_at_bx", {0xFF, 0x1F}, {}, 37 + 5 + 16},
    {"ret", {0xC3}, {}, 16 + 4},
    {"ret_2", {0xC2, 0x02, 0x00}, {}, 20 + 4},
    {"retf", {0xCB}, {}, 26 + 8},
    {"retf_2", {0xCA, 0x02, 0x00}, {}, 25 + 8},
    // Interrupts: INT pushes three words and reads a two-word vector.
    {"int_21h", {0xCD, 0x21}, {}, 51 + 5 * 4},
    {"int_3", {0xCC}, {}, 52 + 5 * 4},
    {"into_taken", {0xCE}, taken(), 53 + 5 * 4},
    {"into_not_taken", {0xCE}, {}, 4},
    {"iret", {0xCF}, {}, 32 + 3 * 4},
    // Strings: once, or 9 + a round's clocks for each round under REP.
    {"movsb", {0xA4}, {}, 18},
    {"movsw", {0xA5}, {}, 18 + 8},
    {"rep_movsb_5", {0xF3, 0xA4}, rounds(5), 9 + 17 * 5},
    {"rep_movsb_none", {0xF3, 0xA4}, rounds(0), 9},
    {"rep_movsw_5", {0xF3, 0xA5}, rounds(5), 9 + (17 + 8) * 5},
    {"rep_stosw_3", {0xF3, 0xAB}, rounds(3), 9 + (10 + 4) * 3},
    {"repe_cmpsb_2", {0xF3, 0xA6}, rounds(2), 9 + 22 * 2},
    {"lodsb", {0xAC}, {}, 12},
    {"es_rep_movsb_2", {0x26, 0xF3, 0xA4}, rounds(2), 2 + 9 + 17 * 2},
    // MUL and DIV: the mid value of Intel's range, rounded down.
    {"mul_bx", {0xF7, 0xE3}, {}, (118 + 133) / 2},
    {"mul_bl", {0xF6, 0xE3}, {}, (70 + 77) / 2},
    {"mul_word_at_bx", {0xF7, 0x27}, {}, (124 + 139) / 2 + 5 + 4},
    {"imul_bx", {0xF7, 0xEB}, {}, (128 + 154) / 2},
    {"div_bx", {0xF7, 0xF3}, {}, (144 + 162) / 2},
    {"idiv_cl", {0xF6, 0xF9}, {}, (101 + 112) / 2},
    // Shifts: by 1 reg 2, mem 15+EA (2); by CL reg 8, mem 20+EA (2), +4 a bit.
    {"shl_ax_1", {0xD1, 0xE0}, {}, 2},
    {"shl_word_at_bx_1", {0xD1, 0x27}, {}, 15 + 5 + 8},
    {"shl_ax_cl_3", {0xD3, 0xE0}, shifted(3), 8 + 4 * 3},
    {"shr_byte_at_bx_cl_2", {0xD2, 0x2F}, shifted(2), 20 + 5 + 4 * 2},
    // No timing: later processors' opcodes and prefixes, forms Intel does
    // not document, a REP on what is no string instruction, missing bytes.
    {"pop_cs_or_two_byte_opcode", {0x0F, 0xA0}, {}, std::nullopt},
    {"pusha", {0x60}, {}, std::nullopt},
    {"operand_size_prefix", {0x66, 0x40}, {}, std::nullopt},
    {"shl_ax_immediate", {0xC1, 0xE0, 0x03}, {}, std::nullopt},
    {"immediate_group_82h", {0x82, 0xC0, 0x01}, {}, std::nullopt},
    {"salc", {0xD6}, {}, std::nullopt},
    {"f1h", {0xF1}, {}, std::nullopt},
    {"fe_reg_2", {0xFE, 0xD0}, {}, std::nullopt},
    {"ff_reg_7", {0xFF, 0xFF}, {}, std::nullopt},
    {"pop_group_reg_1", {0x8F, 0xC8}, {}, std::nullopt},
    {"lea_of_a_register", {0x8D, 0xC0}, {}, std::nullopt},
    {"f6_reg_1", {0xF6, 0xC8, 0x01}, {}, std::nullopt},
    {"shift_reg_6", {0xD1, 0xF0}, {}, std::nullopt},
    {"aam_base_16", {0xD4, 0x10}, {}, std::nullopt},
    {"mov_ax_segment_register_4", {0x8C, 0xE0}, {}, std::nullopt},
    {"mov_cs_ax", {0x8E, 0xC8}, {}, std::nullopt},
    {"rep_nop", {0xF3, 0x90}, {}, std::nullopt},
    {"operand_byte_missing", {0x8B}, {}, std::nullopt},
    {"prefix_alone", {0x26}, {}, std::nullopt},
};

class TimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingTest, TakesIntelsClocks) {
  const TimingCase& expected = GetParam();
  EXPECT_EQ(pcsim::cycles_8088(expected.bytes.data(), expected.bytes.size(), expected.facts),
            expected.cycles);
}

INSTANTIATE_TEST_SUITE_P(Forms, TimingTest, testing::ValuesIn(kTimings),
                         [](const testing::TestParamInfo<TimingCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The emulated engine's sums on tiny programs ----

// mov ax, 4C00h (4); int 21h (71).
constexpr std::uint32_t kExitCycles = 4 + 71;

std::vector<std::uint8_t> then_exit(std::vector<std::uint8_t> code) {
  code.insert(code.end(), {0xB8, 0x00, 0x4C, 0xCD, 0x21});
  return code;
}

struct ProgramCase {
  const char* name;
  std::vector<std::uint8_t> image;  // at 100h
  pcsim::Cpu cpu;
  std::uint64_t cycles;
  std::uint64_t untimed;
};

void PrintTo(const ProgramCase& program, std::ostream* out) {
  *out << program.name;
}

const ProgramCase kPrograms[] = {
    {"loop_taken_twice_then_not",
     then_exit({
         0xB9, 0x03, 0x00,  // mov cx, 3: 4
         0xE2, 0xFE,        // loop $: 17 twice, then 5
     }),
     pcsim::Cpu::i8086, 4 + 2 * 17 + 5 + kExitCycles, 0},
    {"rep_stosb_rounds_from_cx",
     then_exit({
         0xB0, 0xEE,        // mov al, 0EEh: 4
         0xB9, 0x05, 0x00,  // mov cx, 5: 4
         0xBF, 0x00, 0x03,  // mov di, 0300h: 4
         0xF3, 0xAA,        // rep stosb: 9 + 10 a round, 5 rounds
     }),
     pcsim::Cpu::i8086, 4 + 4 + 4 + 9 + 10 * 5 + kExitCycles, 0},
    {"repe_cmpsb_ends_at_the_first_difference",
     then_exit({
         0xB9, 0x04, 0x00,  // mov cx, 4: 4
         0xBE, 0x00, 0x01,  // mov si, 0100h: 4 (B9h there)
         0xBF, 0x03, 0x01,  // mov di, 0103h: 4 (BEh there)
         0xF3, 0xA6,        // repe cmpsb: 9 + 22 for its one round
     }),
     pcsim::Cpu::i8086, 4 + 4 + 4 + 9 + 22 + kExitCycles, 0},
    {"jumps_taken_and_not_by_where_the_cpu_goes",
     then_exit({
         0x31, 0xC0,  // xor ax, ax: 3
         0x74, 0x01,  // jz over the nop: taken, 16
         0x90,        // nop: not run
         0x75, 0x01,  // jnz: not taken, 4
         0x90,        // nop: 3
     }),
     pcsim::Cpu::i8086, 3 + 16 + 4 + 3 + kExitCycles, 0},
    {"shift_by_cl_counts_its_bits",
     then_exit({
         0xB1, 0x05,  // mov cl, 5: 4
         0xD3, 0xE0,  // shl ax, cl: 8 + 4 * 5
     }),
     pcsim::Cpu::i8086, 4 + 8 + 4 * 5 + kExitCycles, 0},
    {"a_later_processors_instruction_is_counted_apart",
     then_exit({
         0xC1, 0xE0, 0x03,  // shl ax, 3 (186 and later): no timing
     }),
     pcsim::Cpu::i386, kExitCycles, 1},
};

class ProgramTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTest, SumsTheCyclesOfWhatRan) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::build_psp(machine, sim::typed_tail(""));
  pcsim::EmulationSettings settings;
  settings.cpu = GetParam().cpu;
  settings.profile = true;
  pcsim::EmulationStats stats;

  pcsim::run_emulated(machine, GetParam().image, settings, &stats);

  EXPECT_EQ(stats.cycles, GetParam().cycles);
  EXPECT_EQ(stats.untimed_instructions, GetParam().untimed);
  std::uint64_t profiled = 0;
  for (std::uint64_t cycles : stats.cycles_by_offset) profiled += cycles;
  EXPECT_EQ(profiled, stats.cycles);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PauseCycles, AreThoseFromTheFirstTickReadToTheLast) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::build_psp(machine, sim::typed_tail(""));
  const std::vector<std::uint8_t> image = then_exit({
      0x31, 0xC0,        // xor ax, ax: 3
      0x2E, 0xCD, 0x1A,  // cs: int 1Ah: 73, unlike the last; the pause begins after it
      0xB9, 0x03, 0x00,  // mov cx, 3: 4
      0xE2, 0xFE,        // loop $: 17 twice, then 5
      0x31, 0xC0,        // xor ax, ax: 3
      0xCD, 0x1A,        // int 1Ah: 71, the pause's last
  });
  pcsim::EmulationStats stats;

  pcsim::run_emulated(machine, image, {}, &stats);

  EXPECT_EQ(stats.pause_cycles, 4u + 2 * 17 + 5 + 3 + 71);
  EXPECT_EQ(stats.cycles, 3u + 73 + stats.pause_cycles + kExitCycles);
}

// ---- A whole run: the end state's figure and the profile's sum ----

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WholeRun, EndStateCyclesAreTheProfilesSum) {
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("cycles_8088_test." + std::to_string(getpid()));
  const std::string profile_path = profile.string();
  const testing_support::PcsimRun run =
      testing_support::run_pcsim({"--chip-date", "02-30", "--chip-time", "12:34:56", "--keys-later",
                                  "x", "--profile", profile_path, "--", "R"});
  const std::string profile_text = read_file(profile);
  std::filesystem::remove(profile);

  ASSERT_EQ(run.code, 2) << run.err;
  const std::string& report = run.out;
  const std::size_t at = report.find("\ninstructions: ");
  ASSERT_NE(at, std::string::npos) << report;
  const std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
  unsigned long long instructions = 0, pause = 0, cycles = 0, pause_cycles = 0;
  double milliseconds = 0;
  int read = 0;
  ASSERT_EQ(std::sscanf(line.c_str(),
                        "instructions: %llu (%llu of them in the closing prompt's pause); 8088 at "
                        "4.77 MHz: about %llu cycles (%llu of them in the pause), %lf ms "
                        "(estimate)%n",
                        &instructions, &pause, &cycles, &pause_cycles, &milliseconds, &read),
            5)
      << line;
  EXPECT_EQ(static_cast<std::size_t>(read), line.size()) << line;
  // Every 8086 instruction takes at least 2 clocks; the pause is part of the run.
  EXPECT_GE(cycles, 2 * instructions);
  EXPECT_GT(pause, 0u);
  EXPECT_GT(pause_cycles, 0u);
  EXPECT_LT(pause_cycles, cycles);
  EXPECT_NEAR(milliseconds, pcsim::milliseconds_at_pc_clock(cycles), 0.05);

  std::istringstream rows(profile_text);
  std::string offset;
  unsigned long long count = 0, row_cycles = 0, counted = 0, timed = 0;
  while (rows >> offset >> count >> row_cycles) {
    counted += count;
    timed += row_cycles;
  }
  EXPECT_EQ(counted, instructions);
  EXPECT_EQ(timed, cycles);
}

}  // namespace
