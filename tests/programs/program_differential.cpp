// program_differential: whole programs through the route, each MSP430
// module run on mspdebug's simulator and, translated, on the emulated
// 8086; their checksums must agree. A C++ program of our own is built for
// this host too, and the simulator's checksum must be the host's; a C
// program (Csmith's), whose meaning depends on int's width, is built for
// the MSP430 unoptimised too, and the optimised build's checksum must be
// that one's. So a difference shows at the step where it arises: the
// compiler's (clang, opt, llc and the repairs), or MSP430 to 8086. The
// programs are Csmith's or our generator's, generated for a range of
// seeds, or files: a .c file is run as a Csmith program (a reduced one kept
// as a sample), a .cpp file is one of our own that defines
// program_checksum. Prints each program that did not pass, then the counts
// per level and the refusals and skips by cause; exits with 1 when any
// program failed (with --strict, when any did not pass), 0 otherwise.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "csmith_program.h"
#include "differential.h"
#include "host_program.h"
#include "route_build.h"
#include "route_programs_config.h"
#include "simulator_program.h"
#include "tool_run.h"

namespace {

using programs::Comparison;
using programs::Verdict;

constexpr const char* kUsage =
    "usage: program_differential [--levels Oz,Os,O1,O2] [-j JOBS] [--steps N] [--keep DIR]\n"
    "                            [--all] [--strict] [--seeds FIRST-LAST |\n"
    "                            --seed-base BASE --count N] [--generated FIRST-LAST]\n"
    "                            [FILE...]\n"
    "  --seeds, --seed-base  Csmith's programs of these seeds\n"
    "  --generated           our generator's programs of these seeds\n"
    "  --all     a line for every program, the passed ones with their checksum\n"
    "  --strict  a refused or skipped program fails the run as well\n";

// Where a program comes from.
struct Input {
  enum class Kind { kCsmith, kGenerated, kFile } kind;
  std::uint32_t seed = 0;
  std::filesystem::path file;
};

struct Options {
  std::vector<std::string> levels = {"Oz"};
  unsigned jobs = 1;
  programs::Bounds bounds;
  std::filesystem::path keep;  // where programs that did not pass are copied
  bool all = false;            // a line for the passed programs too
  bool strict = false;         // only passing programs make a clean run
  std::vector<Input> inputs;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::uint32_t number(const std::string& text) {
  std::size_t used = 0;
  const unsigned long value = std::stoul(text, &used);
  if (used != text.size()) throw std::invalid_argument("not a number: " + text);
  return static_cast<std::uint32_t>(value);
}

void add_seeds(Options& options, Input::Kind kind, const std::string& option,
               const std::string& text) {
  const std::vector<std::string> range = split(text, '-');
  if (range.size() != 2) throw std::invalid_argument(option + " wants FIRST-LAST");
  for (std::uint32_t seed = number(range[0]); seed <= number(range[1]); ++seed)
    options.inputs.push_back({kind, seed, {}});
}

Options parse(int argc, char** argv) {
  Options options;
  std::uint32_t base = 0;
  std::uint32_t count = 0;
  bool based = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 == argc) throw std::invalid_argument(argument + " wants a value");
      return argv[++i];
    };
    if (argument == "--levels") {
      options.levels = split(value(), ',');
      for (const std::string& level : options.levels) {
        const auto& known = programs::route_levels();
        if (std::find(known.begin(), known.end(), level) == known.end())
          throw std::invalid_argument("no route level " + level);
      }
    } else if (argument == "-j") {
      options.jobs = std::max(1u, number(value()));
    } else if (argument == "--steps") {
      options.bounds.simulator_steps = number(value());
      options.bounds.translated_instructions = 10ull * options.bounds.simulator_steps;
    } else if (argument == "--keep") {
      options.keep = value();
    } else if (argument == "--all") {
      options.all = true;
    } else if (argument == "--strict") {
      options.strict = true;
    } else if (argument == "--seeds") {
      add_seeds(options, Input::Kind::kCsmith, argument, value());
    } else if (argument == "--generated") {
      add_seeds(options, Input::Kind::kGenerated, argument, value());
    } else if (argument == "--seed-base") {
      base = number(value());
      based = true;
    } else if (argument == "--count") {
      count = number(value());
    } else if (!argument.empty() && argument[0] == '-') {
      throw std::invalid_argument("unknown option " + argument);
    } else {
      options.inputs.push_back({Input::Kind::kFile, 0, argument});
    }
  }
  if (based)
    for (std::uint32_t n = 0; n < count; ++n)
      options.inputs.push_back({Input::Kind::kCsmith, base + n, {}});
  if (options.inputs.empty()) throw std::invalid_argument("give seeds or files");
  return options;
}

// One program at one level.
struct Result {
  std::string program;  // "seed 12" or the file
  std::string level;
  Comparison comparison;
  std::string unchecked;  // why the compiler's step could not be checked, where it could not
};

// A program's source for the route, written or found in directory.
struct Program {
  std::string stem;  // for kept copies
  programs::RouteSource source;
  std::filesystem::path text;  // the program itself: Csmith's, or ours
  std::string failure;         // where the program could not be had at all
  bool on_host = false;        // ours, whose checksum the host computes too
};

std::string program_name(const Input& input) {
  switch (input.kind) {
    case Input::Kind::kCsmith:
      return "seed " + std::to_string(input.seed);
    case Input::Kind::kGenerated:
      return "generated " + std::to_string(input.seed);
    case Input::Kind::kFile:
      break;
  }
  return input.file.string();
}

Program csmith_program(std::uint32_t seed, const std::filesystem::path& directory) {
  Program program{"seed-" + std::to_string(seed), programs::csmith_route_source(directory),
                  directory / "program.c", ""};
  programs::generate_csmith_program(seed, directory, program.failure);
  return program;
}

Program generated_program(std::uint32_t seed, const std::filesystem::path& directory) {
  const std::filesystem::path source = directory / "program.cpp";
  Program program{"generated-" + std::to_string(seed),
                  {source, programs::SourceLanguage::kCxx, {}},
                  source,
                  "",
                  true};
  const programs::ToolRun run = programs::run_tool(
      {programs::config::kProgramGenerator, "--seed", std::to_string(seed)}, source);
  if (!run.exited_cleanly) program.failure = "the generator failed: " + run.messages;
  return program;
}

Program file_program(const std::filesystem::path& file, const std::filesystem::path& directory) {
  if (file.extension() == ".c") {
    std::filesystem::copy_file(file, directory / "program.c");
    return {file.stem().string(), programs::csmith_route_source(directory), file, "", false};
  }
  const std::filesystem::path source = std::filesystem::absolute(file);
  return {file.stem().string(), {source, programs::SourceLanguage::kCxx, {}}, source, "", true};
}

Program input_program(const Input& input, const std::filesystem::path& directory) {
  switch (input.kind) {
    case Input::Kind::kCsmith:
      return csmith_program(input.seed, directory);
    case Input::Kind::kGenerated:
      return generated_program(input.seed, directory);
    case Input::Kind::kFile:
      break;
  }
  return file_program(input.file, directory);
}

// What the route's MSP430 code must compute, for the compiler's step: the
// host's build of one of our programs; for a Csmith program, whose meaning
// depends on int's width, the MSP430 build without optimisation.
struct Expected {
  bool known = false;
  std::uint32_t checksum = 0;
  std::string failure;  // why it is not known
};

Expected unoptimised_checksum(const Program& program, const std::filesystem::path& directory,
                              const programs::Bounds& bounds) {
  std::filesystem::create_directories(directory);
  const programs::RouteBuild build = programs::build_unoptimised(program.source, directory);
  if (!build.built) return {false, 0, "it does not build unoptimised"};
  const programs::SimulatorImage image = programs::link_for_simulator(build.module, directory);
  if (!image.linked) return {false, 0, "its unoptimised build does not fit the MSP430's memory"};
  // Unoptimised code runs several times the instructions.
  const programs::SimulatorRun run =
      programs::run_on_simulator(image, 4 * bounds.simulator_steps, directory);
  if (run.end != programs::SimulatorRun::End::kReturned)
    return {false, 0, "its unoptimised build does not finish"};
  return {true, run.result, ""};
}

Expected expected_checksum(const Program& program, const std::filesystem::path& directory,
                           const programs::Bounds& bounds) {
  if (!program.on_host) return unoptimised_checksum(program, directory / "O0", bounds);
  const programs::HostRun host = programs::run_on_host(program.source.file, directory);
  return {host.returned, host.checksum, host.failure};
}

// The compiler's step: the simulator's checksum against the expected one.
// Where the translation differs as well, its particulars follow. A Csmith
// program whose expected checksum is not known keeps its verdict, and
// unchecked says why.
void compare_with_expected(const Program& program, const Expected& expected, Comparison& comparison,
                           std::string& unchecked) {
  if (!expected.known) {
    if (!program.on_host) {
      unchecked = expected.failure;
      return;
    }
    comparison = {Verdict::kFailed, "the host's build or run failed", expected.failure,
                  comparison.checksum, comparison.simulator_returned};
    return;
  }
  if (expected.checksum == comparison.checksum) return;
  const std::string expected_by = program.on_host ? "host" : "-O0";
  std::string detail = expected_by + " " + programs::hex32(expected.checksum) + ", MSP430 " +
                       programs::hex32(comparison.checksum);
  if (comparison.verdict != Verdict::kPassed) detail += "; " + comparison.detail;
  comparison = {Verdict::kFailed,
                program.on_host ? "the MSP430 code differs from the host's"
                                : "the MSP430 code differs from the unoptimised build's",
                detail, comparison.checksum, true};
}

// The program and its module.s, as STEM-LEVEL.c (or .cpp) and .s.
void keep_program(const Options& options, const Program& program, const std::string& level,
                  const std::filesystem::path& module) {
  if (options.keep.empty()) return;
  std::filesystem::create_directories(options.keep);
  const std::string base = program.stem + "-" + level;
  const auto overwrite = std::filesystem::copy_options::overwrite_existing;
  std::filesystem::copy_file(program.text,
                             options.keep / (base + program.text.extension().string()), overwrite);
  std::error_code not_built;
  std::filesystem::copy_file(module, options.keep / (base + ".s"), overwrite, not_built);
}

std::vector<Result> run_program(const Options& options, std::size_t index) {
  std::vector<Result> results;
  programs::WorkDirectory directory("program_differential");
  const Input& input = options.inputs[index];
  const Program program = input_program(input, directory.path());
  std::optional<Expected> expected;
  for (const std::string& level : options.levels) {
    Result result{program_name(input), level, {}, ""};
    const std::filesystem::path level_directory = directory.file(level);
    std::filesystem::create_directories(level_directory);
    if (!program.failure.empty()) {
      result.comparison = {Verdict::kSkipped, "its generator failed", program.failure, 0, false};
    } else {
      const programs::RouteBuild build =
          programs::build_along_route(program.source, level, level_directory);
      result.comparison =
          build.built ? programs::compare_module(build.module, level_directory, options.bounds)
                      : Comparison{Verdict::kSkipped, "the route cannot compile it", build.failure,
                                   0, false};
    }
    if (result.comparison.simulator_returned) {
      if (!expected) expected = expected_checksum(program, directory.path(), options.bounds);
      compare_with_expected(program, *expected, result.comparison, result.unchecked);
    }
    if (result.comparison.verdict == Verdict::kFailed ||
        result.comparison.verdict == Verdict::kRefused)
      keep_program(options, program, level, level_directory / "module.s");
    results.push_back(result);
  }
  return results;
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Every program at every level, on options.jobs threads. Throws, naming the
// program, where the harness itself fails (a tool that cannot be started,
// output it cannot read).
std::vector<std::vector<Result>> run_all(const Options& options) {
  const std::size_t count = options.inputs.size();
  std::vector<std::vector<Result>> results(count);
  std::atomic<std::size_t> next{0};
  std::mutex error_lock;
  std::string error_text;
  const auto work = [&] {
    for (std::size_t index = next++; index < count; index = next++) {
      try {
        results[index] = run_program(options, index);
      } catch (const std::exception& error) {
        const std::lock_guard<std::mutex> lock(error_lock);
        error_text = program_name(options.inputs[index]) + ": " + error.what();
        next = count;
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < options.jobs; ++j) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  if (!error_text.empty()) throw std::runtime_error(error_text);
  return results;
}

struct Tally {
  std::map<Verdict, int> verdicts;
  std::map<std::string, int> refusals;
  std::map<std::string, int> skips;
  std::map<std::string, int> unchecked;
};

// Prints the programs that did not pass (every one with --all), then the
// counts per level; true where the run is clean.
bool report(const Options& options, const std::vector<std::vector<Result>>& results) {
  std::map<std::string, Tally> tallies;
  for (const std::vector<Result>& program : results) {
    for (const Result& result : program) {
      const Comparison& comparison = result.comparison;
      Tally& tally = tallies[result.level];
      ++tally.verdicts[comparison.verdict];
      if (comparison.verdict == Verdict::kRefused) ++tally.refusals[comparison.cause];
      if (comparison.verdict == Verdict::kSkipped) ++tally.skips[comparison.cause];
      if (!result.unchecked.empty()) ++tally.unchecked[result.unchecked];
      if (comparison.verdict == Verdict::kPassed && !options.all) continue;
      std::cout << result.program << " -" << result.level << ": "
                << programs::verdict_name(comparison.verdict);
      if (!comparison.cause.empty()) std::cout << ": " << comparison.cause;
      std::cout << " (" << first_line(comparison.detail) << ")\n";
    }
  }
  bool clean = true;
  for (const std::string& level : options.levels) {
    Tally& tally = tallies[level];
    const int passed = tally.verdicts[Verdict::kPassed];
    std::cout << "-" << level << ": " << results.size() << " programs: " << passed << " passed, "
              << tally.verdicts[Verdict::kFailed] << " failed, "
              << tally.verdicts[Verdict::kRefused] << " refused, "
              << tally.verdicts[Verdict::kSkipped] << " skipped\n";
    for (const auto& [cause, count] : tally.refusals)
      std::cout << "  refused " << count << ": " << cause << "\n";
    for (const auto& [cause, count] : tally.skips)
      std::cout << "  skipped " << count << ": " << cause << "\n";
    for (const auto& [cause, count] : tally.unchecked)
      std::cout << "  the compiler's step unchecked in " << count << ": " << cause << "\n";
    if (tally.verdicts[Verdict::kFailed] > 0) clean = false;
    if (options.strict && passed != static_cast<int>(results.size())) clean = false;
  }
  return clean;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "program_differential: " << error.what() << "\n" << kUsage;
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::vector<Result>> results;
  try {
    results = run_all(options);
  } catch (const std::exception& error) {
    std::cerr << "program_differential: " << error.what() << "\n";
    return 2;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const bool clean = report(options, results);
  std::printf("%.1f s with %u jobs\n", seconds, options.jobs);
  return clean ? 0 : 1;
}
