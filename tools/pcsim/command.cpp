#include "pcsim/command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "pcsim/options.h"
#include "pcsim/png_screen.h"
#include "pcsim/psf_font.h"
#include "pcsim/report.h"
#include "pcsim/run.h"

namespace pcsim {
namespace {

// A failure before the run, with the exit code it gives.
struct Refusal : std::runtime_error {
  Refusal(ExitCode refused_with, const std::string& what)
      : std::runtime_error(what), code(refused_with) {}
  ExitCode code;
};

// The picture's font: the one --font names, else the display's own.
std::string font_path_for(const Options& options, const sim::Machine& machine) {
  if (!options.font_path.empty()) return options.font_path;
  const int height = text_display(machine).cell_height;
  const char* path = display_font_path(height);
  if (!path)
    throw Refusal(kCannotRead, "no console font for cells " + std::to_string(height) +
                                   " lines high; give one with --font");
  return path;
}

Font load_font(const std::string& path) {
  try {
    return load_psf_font(path);
  } catch (const std::runtime_error& bad) {
    throw Refusal(kCannotRead, bad.what());
  }
}

// Why the file at `path` cannot be written, in the system's words; nothing
// when it can. The file is opened for writing as the write will open it, so
// that every refusal the write would meet (a folder, a missing folder, one
// that takes no files, a file system without files) shows here; a file
// that the check made is removed again, and one that was there is left as
// it was.
std::optional<std::string> why_not_writable(const std::string& path) {
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  const bool made = file >= 0;
  if (!made && errno == EEXIST) file = open(path.c_str(), O_WRONLY);
  if (file < 0) return std::string(std::strerror(errno));
  close(file);
  if (made) unlink(path.c_str());
  return std::nullopt;
}

void check_output(const std::string& what, const std::string& path) {
  if (const std::optional<std::string> reason = why_not_writable(path))
    throw Refusal(kCannotWrite, "cannot write " + what + " " + path + ": " + *reason);
}

// The outputs are checked before the run, so that a run is never lost to
// an output that could not take it.
void check_outputs(const Options& options, std::ostream& out) {
  if (!out.good()) throw Refusal(kCannotWrite, "cannot write the report on standard output");
  if (!options.png_path.empty()) check_output("the picture", options.png_path);
  if (options.emulation.profile) check_output("the profile", options.profile_path);
}

struct Inputs {
  std::optional<Font> font;
  std::vector<std::uint8_t> com_image;
};

// The files a run needs, read before it, so that a missing one costs no run.
Inputs read_inputs(const Options& options, const sim::Machine& machine) {
  Inputs inputs;
  if (!options.png_path.empty()) inputs.font = load_font(font_path_for(options, machine));
  if (options.engine == EngineKind::emulated) {
    try {
      inputs.com_image = read_com_file(options.com_path);
    } catch (const std::runtime_error& bad) {
      throw Refusal(kCannotRead, std::string(bad.what()) +
                                     " (build it, give --com FILE, or run --engine native)");
    }
  }
  return inputs;
}

// A program that changed the display's font height (a mode set anew) gets
// the display's own font for the picture, unless --font chose one.
Font font_after_the_run(const Options& options, const sim::Machine& machine, Font font) {
  if (!options.font_path.empty() || font.height == text_display(machine).cell_height) return font;
  return load_font(font_path_for(options, machine));
}

// The profile and the picture, also of a failed run; false once `err` has
// been told what could not be written.
bool write_outputs(const Options& options, const sim::Machine& machine, const RunOutcome& outcome,
                   const std::optional<Font>& font, std::ostream& err) {
  try {
    if (outcome.stats && options.emulation.profile)
      write_profile(options.profile_path, *outcome.stats);
    if (font)
      write_png_file(options.png_path,
                     draw_text_screen(machine, font_after_the_run(options, machine, *font)));
  } catch (const std::runtime_error& bad) {
    err << "pcsim: " << bad.what() << "\n";
    return false;
  }
  return true;
}

// However the run ends, the screen and the end state come first.
int run_and_report(const Options& options, std::ostream& out, std::ostream& err) {
  sim::Machine machine;
  Inputs inputs;
  try {
    set_up_machine(machine, options);
    inputs = read_inputs(options, machine);
    check_outputs(options, out);
  } catch (const Refusal& refusal) {
    err << "pcsim: " << refusal.what() << "\n";
    return refusal.code;
  } catch (const sim::Failure& failure) {
    err << "pcsim: the machine cannot be set up: " << failure.what() << "\n";
    return kRunFailed;
  }
  const RunOutcome outcome = run_program(machine, options, inputs.com_image);
  print_screen(out, machine);
  print_end_state(out, machine, options, outcome);
  const bool reported = static_cast<bool>(out.flush());
  if (!reported) err << "pcsim: cannot write the report on standard output\n";
  if (!outcome.failure.empty()) err << "pcsim: the run failed: " << outcome.failure << "\n";
  const bool written = write_outputs(options, machine, outcome, inputs.font, err);
  if (!outcome.failure.empty()) return kRunFailed;
  if (!reported || !written) return kCannotWrite;
  return std::max(machine.dos.exit_code, 0);
}

// The help or the version, and whether it could be written.
int print_text(const std::string& text, std::ostream& out, std::ostream& err) {
  if (out << text << std::flush) return 0;
  err << "pcsim: cannot write on standard output\n";
  return kCannotWrite;
}

}  // namespace

int run_command(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine line = parse_command_line(argc, argv);
  switch (line.request) {
    case Request::help:
      return print_text(line.text, out, err);
    case Request::version:
      return print_text(line.text + "\n", out, err);
    case Request::usage_error:
      err << "pcsim: " << line.text << "; try --help\n";
      return kUsageError;
    case Request::run:
      break;
  }
  for (const std::string& warning : line.warnings) err << "pcsim: warning: " << warning << "\n";
  return run_and_report(line.options, out, err);
}

}  // namespace pcsim
