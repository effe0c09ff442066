// The README's sample runs are what pcsim prints: each "$ ./scripts/run
// ARGUMENTS" line in a fenced block of README.md is run again (the script
// hands its arguments to pcsim) with the built QUORVANE.COM, and the lines
// after it must be the report and pcsim's messages, and "$ echo $?" the
// exit code. Addresses and instruction counts that the build moves show
// here first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pcsim_command.h"

namespace {

const std::filesystem::path kReadme =
    std::filesystem::path(__FILE__).parent_path() / "../../README.md";
const std::string kRunPrompt = "$ ./scripts/run";
const std::string kStatusPrompt = "$ echo $?";

struct SampleRun {
  std::string line;  // as the README writes the command
  std::vector<std::string> arguments;
  std::string shown;        // the lines after it, each with its line end
  std::string exit_status;  // after "$ echo $?"; empty: not shown
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// The sample runs of every fenced block, in order.
std::vector<SampleRun> sample_runs() {
  std::ifstream readme(kReadme);
  std::vector<SampleRun> runs;
  bool in_block = false;
  bool after_status = false;
  bool after_run = false;  // the lines that follow belong to the last run
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("```", 0) == 0) {
      in_block = !in_block;
      after_status = false;
      after_run = false;
      continue;
    }
    if (!in_block) continue;
    if (line.rfind(kRunPrompt, 0) == 0) {
      runs.push_back({line, words(line.substr(kRunPrompt.size())), "", ""});
      after_status = false;
      after_run = true;
    } else if (line == kStatusPrompt && after_run) {
      after_status = true;
    } else if (after_status) {
      runs.back().exit_status = line;
      after_status = false;
      after_run = false;
    } else if (line.rfind("$ ", 0) == 0) {
      after_run = false;
    } else if (after_run) {
      runs.back().shown += line + "\n";
    }
  }
  return runs;
}

TEST(ReadmeRuns, EachSampleRunIsWhatPcsimPrints) {
  const std::vector<SampleRun> runs = sample_runs();
  ASSERT_GE(runs.size(), 3u) << "no sample runs found in " << kReadme;
  for (const SampleRun& run : runs) {
    SCOPED_TRACE(run.line);
    const testing_support::PcsimRun outputs = testing_support::run_pcsim(run.arguments);

    EXPECT_EQ(outputs.out + outputs.err, run.shown);
    if (!run.exit_status.empty()) {
      EXPECT_EQ(std::to_string(outputs.code), run.exit_status);
    }
  }
}

}  // namespace
