// The sections of a .COM program that LLVM's section directives name: one
// segment holds code, read-only data, data and .bss (which start-up
// zeroes); the GNU stack note has no place and is dropped.
#pragma once

#include <optional>
#include <vector>

#include "read/source.h"

namespace msp430_to_8086 {

enum class Section { kText, kReadOnly, kData, kBss, kDiscarded };

// The section a directive switches to, or nothing where it switches none;
// refuses a section that has no place in the program.
std::optional<Section> section_switch(const Statement& statement);

// For each statement, the section it stands in (the text before any switch).
std::vector<Section> sections_of(const std::vector<Statement>& statements);

}  // namespace msp430_to_8086
