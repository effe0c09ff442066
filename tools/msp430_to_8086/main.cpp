// msp430-to-8086 INPUT.s OUTPUT.asm: translates llc's MSP430 assembly into
// NASM source for the 8086. A form it does not know fails the translation,
// naming the line. msp430-to-8086 --forms prints the forms it knows;
// --registers OUTPUT.inc writes where r11-r15 live, for NASM. With
// --drop-unreached, the functions that no function of C linkage reaches are
// left out: the hand-written assembly enters the module only by C names.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "read/source.h"
#include "table/forms.h"
#include "translate.h"
#include "write/registers.h"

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
  const bool drop_unreached = argc == 4 && std::string(argv[3]) == "--drop-unreached";
  if (argc != 3 && !drop_unreached) {
    std::fprintf(stderr,
                 "usage: msp430-to-8086 INPUT.s OUTPUT.asm [--drop-unreached] | --forms | "
                 "--registers OUTPUT.inc\n");
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::fprintf(stderr, "msp430-to-8086: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream source;
  source << input.rdbuf();
  std::string text;
  try {
    std::optional<std::vector<std::string>> roots;
    if (drop_unreached) {
      std::istringstream entries(source.str());
      roots = msp430_to_8086::c_linkage_entry_points(entries);
    }
    text = msp430_to_8086::translate(source, roots);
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
