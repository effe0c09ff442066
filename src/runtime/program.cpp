#include "runtime/program.h"

#include "platform/platform.h"
#include "runtime/closing.h"
#include "runtime/console.h"
#include "runtime/console_state.h"
#include "runtime/errors.h"
#include "runtime/inlining.h"
#include "runtime/output_commit.h"
#include "runtime/text_space.h"

namespace runtime {
namespace {

// What start-up found, for the end. Start-up changes the break check and
// the handlers before anything can end the run but the DOS version: an end
// gives them back, or skips every step of the closing sequence.
struct StartState {
  bool saved_break_check;
  // Standard input and output are both the console: an error report asks
  // for a key.
  bool prompt_allowed;
  bool output_file;  // standard output is no device: DOS may hold it in buffers
};

// The steps of the closing sequence; a step that has run is not run again,
// so an end that is interrupted resumes where it stopped.
enum ClosingStep : std::uint8_t {
  kRunning,
  kEndAction,
  kPrompt,
  kConsoleEnd,
  kOutputCommitted,
  kHandlersRestored,
  kBreakCheckRestored,
};

// The vectors that the run replaces with the layer's own handlers, in the
// handlers' order, and what they held before.
constexpr std::uint8_t kReplacedVectors[] = {
    platform::kDivideFaultVector,
    platform::kOverflowVector,
    platform::kCriticalErrorVector,
};
static_assert(static_cast<int>(platform::Handler::divide_fault) == 0 &&
                  static_cast<int>(platform::Handler::overflow) == 1 &&
                  static_cast<int>(platform::Handler::critical_error) == 2,
              "kReplacedVectors follows the handlers' order");
constexpr int kReplacedCount = sizeof kReplacedVectors;
platform::FarPointer previous_handlers[kReplacedCount];

StartState start_state;
// What the end under way reports: here, not in locals waiting in stack words.
struct Ending {
  bool error_pending;
  ExitCode code;
} ending;
ClosingStep closing_step = kRunning;
void (*end_action)() = nullptr;
void (*program_reset)() = nullptr;

void replace_handlers() {
  for (int handler = 0; handler < kReplacedCount; ++handler) {
    const std::uint8_t vector = kReplacedVectors[handler];
    previous_handlers[handler] = platform::get_vector(vector);
    platform::set_vector(vector, platform::own_handler(static_cast<platform::Handler>(handler)));
  }
}

void restore_handlers() {
  for (int handler = 0; handler < kReplacedCount; ++handler) {
    platform::set_vector(kReplacedVectors[handler], previous_handlers[handler]);
  }
}

bool enter_step(ClosingStep step) {
  if (closing_step >= step) return false;
  closing_step = step;
  return true;
}

// The pause before the prompt's wait: a fixed short delay of five changes of
// the timer's tick count (about a quarter second). A change, not a
// difference, counts, so midnight's return to 0 is one like the others. The
// count's low word shows every change: it grows by one tick, or goes back
// from 1800B0h to 0 at midnight.
void pause() {
  constexpr int kPauseTicks = 5;
  auto seen = static_cast<std::uint16_t>(platform::tick_count());
  for (int ticks = 0; ticks < kPauseTicks; ++ticks) {
    std::uint16_t now;
    do {
      now = static_cast<std::uint16_t>(platform::tick_count());
    } while (now == seen);
    seen = now;
  }
}

// Only for an error report, and only when a person at the console can
// answer it.
void closing_prompt() {
  if (!ending.error_pending || !start_state.prompt_allowed) return;
  write_direct("\r\nHit any key to return to system");
  pause();
  platform::flush_and_read_key();
  write_direct("\r\n");
}

// DOS may hold redirected output in its buffers until the shell closes the
// file, after the program has gone: a disk that fails then reaches no
// handler of the program's, and the run ends as a success. Committed here,
// the output meets such an error while the handlers are in place. Its
// report, which DOS holds as well, is committed after it; an error there
// has been reported already. After a report that ended the run, an error
// here is reported only where the output had lost no bytes before: that
// report went to DOS's buffers alone and is lost with them; any other went
// to the console as well.
QUORVANE_REPORTS_CALLER void commit_redirected_output() {
  const std::uint8_t number = commit_output();
  if (number == 0 || (ending.error_pending && console.output_cut)) return;
  // The bytes that DOS held are lost.
  console.output_cut = true;
  write_report(number, platform::code_offset(__builtin_return_address(0)));
  commit_output();
  ending.code = kExitRuntimeError;
}

// The one reset of the program's state, the runtime's and the program's own
// (through the function given at start-up), as the last step of every end:
// while the text space that holds the program's texts is still there, and so
// that a host that runs the program again in one process starts it from the
// state in which DOS starts it, its data zeroed. Where DOS loads each run
// afresh there is no reset function and nothing to reset.
void reset_state() {
  if (!program_reset) return;
  program_reset();
  start_state = StartState{};
  closing_step = kRunning;
  end_action = nullptr;
  console = ConsoleState{};
}

[[noreturn]] void startup_failure(const char* message) {
  write_direct("\r\n");
  write_direct(message);
  write_direct("\r\n");
  close_program(false, kExitStartupFailure);
}

}  // namespace

bool closing() {
  return closing_step != kRunning;
}

void set_end_action(void (*action)()) {
  end_action = action;
}

void write_direct(const char* text) {
  // The line that redirected output holds goes first, as it was put first.
  console_flush();
  const char* end = text;
  for (; *end; ++end) platform::direct_console_output(static_cast<std::uint8_t>(*end));
  // Direct output goes to standard output: one that has lost bytes may lose
  // these too, so the console shows them as well, through handle 2, which
  // DOS keeps there whatever the shell redirected. The screen route loses
  // nothing, so a console that is standard output shows them once.
  if (console_output_cut()) {
    platform::write_handle(platform::kStandardError, reinterpret_cast<const std::uint8_t*>(text),
                           static_cast<std::uint16_t>(end - text));
  }
  // The report goes through DOS, which may move the display's cursor and
  // scroll the screen: the console follows it.
  console_follow_display();
}

void close_program(bool error_pending, ExitCode code) {
  ending = {error_pending, code};
  // Before the closing sequence begins, so that a critical error on the
  // line that redirected output holds still ends the run with its report.
  console_flush();
  if (enter_step(kEndAction) && end_action) {
    void (*action)() = end_action;
    end_action = nullptr;
    action();
  }
  if (enter_step(kPrompt)) closing_prompt();
  if (enter_step(kConsoleEnd)) console_end();
  if (enter_step(kOutputCommitted) && start_state.output_file) commit_redirected_output();
  // The handlers go back before the break check: with the check on again, a
  // typed-ahead Ctrl-C could end the program at the next DOS call and leave
  // the vectors pointing into freed memory.
  if (enter_step(kHandlersRestored)) restore_handlers();
  if (enter_step(kBreakCheckRestored)) {
    platform::set_break_check(start_state.saved_break_check);
  }
  // Cut output is a failure of its own that a batch file can tell, unless a
  // run-time error report ended the run.
  if (console_output_cut() && (ending.code == kExitDone || ending.code == kExitCheckFailed)) {
    ending.code = kExitOutputCut;
  }
  const ExitCode exit_code = ending.code;
  reset_state();
  platform::terminate(exit_code);
}

void end_program(ExitCode code) {
  close_program(false, code);
}

void start_program(void (*driver)(), void (*reset)()) {
  program_reset = reset;
  // First of all, for the whole run: a Ctrl-C or Ctrl-Break that DOS finds
  // (some DOSes look in key requests whatever the break check says) goes to
  // the program's handler, which lets the request go on, rather than to the
  // shell's, which would end the program halfway. DOS takes the vector back
  // from the program segment prefix at every end.
  platform::set_vector(platform::kCtrlBreakVector,
                       platform::own_handler(platform::Handler::ctrl_break));
  const std::uint16_t version = platform::ask_dos_version();
  if (version < platform::version_number(2, 0)) platform::terminate_without_code();
  if (version < platform::version_number(2, 10)) {
    // Nothing has changed yet that the end would give back.
    closing_step = kBreakCheckRestored;
    startup_failure("Requires DOS 2.10 or later");
  }
  // The break check goes off before the handlers are replaced: with it on, a
  // typed-ahead Ctrl-C could end the program at the next DOS call and leave
  // the vectors pointing into freed memory.
  start_state.saved_break_check = platform::break_check();
  platform::set_break_check(false);
  replace_handlers();
  // Standard output's device information, which chose the console's route.
  const std::uint16_t output = console_start();
  const platform::Region memory = platform::free_memory();
  if (!text_space_start(memory.start, memory.size)) startup_failure("Out of memory");
  // Set, not stored: as a value the bit would cost a shift for each place it moves.
  if ((output & platform::kDeviceCharacter) == 0) start_state.output_file = true;
  // Standard output, then standard input, is the console.
  start_state.prompt_allowed = is_console_device(output);
  start_state.prompt_allowed &= is_console(platform::kStandardInput);

  driver();
  end_program();
}

}  // namespace runtime
