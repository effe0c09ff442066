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

// The address of the C++ function whose symbol demangles to `signature`,
// such as "app::program_driver()"; throws std::runtime_error naming a
// missing one.
std::uint16_t address_of_function(const SymbolTable& symbols, const std::string& signature);

}  // namespace route
