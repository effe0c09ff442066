// One function's 8086 code. A function is translated with the first way
// of keeping its registers whose result stands: r11 in BP and r4-r10 in
// their slots, then the slots alone, then the memory words (an instruction
// may need BP or a slot's word for two things at once). Each way assumes
// BP holds SP at the labels where the graph shows every way in (see
// StackFrame::jump_targets), and where a way in leaves BP otherwise, the
// function is translated again without those labels.
#pragma once

#include <string>
#include <vector>

#include "analyses/analyses.h"
#include "picture/module.h"
#include "write/data.h"

namespace msp430_to_8086 {

struct ModuleCode {
  std::vector<std::string> lines;
  DataSections data;
  unsigned status_readers = 0;  // the status-word routines the code calls
  int local_labels = 0;         // the labels the writers made, numbered through the code
};

// Appends the function's code, and any data among its statements; refuses,
// naming the line, where no way of keeping its registers translates it.
void translate_function(const Module& module, const Function& function, const Analyses& analyses,
                        ModuleCode& code);

}  // namespace msp430_to_8086
