// MSP430 source translated by msp430-to-8086 and assembled by NASM with the
// DOS layer's layout, as a flat binary the CPU emulator runs, with its
// symbols and the 8086 assembly (for a failure's report).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nasm_map.h"

namespace route {

struct Translated {
  std::vector<std::uint8_t> image;
  SymbolTable symbols;
  std::string assembly;
};

// `name` keeps the files of this assembly apart from others'. Throws the
// translator's TranslationError, or std::runtime_error where NASM fails.
Translated translate_and_assemble(const std::string& msp430_source, const std::string& name);

// A routine of the assembly by its LLVM name, for a failure's report.
std::string routine_of(const std::string& assembly, const std::string& name);

}  // namespace route
