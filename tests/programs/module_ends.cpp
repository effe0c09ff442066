/*
 * Scans the assembly once, line by line, keeping the name of the open function and its latest
 * instruction; a .type directive opens a function, and the next .Lfunc_end label judges and closes
 * it.
 */
#include "module_ends.h"

#include <sstream>

namespace programs {

namespace {

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The line's first word, after its leading blanks.
std::string first_word(const std::string& line) {
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_first_of(" \t", start) - start);
}

}  // namespace

std::string function_without_end(const std::string& assembly) {
  std::istringstream lines(assembly);
  std::string function;
  std::string last;  // the function's last instruction so far
  for (std::string line; std::getline(lines, line);) {
    // Without this cut an indented comment would pass for an instruction; where there is no ';',
    // find gives npos and the whole line stays.
    line = line.substr(0, line.find(';'));
    const std::string word = first_word(line);
    if (word == ".type" && line.find(",@function") != std::string::npos) {
      const auto name = line.find_first_not_of(" \t", line.find(".type") + 5);
      function = line.substr(name, line.find(',', name) - name);
      last.clear();
    } else if (function.empty() || word.empty()) {
      continue;
    } else if (starts_with(word, ".Lfunc_end")) {
      // An empty last, left by a function with no instructions, matches none of these, so that
      // function is named too.
      if (last != "ret" && last != "reti" && last != "br" && last != "jmp") return function;
      function.clear();
    } else if (word[0] != '.' && word.back() != ':' && (line[0] == ' ' || line[0] == '\t')) {
      last = word;
    }
  }
  return "";
}

}  // namespace programs
