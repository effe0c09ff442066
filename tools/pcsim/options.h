// pcsim's command line: machine options, then "--" and the command tail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "pcsim/psf_font.h"
#include "sim/machine.h"

namespace pcsim {

enum class EngineKind { native, emulated };

// The video settings, applied together once every option is read.
struct VideoChoice {
  int mode = 3;
  int rows = 25;
  int cursor_row = 0;
  int cursor_column = 0;
  bool set = false;
};

struct Options {
  bool help = false;
  // Without --engine: the emulated engine when the .COM file exists.
  EngineKind engine = EngineKind::emulated;
  std::string com_path = default_com_path();
  EmulationSettings emulation;
  std::string profile_path;  // where the emulated run writes its counts by offset
  std::string png_path;      // where the picture of the final screen goes; empty: none
  std::string font_path = kDefaultFontPath;  // the picture's glyphs
  std::vector<std::uint8_t> tail;            // the PSP's bytes from 81h
  VideoChoice video;
};

// Applies the options to `machine`; false with `error` set on a bad option.
bool parse_options(int argc, char** argv, sim::Machine& machine, Options& options,
                   std::string& error);
std::string usage();

// Runs the program on the engine the options chose; the emulated engine
// also gives its counts.
std::optional<EmulationStats> run(sim::Machine& machine, const Options& options);

}  // namespace pcsim
