// A program's source compiled along the DOS build's route, as
// cmake/msp430_route.cmake runs it: clang for the MSP430, the IR repair,
// llvm-link, opt, the llc repair and llc, with the route's own flags. What
// comes out is the one MSP430 module (module.s) that the whole-program
// tests run both ways: on mspdebug's simulator and translated for the 8086.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace programs {

enum class SourceLanguage { kC, kCxx };

struct RouteSource {
  std::filesystem::path file;
  SourceLanguage language = SourceLanguage::kCxx;
  // Include directories and definitions of the program's own, after the
  // route's flags.
  std::vector<std::string> flags;
};

struct RouteBuild {
  bool built = false;
  std::string failure;           // the failing step and its messages, where one failed
  std::filesystem::path module;  // directory/module.s
};

// The optimisation levels the route builds at.
const std::vector<std::string>& route_levels();

// Builds source at level (Oz, Os, O1 or O2) in directory.
RouteBuild build_along_route(const RouteSource& source, const std::string& level,
                             const std::filesystem::path& directory);

// Builds source with clang and llc at -O0 and no optimisation between: the
// reference that the optimised route's MSP430 code must agree with, for
// programs whose meaning depends on int's width (Csmith's), which the host
// cannot compute.
RouteBuild build_unoptimised(const RouteSource& source, const std::filesystem::path& directory);

}  // namespace programs
