#include "differential.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "module_ends.h"
#include "simulator_program.h"
#include "tool_run.h"
#include "translated_program.h"

namespace programs {

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPassed:
      return "passed";
    case Verdict::kFailed:
      return "failed";
    case Verdict::kRefused:
      return "refused";
    case Verdict::kSkipped:
      return "skipped";
  }
  return "?";
}

namespace {

std::string hex32(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << value;
  return text.str();
}

Comparison verdict(Verdict kind, std::string cause, std::string detail) {
  Comparison comparison;
  comparison.verdict = kind;
  comparison.cause = std::move(cause);
  comparison.detail = std::move(detail);
  return comparison;
}

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@' ||
         c == '#' || c == '-';
}

bool all_digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// A word of a refusal as what it stands for where it changes from one
// module to the next: a label (.LBB3_7, L@BB3_7), a register r4-r15 (r1
// and r2, the stack pointer and the status word, stay named) or a number.
std::string word_class(const std::string& word) {
  std::string bare = word;
  if (!bare.empty() && bare[0] == '#') bare = bare.substr(1);
  if (!bare.empty() && bare[0] == '-') bare = bare.substr(1);
  if (all_digits(bare)) return "N";
  if (word.size() >= 2 && word[0] == 'r' && all_digits(word.substr(1))) {
    const int number = std::stoi(word.substr(1));
    if (number >= 4 && number <= 15) return "rN";
  }
  std::string label = word;
  if (!label.empty() && label[0] == '.') label = label.substr(1);
  if (label.rfind("L", 0) == 0 && label.find_first_of("0123456789") != std::string::npos)
    return "L";
  return word;
}

}  // namespace

std::string refusal_cause(const std::string& refusal) {
  std::string cause = refusal;
  // The line the translator names: "line 12: ...".
  if (cause.rfind("line ", 0) == 0 && cause.find(": ") != std::string::npos)
    cause = cause.substr(cause.find(": ") + 2);
  std::string result;
  for (std::size_t i = 0; i < cause.size();) {
    if (!is_word_char(cause[i])) {
      result += cause[i++];
      continue;
    }
    std::size_t end = i;
    while (end < cause.size() && is_word_char(cause[end])) ++end;
    result += word_class(cause.substr(i, end - i));
    i = end;
  }
  return result;
}

Comparison compare_module(const std::filesystem::path& module,
                          const std::filesystem::path& directory, const Bounds& bounds) {
  const std::string endless = function_without_end(read_file(module));
  if (!endless.empty())
    return verdict(Verdict::kSkipped, "llc's code runs off the end of a function",
                   "no return at the end of " + endless);
  // The translation first: a refusal counts whatever the simulator makes
  // of the program.
  const Translation translation = translate_for_8086(module, directory);
  if (translation.result == Translation::Result::kRefused)
    return verdict(Verdict::kRefused, refusal_cause(translation.failure), translation.failure);
  // Then the MSP430's link, which fails where the program calls a function
  // it does not define (as NASM fails on the 8086 side).
  const SimulatorImage image = link_for_simulator(module, directory);
  if (!image.linked)
    return verdict(
        Verdict::kSkipped,
        image.too_large ? "does not fit the MSP430's memory" : "does not link for the MSP430",
        image.failure);
  if (translation.result == Translation::Result::kNotAssembled)
    return verdict(Verdict::kFailed, "NASM refused the translation", translation.failure);
  if (translation.result == Translation::Result::kTooLarge)
    return verdict(Verdict::kSkipped, "does not fit the 8086's segment", translation.failure);
  const SimulatorRun simulated = run_on_simulator(image, bounds.simulator_steps, directory);
  if (simulated.end == SimulatorRun::End::kOutOfSteps)
    return verdict(Verdict::kSkipped, "the simulator did not finish", simulated.failure);
  if (simulated.end == SimulatorRun::End::kFaulted)
    return verdict(Verdict::kSkipped, "the simulator faulted", simulated.failure);

  const TranslatedRun translated = run_translated(translation, bounds.translated_instructions);
  Comparison comparison;
  if (translated.end != TranslatedRun::End::kReturned) {
    comparison = verdict(Verdict::kFailed, "the 8086 did not return", translated.failure);
  } else if (translated.result != simulated.result) {
    comparison =
        verdict(Verdict::kFailed, "the checksums differ",
                "MSP430 " + hex32(simulated.result) + ", 8086 " + hex32(translated.result));
  } else {
    comparison = verdict(Verdict::kPassed, "", "checksum " + hex32(simulated.result));
  }
  comparison.checksum = simulated.result;
  return comparison;
}

}  // namespace programs
