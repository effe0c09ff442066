#include "nasm_map.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace route {

// Section tables list "real virtual name" in hex, the constants of "No
// Section" only "value name"; the virtual address is the label's.
SymbolTable read_nasm_map(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  SymbolTable symbols;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string real;
    std::string virtual_address;
    std::string name;
    if (!(fields >> real >> virtual_address >> name)) continue;
    if (real.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos ||
        virtual_address.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
      continue;
    symbols[name] = static_cast<std::uint16_t>(std::stoul(virtual_address, nullptr, 16));
  }
  if (symbols.empty()) throw std::runtime_error(path + " lists no symbols");
  return symbols;
}

std::uint16_t address_of(const SymbolTable& symbols, const std::string& name) {
  const auto found = symbols.find(name);
  if (found == symbols.end()) throw std::runtime_error("no symbol " + name + " in the map");
  return found->second;
}

std::uint16_t address_of_function(const SymbolTable& symbols, const std::string& signature) {
  for (const auto& [name, address] : symbols) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && signature == demangled.get()) return address;
  }
  throw std::runtime_error("no function " + signature + " in the map");
}

}  // namespace route
