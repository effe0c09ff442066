// pcsim's command line: machine options, then "--" and the command tail.
#pragma once

#include <string>
#include <vector>

#include "sim/machine.h"

namespace pcsim {

enum class EngineKind { native };

struct Options {
  bool help = false;
  EngineKind engine = EngineKind::native;
  std::vector<std::uint8_t> tail;  // the PSP's bytes from 81h
};

// Applies the options to `machine`; false with `error` set on a bad option.
bool parse_options(int argc, char** argv, sim::Machine& machine, Options& options,
                   std::string& error);
std::string usage();

// Runs the program on the engine the options chose.
void run(sim::Machine& machine, const Options& options);

}  // namespace pcsim
