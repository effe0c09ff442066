// One MSP430 module run both ways, on mspdebug's simulator and translated
// on the emulated 8086, from the same module.s: clang, opt and llc are the
// same for both, so a difference is the translator's or its helpers'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace programs {

enum class Verdict {
  kPassed,   // both returned the same checksum
  kFailed,   // the 8086 gave another checksum or did not return
  kRefused,  // the translator refused the module, naming the line
  // Nothing to compare: the simulator did not return, the program does not
  // fit, or its code runs off a function's end.
  kSkipped,
};

const char* verdict_name(Verdict verdict);

struct Comparison {
  Verdict verdict = Verdict::kSkipped;
  // What to count it under: the translator's reason for a refusal, the
  // kind of difference or of skip; empty where it passed.
  std::string cause;
  std::string detail;          // the particulars: the line, the checksums, where a run stopped
  std::uint32_t checksum = 0;  // the simulator's, where it returned
  bool simulator_returned = false;
};

std::string hex32(std::uint32_t value);

struct Bounds {
  std::uint32_t simulator_steps = 40'000'000;
  // The translated code runs a few 8086 instructions for each MSP430 one.
  std::uint64_t translated_instructions = 400'000'000;
};

// Compares the two runs of directory/module.s, working in directory.
Comparison compare_module(const std::filesystem::path& module,
                          const std::filesystem::path& directory, const Bounds& bounds = {});

// A refusal's reason without the particulars that differ from one module
// to the next (labels, registers r4-r15, numbers), so that refusals of one
// cause count together.
std::string refusal_cause(const std::string& refusal);

}  // namespace programs
