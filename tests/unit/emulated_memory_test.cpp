// The real program given less and less memory: as DOS gives more, the end
// goes from the lowest layer's stack fault, through "Out of memory", to a
// normal run, and never the other way round. The manual's figures are held
// to where that change to a normal run lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "sim/machine.h"
#include "src/mc146818/registers.h"
#include "support/screen_text.h"
#include "support/wording.h"

namespace {

using MachineSetup = std::function<void(sim::Machine&)>;

struct Outcome {
  int exit_code;
  std::vector<std::string> screen;
  std::vector<std::uint8_t> stream;
};

Outcome run_with_memory_top(const std::vector<std::uint8_t>& com, std::uint16_t top,
                            const std::string& tail = "", const MachineSetup& setup = {}) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  if (setup) setup(machine);
  machine.dos.top_of_memory = top;
  sim::build_psp(machine, sim::typed_tail(tail));
  pcsim::run_emulated(machine, com);
  return {machine.dos.exit_code, testing_support::screen_lines(machine), machine.dos.output_bytes};
}

const std::vector<std::uint8_t>& built_com() {
  static const std::vector<std::uint8_t> com = pcsim::read_com_file(pcsim::built_com_path());
  return com;
}

// The prefix, the image and the zero word on the stack, in paragraphs: DOS
// loads the program into no less.
std::uint16_t smallest_loadable_top() {
  return static_cast<std::uint16_t>(sim::kProgramSegment +
                                    (0x100 + built_com().size() + 2 + 15) / 16);
}

TEST(EmulatedMemory, TheEndFollowsTheMemoryGiven) {
  std::vector<int> ends;
  for (std::uint16_t top = smallest_loadable_top(); top < sim::kProgramSegment + 0x1000; ++top) {
    const Outcome outcome = run_with_memory_top(built_com(), top);
    if (ends.empty() || ends.back() != outcome.exit_code) ends.push_back(outcome.exit_code);
    if (outcome.exit_code == 255) {
      EXPECT_EQ(outcome.screen[1], testing_support::kStackOverflowCode) << top;
    }
    if (outcome.exit_code == 3) {
      EXPECT_EQ(outcome.screen[1], testing_support::kOutOfMemory) << top;
    }
    if (outcome.exit_code == 0) break;
  }
  EXPECT_EQ(ends, (std::vector<int>{255, 3, 0}));
}

// A file of the repository with its lines joined by single blanks.
std::string flowing_text(const char* path) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../.." / path);
  std::string text, word;
  while (in >> word) text += word + " ";
  return text;
}

// Kilobytes as the manual and the README write them ("12", "11.5"), in
// bytes: the number right after `words` in the file, or right before them.
unsigned kilobytes_after(const char* path, const std::string& words) {
  const std::string text = flowing_text(path);
  const std::size_t at = text.find(words);
  if (at == std::string::npos) {
    ADD_FAILURE() << path << " does not say '" << words << "'";
    return 0;
  }
  return static_cast<unsigned>(std::stod(text.substr(at + words.size())) * 1024);
}

unsigned kilobytes_before(const char* path, const std::string& words) {
  const std::string text = flowing_text(path);
  const std::size_t at = text.find(words);
  if (at == std::string::npos || at == 0) {
    ADD_FAILURE() << path << " does not say '" << words << "'";
    return 0;
  }
  const std::size_t number = text.rfind(' ', at - 1) + 1;
  return static_cast<unsigned>(std::stod(text.substr(number, at - number)) * 1024);
}

std::uint16_t top_for(unsigned bytes) {
  return static_cast<std::uint16_t>(sim::kProgramSegment + (bytes + 15) / 16);
}

// What the manual (and the README) says the program runs in is enough for each kind of run,
// which ends there as with all the memory, and lies less than half a
// kilobyte above the smallest memory it runs in; the free memory it asks
// for leaves at least half a kilobyte beside that for DOS's copy of the
// environment.
TEST(EmulatedMemory, TheManualsFiguresAreTheMeasuredOnes) {
  const char* const kManual = "release/QUORVANE.TXT";
  const unsigned runs_in = kilobytes_after(kManual, "QUORVANE runs in ");
  const unsigned asked = kilobytes_before(kManual, " KB of free memory");
  ASSERT_GT(runs_in, 0u);
  EXPECT_EQ(kilobytes_after("README.md", "With that, it runs in "), runs_in);
  EXPECT_EQ(kilobytes_before("README.md", " KB of free memory"), asked);

  const struct {
    const char* name;
    std::string tail;
    MachineSetup setup;
  } runs[] = {
      {"report", "", {}},
      {"copy_into_dos", "R 2024", {}},
      {"copy_into_the_chip", "S", {}},
      {"refused_date_with_prompt", "R",
       [](sim::Machine& m) {
         m.chip.registers[mc146818::kDayOfMonth] = 0x1A;
         m.dos.keys_after_flush = {'x'};
       }},
      {"redirected_copy", "R 2024", [](sim::Machine& m) { m.dos.output = sim::Device::file; }},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const Outcome with_all = run_with_memory_top(built_com(), 0xA000, run.tail, run.setup);
    const Outcome with_stated =
        run_with_memory_top(built_com(), top_for(runs_in), run.tail, run.setup);
    EXPECT_EQ(with_stated.exit_code, with_all.exit_code);
    EXPECT_EQ(with_stated.screen, with_all.screen);
    EXPECT_EQ(with_stated.stream, with_all.stream);
  }

  std::uint16_t smallest = smallest_loadable_top();
  while (smallest < 0xA000 && run_with_memory_top(built_com(), smallest).exit_code != 0) ++smallest;
  const unsigned needed = (smallest - sim::kProgramSegment) * 16u;
  EXPECT_GT(needed + 512, runs_in) << "the program runs in " << needed << " bytes";
  EXPECT_GE(asked, runs_in + 512);
}

}  // namespace
