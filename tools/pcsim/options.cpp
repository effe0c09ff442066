#include "pcsim/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "pcsim/command.h"
#include "pcsim/option_checks.h"
#include "pcsim/picture_sizes.h"

namespace pcsim {
namespace {

constexpr std::size_t kNameColumn = 30;

const char* const kDescription =
    "Runs the program on a simulated Trigem PC and prints the screen's rows in use\n"
    "(or the redirected output), then the end state: exit code, DOS clock, chip.\n"
    "The default machine is a Trigem PC just switched on: the chip holds the local\n"
    "month, day and time with its year register at 90h; DOS stands at 01-01-1980.\n"
    "The emulated engine runs the real QUORVANE.COM on an emulated 16-bit CPU and\n"
    "also gives the instructions it executed; the native engine runs the same\n"
    "program built for this host.\n";

// The options that only the emulated engine has, and what each does there.
struct EmulatedOnly {
  const char* name;
  const char* use;
};
const EmulatedOnly kEmulatedOnly[] = {
    {"--com", "names the .COM file for the emulated CPU"},
    {"--cpu", "chooses the emulated CPU"},
    {"--steps", "limits the emulated CPU's instructions"},
    {"--profile", "writes the emulated CPU's counts"},
};

const char* const kChipOptions[] = {"--chip-date", "--chip-time", "--chip-reg", "--chip-updating",
                                    "--chip-update-after"};

// A text as an error shows it: quoted when it is empty or holds a blank.
std::string shown(const std::string& text) {
  return text.empty() || text.find(' ') != std::string::npos ? "'" + text + "'" : text;
}

// Reads `text` with `take`; a text that it refuses ends the parse with
// "NAME TEXT: reason".
template <typename Take>
void take_value(const std::string& name, const std::string& text, const Take& take) {
  try {
    take(text);
  } catch (const BadValue& bad) {
    throw CLI::ValidationError(name + " " + shown(text), bad.what());
  }
}

template <typename Take>
CLI::Option* add_value(CLI::App& app, const std::string& name, const std::string& form,
                       const std::string& help, Take take) {
  return app
      .add_option_function<std::string>(
          name, [name, take](const std::string& text) { take_value(name, text, take); }, help)
      ->type_name(form);
}

// An option that may come again: each text is taken in turn.
template <typename Take>
CLI::Option* add_repeated(CLI::App& app, const std::string& name, const std::string& form,
                          const std::string& help, Take take) {
  const auto take_all = [name, take](const std::vector<std::string>& texts) {
    for (const std::string& text : texts) take_value(name, text, take);
  };
  return app.add_option_function<std::vector<std::string>>(name, take_all, help)
      ->type_name(form)
      ->option_text(form)
      ->take_all()
      ->allow_extra_args(false);
}

std::string cpu_name(Cpu cpu) {
  return cpu == Cpu::i8086 ? "8086" : "386";
}

void define_engine_options(CLI::App& app, Options& o) {
  const std::string group = "The engine";
  add_value(app, "--engine", "native|emulated",
            "QUORVANE.COM on the emulated CPU (default) or the\n"
            "program built for this host",
            [&o](const std::string& v) {
              o.engine = read_choice<EngineKind>(
                  v, {{"native", EngineKind::native}, {"emulated", EngineKind::emulated}});
            })
      ->group(group);
  add_value(app, "--com", "FILE",
            "the .COM file the emulated engine runs\n(default: the installed or the build's)",
            [&o](const std::string& v) { o.com_path = v; })
      ->group(group);
  add_value(app, "--cpu", "8086|386",
            "the emulated CPU; 8086 refuses later CPUs'\ninstructions (default " +
                cpu_name(EmulationSettings{}.cpu) + ")",
            [&o](const std::string& v) {
              o.emulation.cpu = read_choice<Cpu>(v, {{"8086", Cpu::i8086}, {"386", Cpu::i386}});
            })
      ->group(group);
  add_value(app, "--steps", "N",
            "the emulated run fails after N instructions\n(default " +
                std::to_string(EmulationSettings{}.step_limit) + ")",
            [&o](const std::string& v) {
              o.emulation.step_limit =
                  static_cast<std::uint64_t>(read_number(v, 10, 1, 0x7FFFFFFF));
            })
      ->group(group);
  add_value(app, "--profile", "FILE",
            "write the emulated run's instruction counts by\n"
            "offset, one \"offset count cycles\" a line (hex\n"
            "offset; the cycles an 8088's, an estimate)",
            [&o](const std::string& v) {
              o.profile_path = v;
              o.emulation.profile = true;
            })
      ->group(group);
}

void define_chip_options(CLI::App& app, Options& o) {
  const std::string group = "The clock chip";
  std::vector<RegisterValue>& registers = o.chip.registers;
  const auto add_registers = [&registers](const std::vector<RegisterValue>& more) {
    registers.insert(registers.end(), more.begin(), more.end());
  };
  add_value(app, "--chip-date", "MM-DD", "the chip's month and day registers (packed BCD)",
            [add_registers](const std::string& v) { add_registers(read_chip_date(v)); })
      ->group(group);
  add_value(app, "--chip-time", "HH:MM:SS", "the chip's hour, minute and second registers",
            [add_registers](const std::string& v) { add_registers(read_chip_time(v)); })
      ->group(group);
  add_repeated(
      app, "--chip-reg", "RR=VV",
      "one raw chip register, both in hex (repeatable,\nafter --chip-date and --chip-time): 09=9A",
      [&registers](const std::string& v) { registers.push_back(read_chip_register(v)); })
      ->group(group);
  add_value(app, "--chip-updating", "N", "the chip's update cycle lasts N polls of register 0Ah",
            [&o](const std::string& v) {
              o.chip.update_window = static_cast<int>(read_number(v, 10, 0, 1000000));
            })
      ->group(group);
  add_repeated(app, "--chip-update-after", "RR[,N]",
               "the chip counts a second right after the program's\n"
               "Nth read (default 1) of register RR, hex\n"
               "(repeatable): 02 comes between the minutes and\n"
               "the seconds",
               [&o](const std::string& v) {
                 const std::size_t comma = v.find(',');
                 const auto reg = static_cast<std::uint8_t>(
                     read_number(v.substr(0, comma), 16, 0, mc146818::kRegisterMask));
                 const int read =
                     comma == std::string::npos
                         ? 1
                         : static_cast<int>(read_number(v.substr(comma + 1), 10, 1, 1000000));
                 o.chip.updates_after_reads.push_back({reg, read});
               })
      ->group(group);
  app.add_flag_callback(
         "--no-chip", [&o] { o.chip.present = false; }, "no chip at E0h/E1h: every port reads FFh")
      ->group(group);
}

sim::Device device(const std::string& text) {
  return read_choice<sim::Device>(text, {{"console", sim::Device::console},
                                         {"file", sim::Device::file},
                                         {"nul", sim::Device::nul},
                                         {"printer", sim::Device::printer}});
}

void define_dos_options(CLI::App& app, Options& o) {
  const std::string group = "DOS";
  add_value(app, "--dos-date", "MM-DD-YYYY",
            "the DOS date, 01-01-1980 to 12-31-2099\n(default 01-01-1980)",
            [&o](const std::string& v) { o.dos.date = read_dos_date(v); })
      ->group(group);
  add_value(app, "--dos-time", "HH:MM:SS.hh", "the DOS time (default 00:00:00.00)",
            [&o](const std::string& v) { o.dos.time = read_dos_time(v); })
      ->group(group);
  add_value(app, "--dos-version", "M.mm",
            "the DOS version, as DOS writes it: 2.1 is 2.10\n(default 3.30)",
            [&o](const std::string& v) { o.dos.version = read_dos_version(v); })
      ->group(group);
  add_value(app, "--memory", "SEGMENT",
            "top of the memory DOS gives the program, hex\nparagraph (A000)",
            [&o](const std::string& v) {
              o.dos.top_of_memory =
                  static_cast<std::uint16_t>(read_number(v, 16, sim::kProgramSegment, 0xFFFF));
            })
      ->group(group);
  add_value(app, "--break", "on|off", "the DOS break check before the run (default off)",
            [&o](const std::string& v) {
              o.dos.break_check = read_choice<bool>(v, {{"on", true}, {"off", false}});
            })
      ->group(group);
  add_value(app, "--dos-flavour", "ms|freedos",
            "freedos acts on Ctrl-C or Ctrl-Break read by key\n"
            "requests whatever the break check says, and its\n"
            "shell's INT 23h ends a program with code 3\n(default ms)",
            [&o](const std::string& v) {
              o.dos.flavour = read_choice<sim::DosFlavour>(
                  v, {{"ms", sim::DosFlavour::ms_dos}, {"freedos", sim::DosFlavour::freedos}});
            })
      ->group(group);
}

void define_input_output_options(CLI::App& app, Options& o) {
  const std::string group = "Input and output";
  add_value(app, "--stdin", "DEVICE", "standard input: console, file, nul or printer",
            [&o](const std::string& v) { o.dos.input = device(v); })
      ->group(group);
  add_value(app, "--stdout", "DEVICE", "standard output: console, file, nul or printer",
            [&o](const std::string& v) { o.dos.output = device(v); })
      ->group(group);
  add_value(app, "--disk-space", "BYTES",
            "room left on the disk of redirected output\n(with --stdout file)",
            [&o](const std::string& v) {
              o.dos.output_capacity = static_cast<std::size_t>(read_number(v, 10, 0, 0x7FFFFFFF));
            })
      ->group(group);
  app.add_flag("--write-behind", o.dos.write_behind,
               "DOS holds writes to a redirected file in its\n"
               "buffers until a commit, a close or the end\n"
               "(with --stdout file)")
      ->group(group);
  add_value(app, "--disk-fault", "KIND",
            "the disk of redirected output fails at every\n"
            "write: write-protect, not-ready or write-fault\n"
            "(with --stdout file)",
            [&o](const std::string& v) {
              o.dos.disk_fault = read_choice<std::uint8_t>(
                  v, {{"write-protect", 0x00}, {"not-ready", 0x02}, {"write-fault", 0x0A}});
            })
      ->group(group);
  add_repeated(app, "--keys", "TEXT", "keys typed before the program starts",
               [&o](const std::string& v) { o.dos.type_ahead += v; })
      ->group(group);
  add_repeated(app, "--keys-later", "TEXT", "keys that arrive only after the type-ahead is flushed",
               [&o](const std::string& v) { o.dos.keys_later += v; })
      ->group(group);
  app.add_flag("--strict-keys", o.dos.strict_keys,
               "fail the run when the program waits for a key after\n"
               "flushing and --keys-later has none (without it, a key\n"
               "arrives, as a person would press one)")
      ->group(group);
}

void define_video_options(CLI::App& app, Options& o) {
  const std::string group = "Video";
  VideoChoice& video = o.video;
  add_value(app, "--adapter", "KIND", "video adapter: mda, cga, ega or vga (default vga)",
            [&video](const std::string& v) {
              video.adapter = read_choice<sim::Adapter>(v, {{"mda", sim::Adapter::mda},
                                                            {"cga", sim::Adapter::cga},
                                                            {"ega", sim::Adapter::ega},
                                                            {"vga", sim::Adapter::vga}});
              video.set = true;
            })
      ->group(group);
  add_value(app, "--mode", "N",
            "text mode, hex: 0, 1, 2, 3 (CGA, EGA, VGA) or 7\n"
            "(MDA, EGA, VGA); default 3, 7 on the MDA",
            [&video](const std::string& v) {
              video.mode = static_cast<int>(read_number(v, 16, 0, 0x13));
              video.set = true;
            })
      ->group(group);
  add_value(app, "--rows", "N", "text rows: 25, 43 (EGA, VGA) or 50 (VGA)",
            [&video](const std::string& v) {
              video.rows = static_cast<int>(read_number(v, 10, 1, 60));
              video.set = true;
            })
      ->group(group);
  add_value(app, "--cursor", "ROW,COL",
            "the cursor where the command processor left it,\n0-based, on the screen",
            [&video](const std::string& v) {
              video.cursor = read_cursor(v);
              video.set = true;
            })
      ->group(group);
}

void define_output_options(CLI::App& app, Options& o) {
  const std::string group = "The picture";
  std::string sizes;
  for (const std::string& line : picture_size_lines()) sizes += "\n  " + line;
  add_value(app, "--png", "FILE",
            "draw the screen the run left as a PNG picture, as\n"
            "the adapter's display shows it, in dots:" +
                sizes,
            [&o](const std::string& v) { o.png_path = v; })
      ->group(group);
  add_value(app, "--font", "FILE",
            "the picture's PSF console font (default: Debian's\n"
            "of the display's cell height, 8, 14 or 16; a font\n"
            "of another height makes the rows its own height)",
            [&o](const std::string& v) { o.font_path = v; })
      ->group(group);
}

void define_tail_options(CLI::App& app, Options& o) {
  add_value(app, "--tail-hex", "HEX",
            "the raw command tail from offset 81h, in hex pairs;\n"
            "refused without its 0D, or past FFh",
            [&o](const std::string& v) { o.tail = read_command_tail(v); })
      ->group("The command tail");
}

std::string exit_codes_text() {
  const auto code = [](ExitCode value) { return "  " + std::to_string(value) + "  "; };
  return "\nExit code: the program's own (0 when it gives none), else pcsim's:\n" +
         code(kUsageError) +
         "a usage error: an unknown option, a value out of form or range,\n"
         "      options that do not apply or would have no effect\n" +
         code(kCannotRead) + "a file it cannot read: the .COM file, the font\n" + code(kRunFailed) +
         "the run failed, as the screen so far and the end state show\n" + code(kCannotWrite) +
         "an output it cannot write: the picture, the profile, the report\n";
}

// The usage line, the description, the groups of options, the program's
// argument and the exit codes.
std::string format_help(const CLI::App* app, const std::string&, CLI::AppFormatMode) {
  CLI::Formatter parts;
  parts.column_width(kNameColumn);
  std::string text = "usage: pcsim [OPTIONS] [-- ARGUMENT...]\n" + app->get_description();
  for (const std::string& group : app->get_groups()) {
    text += parts.make_group(group, false, app->get_options([&group](const CLI::Option* option) {
      return option->get_group() == group;
    }));
  }
  std::string argument = "  -- ARGUMENT...";
  argument.resize(kNameColumn, ' ');
  return text + argument + "the command tail, as typed after the program's name\n" +
         exit_codes_text();
}

// Whether the command line asks for the help or the version.
struct Asked {
  bool help = false;
  bool version = false;
};

// --help and --version are plain flags, answered once the whole command line
// has been read: CLI11's own would answer at once, the version before the
// help and before a later unknown option.
void define_options(CLI::App& app, Options& o, Asked& asked) {
  app.name("pcsim");
  app.description(kDescription);
  app.formatter_fn(format_help);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.allow_extras();
  app.set_help_flag();
  app.add_flag("-h,--help", asked.help, "show this text");
  app.add_flag("--version", asked.version, "show pcsim's version, the program's");
  define_engine_options(app, o);
  define_chip_options(app, o);
  define_dos_options(app, o);
  define_input_output_options(app, o);
  define_video_options(app, o);
  define_output_options(app, o);
  define_tail_options(app, o);
}

// A word that is not an option: a mistyped option, or the program's
// argument without the "--" before it.
[[noreturn]] void refuse_stray_word(const std::vector<std::string>& words) {
  const std::string& word = words.front();
  if (word.size() > 1 && word[0] == '-')
    throw CLI::ValidationError("unknown option '" + word + "'");
  std::string example = "pcsim [OPTIONS] --";
  for (const std::string& each : words) {
    if (each != "--") example += " " + each;
  }
  throw CLI::ValidationError(
      "'" + word + "' is not an option: the program's argument goes after --, as in " + example);
}

// Every word before "--" that CLI11 did not take is refused.
void refuse_stray_words(const CLI::App& app) {
  const std::vector<std::string> rest = app.remaining();
  if (!rest.empty() && rest.front() != "--") refuse_stray_word(rest);
}

// Whether a word is written as one of pcsim's options ("--rows" or
// "--rows=43").
bool names_an_option(const CLI::App& app, const std::string& word) {
  if (word.size() < 2 || word[0] != '-') return false;
  const std::string name = word.substr(0, word.find('='));
  return app.get_option_no_throw(name) != nullptr;
}

// The words after "--" are the program's argument, as DOS keeps what was
// typed after the program's name: a blank before each word, then the
// carriage return.
void take_argument(const CLI::App& app, Options& o, std::vector<std::string>& warnings) {
  const std::vector<std::string> rest = app.remaining();
  const auto mark = std::find(rest.begin(), rest.end(), "--");
  if (mark == rest.end() || mark + 1 == rest.end()) return;
  if (app.count("--tail-hex"))
    throw CLI::ValidationError("--tail-hex and the words after -- both give the command tail");
  std::string typed;
  for (auto word = mark + 1; word != rest.end(); ++word) {
    typed += " " + *word;
    if (names_an_option(app, *word))
      warnings.push_back("'" + *word +
                         "' after -- goes to the program as part of its argument; pcsim's options "
                         "go before --");
  }
  if (typed.size() >= kTailArea) {
    throw CLI::ValidationError("the program's argument is " + std::to_string(typed.size()) +
                               " characters with the blank before each word, and the command "
                               "tail holds " +
                               std::to_string(kTailArea - 1) + " before its 0D");
  }
  o.tail = sim::typed_tail(typed);
}

void refuse_what_does_not_apply(const CLI::App& app, const Options& o) {
  if (app.count("--engine") && o.engine == EngineKind::native) {
    for (const EmulatedOnly& option : kEmulatedOnly) {
      if (app.count(option.name))
        throw CLI::ValidationError(std::string(option.name) + " " + option.use +
                                   ", and --engine native has no emulated CPU");
    }
  }
  const OptionGiven given = [&app](const std::string& name) { return app.count(name) > 0; };
  if (const std::optional<std::string> refusal = refuse_screen(o.video, given))
    throw CLI::ValidationError(*refusal);
  if (const std::optional<std::string> refusal = refuse_without_effect(o, given))
    throw CLI::ValidationError(*refusal);
  if (!o.chip.present) {
    for (const char* name : kChipOptions) {
      if (app.count(name))
        throw CLI::ValidationError(std::string(name) +
                                   " sets the clock chip, and --no-chip takes it away");
    }
  }
}

}  // namespace

// A value out of form or range, an unknown option or a stray word is
// refused wherever it stands; then --help wins over --version, and both
// over the checks across options.
CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  CLI::App app;
  Asked asked;
  define_options(app, line.options, asked);
  try {
    app.parse(argc, argv);
    refuse_stray_words(app);
    if (asked.help) return {Request::help, {}, app.help(), {}};
    if (asked.version) return {Request::version, {}, std::string("pcsim ") + QUORVANE_VERSION, {}};
    take_argument(app, line.options, line.warnings);
    refuse_what_does_not_apply(app, line.options);
  } catch (const CLI::ParseError& bad) {
    return {Request::usage_error, {}, bad.what(), {}};
  }
  return line;
}

std::string help_text() {
  CLI::App app;
  Options unused;
  Asked asked;
  define_options(app, unused, asked);
  return app.help();
}

}  // namespace pcsim
