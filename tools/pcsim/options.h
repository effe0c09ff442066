// pcsim's command line: the machine's options, then "--" and the program's
// argument, read into plain settings; run.h sets the machine up from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pcsim/engine.h"
#include "pcsim/option_values.h"
#include "pcsim/psf_font.h"
#include "sim/machine.h"

namespace pcsim {

enum class EngineKind { native, emulated };

// The simulated chip's and DOS's defaults, each read from one object: a
// sim::ClockChip{} or sim::Dos{} in an initializer below would be a
// temporary, which GCC 12 was seen to destroy twice when an exception left
// the initialisation of an Options.
inline const sim::ClockChip kDefaultChip{};
inline const sim::Dos kDefaultDos{};

struct ChipChoice {
  bool present = true;
  // --chip-date's and --chip-time's registers, then --chip-reg's, in order.
  std::vector<RegisterValue> registers;
  int update_window = kDefaultChip.update_window;
  std::vector<sim::UpdateAfterRead> updates_after_reads;  // --chip-update-after
};

struct DosChoice {
  sim::Date date;
  sim::Time time;
  DosVersion version{kDefaultDos.major, kDefaultDos.minor};
  std::uint16_t top_of_memory = kDefaultDos.top_of_memory;
  sim::Device input = sim::Device::console;
  sim::Device output = sim::Device::console;
  std::size_t output_capacity = kDefaultDos.output_capacity;
  bool write_behind = false;
  std::optional<std::uint8_t> disk_fault;  // DI for the critical-error handler
  bool break_check = false;
  sim::DosFlavour flavour = sim::DosFlavour::ms_dos;
  std::string type_ahead;  // --keys
  std::string keys_later;  // --keys-later
  // Without it a key arrives when the program waits for one after emptying
  // the type-ahead, as a person would press one, unless --keys-later gave it.
  bool strict_keys = false;
};

// The screen is set up anew when any of these is given.
struct VideoChoice {
  std::optional<sim::Adapter> adapter;
  std::optional<int> mode;  // without it: 7 on the MDA, else 3
  int rows = 25;
  CursorPlace cursor{0, 0};
  bool set = false;
};

struct Options {
  // Without --engine the emulated engine runs, and a missing .COM file
  // fails the run before it starts.
  EngineKind engine = EngineKind::emulated;
  std::string com_path = default_com_path();
  EmulationSettings emulation;
  std::string profile_path;  // where the emulated run writes its counts by offset
  std::string png_path;      // where the picture of the final screen goes; empty: none
  std::string font_path;     // the picture's glyphs; empty: the display's own (display_font_path)
  ChipChoice chip;
  DosChoice dos;
  VideoChoice video;
  std::vector<std::uint8_t> tail = sim::typed_tail("");  // the PSP's bytes from 81h
};

enum class Request { run, help, version, usage_error };

// What the command line asks for: a run with `options`, the help or the
// version (`text`), or nothing for a usage error (`text`, one line that
// names the option or value at fault). `warnings` are lines for standard
// error about a run that goes on.
struct CommandLine {
  Request request = Request::run;
  Options options;
  std::string text;
  std::vector<std::string> warnings;
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The text of --help.
std::string help_text();

}  // namespace pcsim
