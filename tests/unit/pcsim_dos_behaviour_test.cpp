// pcsim's switches for the DOS behaviours that differ between DOSes and
// disks, and for the chip's update at a chosen read: each reaches the
// simulated PC, as the end state of a run of the real QUORVANE.COM shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/command.h"
#include "support/pcsim_command.h"
#include "support/wording.h"

namespace {

using testing_support::kClosingPrompt;
using testing_support::PcsimRun;
using testing_support::run_pcsim;
using testing_support::time_line;

struct SwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  std::vector<std::string> shown;  // parts of the report, in order
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<std::string> kRefusedDate = {"--chip-time", "12:34:56", "--chip-reg",
                                               "07=1A",       "--break",  "on"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const SwitchCase kSwitches[] = {
    {"freedos_acts_on_ctrl_break_at_the_prompt",
     kRefusedDate +
         std::vector<std::string>{"--dos-flavour", "freedos", "--keys-later", "\x03x", "--", "R"},
     2,
     {kClosingPrompt + std::string("^C"), "exit code: 2", "break check: on"}},
    {"ms_dos_reads_ctrl_c_at_the_prompt_as_the_key",
     kRefusedDate +
         std::vector<std::string>{"--dos-flavour", "ms", "--keys-later", "\x03", "--", "R"},
     2,
     {kClosingPrompt + std::string("\n"), "exit code: 2"}},
    {"write_protected_disk_met_before_the_end",
     {"--stdout", "file", "--write-behind", "--disk-fault", "write-protect"},
     2,
     {"exit code: 2"}},
    {"disk_failing_after_the_end_of_a_start_up_failure",
     {"--dos-version", "2.0", "--stdout", "file", "--write-behind", "--disk-fault", "not-ready"},
     3,
     {"exit code: 3", "after the end: the disk failed as the shell closed the file"}},
    {"write_behind_on_a_sound_disk",
     {"--stdout", "file", "--write-behind", "--chip-time", "12:34:56"},
     0,
     {time_line("12:34:56", "00:00:00"), "exit code: 0"}},
    {"chip_update_after_the_minutes_read",
     {"--chip-time", "12:34:59", "--chip-update-after", "02"},
     0,
     {time_line("12:35:00", "00:00:00") + "\n"}},
    {"chip_update_after_the_second_seconds_read",
     {"--chip-time", "12:34:59", "--chip-update-after", "00,2"},
     0,
     {time_line("12:34:59", "00:00:00") + "\n"}},
};

class DosBehaviourSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(DosBehaviourSwitch, ReachesTheSimulatedPc) {
  const PcsimRun outputs = run_pcsim(GetParam().arguments);
  EXPECT_EQ(outputs.code, GetParam().code) << outputs.err;
  std::size_t at = 0;
  for (const std::string& part : GetParam().shown) {
    const std::size_t found = outputs.out.find(part, at);
    EXPECT_NE(found, std::string::npos) << "'" << part << "' in:\n" << outputs.out;
    if (found != std::string::npos) at = found + part.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, DosBehaviourSwitch, testing::ValuesIn(kSwitches),
                         [](const testing::TestParamInfo<SwitchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DosBehaviourSwitch, RefusesValuesItDoesNotKnow) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--dos-flavour", "pc-dos"}, "--dos-flavour pc-dos: not one of ms, freedos"},
      {{"--disk-fault", "full"},
       "--disk-fault full: not one of write-protect, not-ready, write-fault"},
      {{"--chip-update-after", "40"}, "--chip-update-after 40: out of range"},
      {{"--chip-update-after", "02,0"}, "--chip-update-after 02,0: out of range"},
  };
  for (const auto& c : cases) {
    const PcsimRun outputs = run_pcsim(c.arguments);
    EXPECT_EQ(outputs.code, pcsim::kUsageError);
    EXPECT_NE(outputs.err.find(c.error), std::string::npos) << outputs.err;
    EXPECT_EQ(outputs.out, "");
  }
}

}  // namespace
