#include "pcsim/options.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "pcsim/engine.h"

namespace pcsim {
namespace {

struct BadOption : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int number(const std::string& text, int base, int lowest, int highest, const char* what) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used, base);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < lowest || value > highest) {
    throw BadOption(std::string(what) + " out of form or range: '" + text + "'");
  }
  return value;
}

int in_range(int value, int lowest, int highest, const char* what) {
  if (value < lowest || value > highest) {
    throw BadOption(std::string(what) + " out of range: " + std::to_string(value));
  }
  return value;
}

// Splits "a<sep>b<sep>c" into exactly `count` numbers.
std::vector<int> fields(const std::string& text, char separator, std::size_t count, int base,
                        const char* what) {
  std::vector<int> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    values.push_back(number(text.substr(start, end - start), base, 0, 0xFFFF, what));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (values.size() != count)
    throw BadOption(std::string(what) + " needs " + std::to_string(count) + " fields: '" + text +
                    "'");
  return values;
}

std::uint8_t bcd(int value) {
  return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

sim::Device device(const std::string& text) {
  static const std::map<std::string, sim::Device> devices = {{"console", sim::Device::console},
                                                             {"file", sim::Device::file},
                                                             {"nul", sim::Device::nul},
                                                             {"printer", sim::Device::printer}};
  const auto found = devices.find(text);
  if (found == devices.end()) throw BadOption("unknown device '" + text + "'");
  return found->second;
}

sim::Adapter adapter(const std::string& text) {
  static const std::map<std::string, sim::Adapter> adapters = {{"mda", sim::Adapter::mda},
                                                               {"cga", sim::Adapter::cga},
                                                               {"ega", sim::Adapter::ega},
                                                               {"vga", sim::Adapter::vga}};
  const auto found = adapters.find(text);
  if (found == adapters.end()) throw BadOption("unknown adapter '" + text + "'");
  return found->second;
}

void keys(std::deque<std::uint8_t>& queue, const std::string& text) {
  queue.insert(queue.end(), text.begin(), text.end());
}

// Hex pairs, for a tail with bytes a shell cannot type: "720078 0D".
std::vector<std::uint8_t> hex_bytes(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  if (digits.size() % 2) throw BadOption("--tail-hex needs pairs of hex digits");
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(number(digits.substr(i, 2), 16, 0, 255, "byte")));
  }
  return bytes;
}

EngineKind engine_kind(const std::string& text) {
  if (text == "native") return EngineKind::native;
  if (text == "emulated") return EngineKind::emulated;
  throw BadOption("unknown engine '" + text + "'");
}

Cpu cpu_kind(const std::string& text) {
  if (text == "8086") return Cpu::i8086;
  if (text == "386") return Cpu::i386;
  throw BadOption("unknown CPU '" + text + "'");
}

std::string cpu_name(Cpu cpu) {
  return cpu == Cpu::i8086 ? "8086" : "386";
}

struct Setting {
  const char* name;
  const char* argument;  // nullptr: a flag
  std::string help;
  std::function<void(sim::Machine&, Options&, const std::string&)> apply;
};

// An engine named on the command line; otherwise the emulated engine when a
// .COM file was named or the build's exists.
std::optional<EngineKind> engine_choice;
bool com_named = false;

const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"--help", nullptr, "show this text",
       [](sim::Machine&, Options& o, const std::string&) { o.help = true; }},
      {"--engine", "native|emulated",
       "QUORVANE.COM on the emulated CPU (default when it exists) or the native build",
       [](sim::Machine&, Options&, const std::string& v) { engine_choice = engine_kind(v); }},
      {"--com", "FILE",
       "the .COM file the emulated engine runs (default: the installed or the build's)",
       [](sim::Machine&, Options& o, const std::string& v) {
         o.com_path = v;
         com_named = true;
       }},
      {"--cpu", "8086|386",
       "the emulated CPU; 8086 refuses later CPUs' instructions (default " +
           cpu_name(EmulationSettings{}.cpu) + ")",
       [](sim::Machine&, Options& o, const std::string& v) { o.emulation.cpu = cpu_kind(v); }},
      {"--steps", "N",
       "the emulated run fails after N instructions (default " +
           std::to_string(EmulationSettings{}.step_limit) + ")",
       [](sim::Machine&, Options& o, const std::string& v) {
         o.emulation.step_limit =
             static_cast<std::uint64_t>(number(v, 10, 1, 0x7FFFFFFF, "--steps"));
       }},
      {"--profile", "FILE",
       "write the emulated run's instruction counts by offset, one \"offset count\" a line",
       [](sim::Machine&, Options& o, const std::string& v) {
         o.profile_path = v;
         o.emulation.profile = true;
       }},
      {"--png", "FILE", "draw the screen the run left as a PNG picture, in the display's look",
       [](sim::Machine&, Options& o, const std::string& v) { o.png_path = v; }},
      {"--font", "FILE",
       std::string("the PSF console font of the picture (default ") + kDefaultFontPath + ")",
       [](sim::Machine&, Options& o, const std::string& v) { o.font_path = v; }},
      {"--chip-date", "MM-DD", "the chip's month and day registers (packed BCD)",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::vector<int> f = fields(v, '-', 2, 10, "--chip-date");
         m.chip.registers[0x08] = bcd(in_range(f[0], 1, 12, "month"));
         m.chip.registers[0x07] = bcd(in_range(f[1], 1, 31, "day"));
       }},
      {"--chip-time", "HH:MM:SS", "the chip's hour, minute and second registers",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::vector<int> f = fields(v, ':', 3, 10, "--chip-time");
         m.chip.registers[0x04] = bcd(in_range(f[0], 0, 23, "hours"));
         m.chip.registers[0x02] = bcd(in_range(f[1], 0, 59, "minutes"));
         m.chip.registers[0x00] = bcd(in_range(f[2], 0, 59, "seconds"));
       }},
      {"--chip-reg", "RR=VV", "one raw chip register, both in hex (repeatable): 09=9A",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::vector<int> f = fields(v, '=', 2, 16, "--chip-reg");
         m.chip.registers[in_range(f[0], 0, 63, "register")] =
             static_cast<std::uint8_t>(in_range(f[1], 0, 255, "value"));
       }},
      {"--chip-updating", "N", "the chip's update cycle lasts N polls of register 0Ah",
       [](sim::Machine& m, Options&, const std::string& v) {
         m.chip.update_window = number(v, 10, 0, 1000000, "--chip-updating");
       }},
      {"--no-chip", nullptr, "no chip at E0h/E1h: every port reads FFh",
       [](sim::Machine& m, Options&, const std::string&) { m.chip.present = false; }},
      {"--dos-date", "MM-DD-YYYY", "the DOS date (default 01-01-1980)",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::vector<int> f = fields(v, '-', 3, 10, "--dos-date");
         m.dos.date = {static_cast<std::uint16_t>(f[2]), static_cast<std::uint8_t>(f[0]),
                       static_cast<std::uint8_t>(f[1])};
       }},
      {"--dos-time", "HH:MM:SS.hh", "the DOS time (default 00:00:00.00)",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::size_t dot = v.find('.');
         const std::vector<int> f = fields(v.substr(0, dot), ':', 3, 10, "--dos-time");
         const int hundredths =
             dot == std::string::npos ? 0 : number(v.substr(dot + 1), 10, 0, 99, "hundredths");
         m.dos.time = {static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]),
                       static_cast<std::uint8_t>(f[2]), static_cast<std::uint8_t>(hundredths)};
       }},
      {"--dos-version", "M.mm", "the DOS version (default 3.30)",
       [](sim::Machine& m, Options&, const std::string& v) {
         const std::vector<int> f = fields(v, '.', 2, 10, "--dos-version");
         m.dos.major = static_cast<std::uint8_t>(in_range(f[0], 0, 255, "major"));
         m.dos.minor = static_cast<std::uint8_t>(in_range(f[1], 0, 99, "minor"));
       }},
      {"--memory", "SEGMENT", "top of the memory DOS gives the program, hex paragraph (A000)",
       [](sim::Machine& m, Options&, const std::string& v) {
         m.dos.top_of_memory =
             static_cast<std::uint16_t>(number(v, 16, sim::kProgramSegment, 0xFFFF, "--memory"));
       }},
      {"--stdin", "DEVICE", "standard input: console, file, nul or printer",
       [](sim::Machine& m, Options&, const std::string& v) { m.dos.input = device(v); }},
      {"--stdout", "DEVICE", "standard output: console, file, nul or printer",
       [](sim::Machine& m, Options&, const std::string& v) { m.dos.output = device(v); }},
      {"--disk-space", "BYTES", "room left on the disk of redirected output",
       [](sim::Machine& m, Options&, const std::string& v) {
         m.dos.output_capacity =
             static_cast<std::size_t>(number(v, 10, 0, 0x7FFFFFFF, "--disk-space"));
       }},
      {"--break", "on|off", "the DOS break check before the run (default off)",
       [](sim::Machine& m, Options&, const std::string& v) {
         if (v != "on" && v != "off") throw BadOption("--break takes on or off");
         m.dos.break_check = v == "on";
       }},
      {"--keys", "TEXT", "keys typed before the program starts",
       [](sim::Machine& m, Options&, const std::string& v) { keys(m.dos.type_ahead, v); }},
      {"--keys-later", "TEXT", "keys that arrive only after the type-ahead is flushed",
       [](sim::Machine& m, Options&, const std::string& v) { keys(m.dos.keys_after_flush, v); }},
      {"--adapter", "KIND", "video adapter: mda, cga, ega or vga (default vga)",
       [](sim::Machine& m, Options& o, const std::string& v) {
         m.video.adapter = adapter(v);
         if (m.video.adapter == sim::Adapter::mda && !o.video.set) o.video.mode = 7;
         o.video.set = true;
       }},
      {"--mode", "N", "video mode, hex: 0, 1, 2, 3 or 7 (text), others as the adapter allows",
       [](sim::Machine&, Options& o, const std::string& v) {
         o.video.mode = number(v, 16, 0, 0x13, "--mode");
         o.video.set = true;
       }},
      {"--rows", "N", "text rows: 25, 43 (EGA, VGA) or 50 (VGA)",
       [](sim::Machine&, Options& o, const std::string& v) {
         o.video.rows = number(v, 10, 1, 60, "--rows");
         o.video.set = true;
       }},
      {"--cursor", "ROW,COL", "the cursor where the command processor left it, 0-based",
       [](sim::Machine&, Options& o, const std::string& v) {
         const std::vector<int> f = fields(v, ',', 2, 10, "--cursor");
         o.video.cursor_row = f[0];
         o.video.cursor_column = f[1];
         o.video.set = true;
       }},
      {"--tail-hex", "HEX", "the raw command tail from offset 81h, in hex pairs (with its 0D)",
       [](sim::Machine&, Options& o, const std::string& v) { o.tail = hex_bytes(v); }},
  };
  return table;
}

}  // namespace

bool parse_options(int argc, char** argv, sim::Machine& machine, Options& options,
                   std::string& error) {
  engine_choice.reset();
  com_named = false;
  options.tail = sim::typed_tail("");
  try {
    int index = 1;
    for (; index < argc; ++index) {
      const std::string name = argv[index];
      if (name == "--") break;
      const Setting* setting = nullptr;
      for (const Setting& candidate : settings()) {
        if (name == candidate.name) setting = &candidate;
      }
      if (!setting) throw BadOption("unknown option '" + name + "'");
      std::string value;
      if (setting->argument) {
        if (++index == argc) throw BadOption(name + " needs " + setting->argument);
        value = argv[index];
      }
      setting->apply(machine, options, value);
    }
    if (index < argc) {
      // As DOS keeps what was typed after the program's name: a blank, the
      // words, the carriage return.
      std::string typed;
      for (++index; index < argc; ++index) typed += std::string(" ") + argv[index];
      options.tail = sim::typed_tail(typed);
    }
    const bool com_found = com_named || std::ifstream(options.com_path).good();
    options.engine = engine_choice.value_or(com_found ? EngineKind::emulated : EngineKind::native);
    if (options.video.set) {
      sim::set_text_mode(machine, static_cast<std::uint8_t>(options.video.mode),
                         static_cast<std::uint8_t>(options.video.rows));
      sim::place_cursor(machine, static_cast<std::uint8_t>(options.video.cursor_row),
                        static_cast<std::uint8_t>(options.video.cursor_column));
    }
  } catch (const std::exception& bad) {
    error = bad.what();
    return false;
  }
  return true;
}

std::string usage() {
  std::string text =
      "usage: pcsim [machine options] [-- ARGUMENT...]\n"
      "Runs the program on a simulated Trigem PC and prints the screen's rows in use\n"
      "(or the redirected output), then the end state: exit code, DOS clock, chip.\n"
      "The default machine is a Trigem PC just switched on: the chip holds the local\n"
      "month, day and time with its year register at 90h; DOS stands at 01-01-1980.\n"
      "The emulated engine runs the real QUORVANE.COM on an emulated 16-bit CPU and\n"
      "also gives the instructions it executed; the native engine runs the same\n"
      "program built for this host.\n\n";
  for (const Setting& setting : settings()) {
    std::string left = std::string("  ") + setting.name;
    if (setting.argument) left += std::string(" ") + setting.argument;
    if (left.size() < 28) left.resize(28, ' ');
    text += left + " " + setting.help + "\n";
  }
  text += "  -- ARGUMENT...             the command tail, as typed after the program's name\n";
  return text;
}

namespace {

// Offsets in hex, as the linker's symbol table gives them.
void write_profile(const std::string& path, const EmulationStats& stats) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) throw sim::Failure("cannot write the profile " + path);
  for (std::size_t offset = 0; offset < stats.by_offset.size(); ++offset) {
    if (stats.by_offset[offset] != 0)
      std::fprintf(file, "%04zX %llu\n", offset,
                   static_cast<unsigned long long>(stats.by_offset[offset]));
  }
  if (std::fclose(file) != 0) throw sim::Failure("cannot write the profile " + path);
}

}  // namespace

std::optional<EmulationStats> run(sim::Machine& machine, const Options& options) {
  switch (options.engine) {
    case EngineKind::native:
      run_native(machine);
      return std::nullopt;
    case EngineKind::emulated: {
      EmulationStats stats;
      run_emulated(machine, read_com_file(options.com_path), options.emulation, &stats);
      if (options.emulation.profile) write_profile(options.profile_path, stats);
      return stats;
    }
  }
  return std::nullopt;
}

}  // namespace pcsim
