// The symbols of a NASM map file ([map symbols FILE]), by name: the address
// of each label in the flat binary.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace route {

using SymbolTable = std::map<std::string, std::uint16_t>;

// Throws std::runtime_error when the file cannot be read or lists no symbol.
SymbolTable read_nasm_map(const std::string& path);

// The symbol's address; throws std::runtime_error naming a missing one.
std::uint16_t address_of(const SymbolTable& symbols, const std::string& name);

}  // namespace route
