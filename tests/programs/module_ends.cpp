#include "module_ends.h"

#include <regex>
#include <sstream>

namespace programs {

std::string function_without_end(const std::string& assembly) {
  static const std::regex kFunction(R"(^\s*\.type\s+([^,\s]+),@function)");
  static const std::regex kEnd(R"(^\.Lfunc_end[0-9]+:)");
  static const std::regex kInstruction(R"(^\s+([a-z][a-z0-9.]*)\b)");
  std::istringstream lines(assembly);
  std::string function;
  std::string last;  // the function's last instruction so far
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find(';'));
    std::smatch match;
    if (std::regex_search(line, match, kFunction)) {
      function = match[1];
      last.clear();
    } else if (!function.empty() && std::regex_search(line, kEnd)) {
      if (last != "ret" && last != "reti" && last != "br" && last != "jmp") return function;
      function.clear();
    } else if (!function.empty() && std::regex_search(line, match, kInstruction) &&
               line.find(':') == std::string::npos) {
      last = match[1];
    }
  }
  return "";
}

}  // namespace programs
