// Csmith's random C programs for the whole-program tests: one generated
// for a seed, and how such a program (generated, or a reduced one kept as a
// sample) is compiled along the route with the entry of csmith_entry.c.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "route_build.h"

namespace programs {

// The options given to csmith besides the seed, and why each.
const std::vector<std::string>& csmith_options();

// Writes the program of seed as directory/program.c; false, with csmith's
// messages in failure, where csmith fails.
bool generate_csmith_program(std::uint32_t seed, const std::filesystem::path& directory,
                             std::string& failure);

// The route's source for directory/program.c (a Csmith program) run
// through the entry of csmith_entry.c.
RouteSource csmith_route_source(const std::filesystem::path& directory);

}  // namespace programs
