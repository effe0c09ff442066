// program-generator: writes a random C++ program on standard output, the
// same for the same seed, for the route's differential tests (see
// generate.h for what a program holds and promises).
//
//   program-generator --seed 17                       the kinds the seed chooses
//   program-generator --seed 17 --kinds virtual,byte  those kinds only
//   program-generator --list-kinds                    the kinds, one a line
//
// A program's first line gives the command that writes it again.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "generate.h"
#include "kinds.h"

namespace {

// sysexits.h's EX_USAGE, as pcsim ends on a usage error.
constexpr int kUsageError = 64;

// Digits only, and within 64 bits: a negative or too great seed would
// otherwise wrap around or saturate to another one.
std::optional<uint64_t> parse_seed(const std::string& text) {
  uint64_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return seed;
}

void list_kinds(std::ostream& out) {
  for (unsigned index = 0; index < program_generator::kKindCount; ++index) {
    const auto kind = static_cast<program_generator::Kind>(index);
    out << program_generator::kind_name(kind) << "\t" << program_generator::kind_description(kind)
        << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a random C++17 program, the same for the same seed, on standard output."};
  std::string seed_text;
  std::string kind_names;
  bool listing = false;
  CLI::Option* seed_option = app.add_option("--seed", seed_text, "the program's seed");
  CLI::Option* kinds_option =
      app.add_option("--kinds", kind_names,
                     "the kinds of code it holds, comma-separated (without: the seed chooses)");
  CLI::Option* list_option = app.add_flag("--list-kinds", listing, "lists the kinds and ends");
  list_option->excludes(seed_option)->excludes(kinds_option);
  CLI11_PARSE(app, argc, argv);
  if (listing) {
    list_kinds(std::cout);
    return 0;
  }
  if (seed_option->count() == 0) {
    std::cerr << "program-generator: --seed is required; try --help\n";
    return kUsageError;
  }
  const std::optional<uint64_t> seed = parse_seed(seed_text);
  if (!seed) {
    std::cerr << "program-generator: --seed " << seed_text << ": not a number from 0 to "
              << std::numeric_limits<uint64_t>::max() << "\n";
    return kUsageError;
  }
  std::optional<program_generator::KindSet> kinds;
  if (kinds_option->count() > 0) {
    kinds = program_generator::parse_kinds(kind_names);
    if (!kinds) {
      std::cerr << "program-generator: --kinds " << kind_names
                << ": a kind that is not one of these:\n";
      list_kinds(std::cerr);
      return kUsageError;
    }
  }
  std::cout << program_generator::generate_program(*seed, kinds);
  return 0;
}
