// The 8086 side of a whole-program test: the module translated by
// msp430-to-8086 as the route runs it, assembled by NASM with the DOS
// build's own helpers (program_harness.asm), and run on the CPU emulator
// from the program's entry until it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "nasm_map.h"

namespace programs {

struct Translation {
  enum class Result { kTranslated, kRefused, kNotAssembled, kTooLarge };
  Result result = Result::kNotAssembled;
  // Refused: "line N: why", as the translator names it. Not assembled:
  // NASM's messages. Too large: how far the data reaches.
  std::string failure;
  std::filesystem::path binary;
  route::SymbolTable symbols;
};

// Translates directory/module.s into directory/program.bin and its map. A
// program whose data reaches past kTranslatedDataLimit leaves the stack too
// little room and is not run.
Translation translate_for_8086(const std::filesystem::path& module,
                               const std::filesystem::path& directory);

inline constexpr std::uint16_t kTranslatedDataLimit = 0xE000;

struct TranslatedRun {
  enum class End { kReturned, kInterrupted, kDidNotReturn };
  End end = End::kDidNotReturn;
  std::uint32_t result = 0;  // DX:AX where it returned
  std::uint64_t instructions = 0;
  std::string failure;  // where it did not return: why, and where
};

TranslatedRun run_translated(const Translation& translation, std::uint64_t instruction_limit);

}  // namespace programs
