#include "translate.h"

#include "analyses/analyses.h"
#include "analyses/helper_calls.h"
#include "analyses/reachability.h"
#include "picture/module.h"
#include "read/rewrite.h"
#include "read/source.h"
#include "write/data.h"
#include "write/function.h"
#include "write/registers.h"
#include "write/status_word.h"

namespace msp430_to_8086 {

namespace {

std::string assembled(const Module& module, const ModuleCode& code) {
  std::string text = "%define MSP430_CALLS_LISTED\n";
  for (const std::string& name : external_calls(module))
    text += "%define MSP430_CALLS_" + name + "\n";
  text += "section .text\n";
  for (const std::string& line : code.lines) text += line + "\n";
  text += status_reader_definitions(code.status_readers);
  text += "section .rodata\n" + code.data.read_only;
  text += "section .data\n" + code.data.data;
  text += "section .bss\n" + memory_register_definitions() + code.data.bss;
  return text;
}

}  // namespace

std::vector<std::string> c_linkage_entry_points(std::istream& input) {
  return c_linkage_functions(build_module(as_core_forms(read_source(input))));
}

std::string translate(std::istream& input, const std::optional<std::vector<std::string>>& roots) {
  Module module = build_module(as_core_forms(read_source(input)));
  check_helper_calls(module);
  if (roots) {
    module = without_unreached_functions(module, *roots);
    mark_entry_points(module, *roots);
  }
  const Analyses analyses = analyse(module);
  ModuleCode code;
  for (std::size_t i = 0; i < module.statements.size();) {
    const std::size_t function = module.function_of[i];
    if (function == kNone) {
      write_data_statement(module.statements[i], module.sections[i], code.lines, code.data);
      ++i;
    } else {
      translate_function(module, module.functions[function], analyses, code);
      i = module.functions[function].end;
    }
  }
  return assembled(module, code);
}

}  // namespace msp430_to_8086
