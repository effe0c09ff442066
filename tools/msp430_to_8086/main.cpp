// msp430-to-8086 INPUT.s OUTPUT.asm: translates llc's MSP430 assembly into
// NASM source for the 8086. A form it does not know fails the translation,
// naming the line. msp430-to-8086 --forms prints the forms it knows;
// --registers OUTPUT.inc writes where r11-r15 live, for NASM. With --roots,
// the functions that none of the named entry points reaches are left out.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "forms.h"
#include "registers.h"
#include "source.h"
#include "translate.h"

namespace {

std::vector<std::string> split_names(const std::string& list) {
  std::vector<std::string> names;
  std::string name;
  std::istringstream stream(list);
  while (std::getline(stream, name, ','))
    if (!name.empty()) names.push_back(name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--forms") {
    std::fputs(msp430_to_8086::forms_table_markdown().c_str(), stdout);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--registers") {
    std::ofstream output(argv[2], std::ios::binary);
    output << msp430_to_8086::fixed_register_defines();
    if (output) return 0;
    std::fprintf(stderr, "msp430-to-8086: cannot write %s\n", argv[2]);
    return 1;
  }
  std::optional<std::vector<std::string>> roots;
  if (argc == 5 && std::string(argv[3]) == "--roots") roots = split_names(argv[4]);
  if (argc != 3 && !roots) {
    std::fprintf(stderr,
                 "usage: msp430-to-8086 INPUT.s OUTPUT.asm [--roots NAME,...] | --forms | "
                 "--registers OUTPUT.inc\n");
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::fprintf(stderr, "msp430-to-8086: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text;
  try {
    text = msp430_to_8086::translate(input, roots);
  } catch (const msp430_to_8086::TranslationError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line(), error.message().c_str());
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary);
  output << text;
  if (!output) {
    std::fprintf(stderr, "msp430-to-8086: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
