#include "translated_assembly.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "flat_runner.h"
#include "translate.h"

namespace route {

Translated translate_and_assemble(const std::string& msp430_source, const std::string& name) {
  std::istringstream input(msp430_source);
  Translated translated;
  translated.assembly = msp430_to_8086::translate(input);
  // The process's number keeps runs of the tests side by side apart.
  const std::string base =
      testing::TempDir() + "translated_" + std::to_string(::getpid()) + "_" + name;
  {
    std::ofstream source(base + ".asm");
    source << "cpu 8086\n[map symbols " << base << ".map]\n%include \"layout.inc\"\nsection .text\n"
           << translated.assembly;
  }
  const std::string command = std::string(NASM_EXECUTABLE) + " -f bin -I" + DOS_LAYER_DIR +
                              "/ -o " + base + ".bin " + base + ".asm";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("nasm failed: " + command);
  translated.image = read_binary(base + ".bin");
  translated.symbols = read_nasm_map(base + ".map");
  for (const char* suffix : {".asm", ".bin", ".map"}) std::remove((base + suffix).c_str());
  return translated;
}

std::string routine_of(const std::string& assembly, const std::string& name) {
  const std::size_t start = assembly.find("$" + name + ":");
  if (start == std::string::npos) return "";
  const std::size_t end = assembly.find("\n$", start + 1);
  return assembly.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace route
