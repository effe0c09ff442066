/*
 * Takes one module through translation, linking and the two runs, and condenses the outcome into a
 * Comparison. compare_module works in stages, and the first stage that settles the matter returns
 * its verdict at once, so the order of the checks decides which cause a module is counted under.
 * Checksums are compared only after both machines have returned. For a refusal, refusal_cause
 * rewrites the message word by word, so that messages differing only in labels, numbers or general
 * registers become the same text.
 */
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

// Padded to eight digits, so 0x1A2B gives 00001A2B; setw holds only for the next output, which is
// the value itself.
std::string hex32(std::uint32_t value) {
  std::ostringstream text;
  text << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << value;
  return text.str();
}

namespace {

Comparison verdict(Verdict kind, std::string cause, std::string detail) {
  Comparison comparison;
  comparison.verdict = kind;
  comparison.cause = std::move(cause);
  comparison.detail = std::move(detail);
  return comparison;
}

// The punctuation belongs to the word so that .L3, L@4 and #-12 reach general_word whole. The cast
// is needed because isalnum is undefined for a negative char.
bool is_word_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@' ||
         c == '#' || c == '-' || c == '$';
}

bool all_digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// A word of a refusal as refusals of one cause share it: a label is L, a
// register r4-r15 rN, a number N; r1 and r2, the stack pointer and the
// status word, stay named.
std::string general_word(const std::string& word) {
  if (word.compare(0, 2, ".L") == 0 || word.compare(0, 2, "L@") == 0) return "L";
  if (word.size() > 1 && word[0] == 'r' && all_digits(word.substr(1))) {
    const int number = std::stoi(word.substr(1));
    if (number >= 4 && number <= 15) return "rN";
  }
  // The # goes before the sign: #-12 becomes -12, then 12, hence N. A lone # or - leaves nothing,
  // which all_digits rejects, so the word stays as it is.
  std::string digits = word;
  if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  return all_digits(digits) ? "N" : word;
}

}  // namespace

std::string refusal_cause(const std::string& refusal) {
  std::string text = refusal;
  // Only the leading line number is cut, up to the first colon and space; later colons stay in the
  // cause.
  if (text.compare(0, 5, "line ") == 0) text = text.substr(text.find(": ") + 2);
  std::string cause;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end =
        std::find_if(text.begin() + at, text.end(), [](char c) { return !is_word_character(c); }) -
        text.begin();
    // No word starts here, so one separator is copied as it stands, which also moves the loop on.
    // "mov #12, r5" thus becomes "mov N, rN".
    if (end == at) {
      cause += text[at++];
      continue;
    }
    cause += general_word(text.substr(at, end - at));
    at = end;
  }
  return cause;
}

Comparison compare_module(const std::filesystem::path& module,
                          const std::filesystem::path& directory, const Bounds& bounds) {
  // Asked before translating, so such a module is skipped even where the translator would refuse
  // it.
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
  // Held back until the link has succeeded: a call to an undefined function fails on both sides
  // and must count as a skip, not as a failure of the translation.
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
  // Reached only once the simulator has returned, so these hold for a pass and for both failures
  // above; the earlier returns leave the defaults, 0 and false.
  comparison.checksum = simulated.result;
  comparison.simulator_returned = true;
  return comparison;
}

}  // namespace programs
