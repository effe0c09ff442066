#include "module_ends.h"

#include <cctype>
#include <sstream>

namespace programs {

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "f" of ".type f,@function".
std::string function_typed(const std::string& line) {
  const std::string text = trimmed(line);
  if (text.rfind(".type", 0) != 0 || text.find(",@function") == std::string::npos) return "";
  return trimmed(text.substr(5, text.find(',') - 5));
}

// The mnemonic of an instruction line (indented, starting with a letter),
// or empty for a label, directive or blank.
std::string mnemonic(const std::string& line) {
  if (line.empty() || (line[0] != ' ' && line[0] != '\t')) return "";
  const std::string text = trimmed(line);
  if (text.empty() || !std::islower(static_cast<unsigned char>(text[0])) ||
      text.find(':') != std::string::npos)
    return "";
  return text.substr(0, text.find_first_of(" \t"));
}

}  // namespace

std::string function_without_end(const std::string& assembly) {
  std::istringstream lines(assembly);
  std::string function;
  std::string last;  // the function's last instruction so far
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find(';'));
    const std::string typed = function_typed(line);
    if (!typed.empty()) {
      function = typed;
      last.clear();
    } else if (!function.empty() && line.rfind(".Lfunc_end", 0) == 0) {
      if (last != "ret" && last != "reti" && last != "br" && last != "jmp") return function;
      function.clear();
    } else if (!function.empty() && !mnemonic(line).empty()) {
      last = mnemonic(line);
    }
  }
  return "";
}

}  // namespace programs
