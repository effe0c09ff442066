// The module's data as NASM data: LLVM's data directives (.byte, .short,
// .ascii, .zero, .comm, .set, ...) and labels, each section's in its own
// text, and the code section's alignment dropped (the 8088 fetches bytes).
#pragma once

#include <string>
#include <vector>

#include "read/sections.h"
#include "read/source.h"

namespace msp430_to_8086 {

struct DataSections {
  std::string read_only;
  std::string data;
  std::string bss;
};

// Appends what the directive or label, standing in `section`, makes: to
// `code` in the code section, to `data` in the others. Refuses, naming the
// line, a directive it does not know and data that .bss cannot hold.
void write_data_statement(const Statement& statement, Section section,
                          std::vector<std::string>& code, DataSections& data);

}  // namespace msp430_to_8086
