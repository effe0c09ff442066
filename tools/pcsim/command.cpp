#include "pcsim/command.h"

#include <algorithm>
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

struct Inputs {
  std::optional<Font> font;
  std::vector<std::uint8_t> com_image;
};

// The files a run needs, read before it, so that a missing one costs no run.
// Throws std::runtime_error naming the file.
Inputs read_inputs(const Options& options) {
  Inputs inputs;
  if (!options.png_path.empty()) inputs.font = load_psf_font(options.font_path);
  if (options.engine == EngineKind::emulated) inputs.com_image = read_com_file(options.com_path);
  return inputs;
}

// The profile and the picture, also of a failed run; false once `err` has
// been told what could not be written.
bool write_outputs(const Options& options, const sim::Machine& machine, const RunOutcome& outcome,
                   const std::optional<Font>& font, std::ostream& err) {
  try {
    if (outcome.stats && options.emulation.profile)
      write_profile(options.profile_path, *outcome.stats);
    if (font) write_png_file(options.png_path, draw_text_screen(machine, *font));
  } catch (const std::runtime_error& bad) {
    err << "pcsim: " << bad.what() << "\n";
    return false;
  }
  return true;
}

// However the run ends, the screen and the end state come first.
int run_and_report(const Options& options, std::ostream& out, std::ostream& err) {
  Inputs inputs;
  try {
    inputs = read_inputs(options);
  } catch (const std::runtime_error& bad) {
    err << "pcsim: " << bad.what() << "\n";
    return kCannotRead;
  }
  sim::Machine machine;
  set_up_machine(machine, options);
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

}  // namespace

int run_command(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine line = parse_command_line(argc, argv);
  switch (line.request) {
    case Request::help:
      out << line.text;
      return 0;
    case Request::version:
      out << line.text << "\n";
      return 0;
    case Request::usage_error:
      err << "pcsim: " << line.text << "; try --help\n";
      return kUsageError;
    case Request::run:
      break;
  }
  return run_and_report(line.options, out, err);
}

}  // namespace pcsim
