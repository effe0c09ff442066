#include "app/driver.h"

#include "app/arguments.h"
#include "app/clock_copies.h"
#include "app/clock_report.h"
#include "app/program_state.h"
#include "runtime/console.h"
#include "runtime/program.h"

namespace app {

using namespace runtime::literals;
namespace {

using runtime::put_line;

// Two empty lines, then the banner framed by the rule line.
constexpr const runtime::TextView* kOpening[] = {
    &""_text,
    &""_text,
    &rule_line(),
    &"      Quorvane Ver 1.0a"_text,
    &"           Battery clock utility"_text,
    &"         (MC146818 Address E0h/E1h)"_text,
    &rule_line(),
};

}  // namespace

void program_driver() {
  argument = parse_argument(command_tail());
  for (const runtime::TextView* line : kOpening) put_line(*line);
  for (;;) {
    clock_report();
    if (runtime::same_text(argument.mode, "R"_text)) {
      SETDOS(dos_date_text(), dos_time_text());
    } else if (runtime::same_text(argument.mode, "S"_text)) {
      SETRTC();
    } else {
      runtime::end_program();
    }
    put_line(rule_line());
    // The pass after a copy has no argument, so the run ends after it.
    argument = parse_argument(""_text);
  }
}

}  // namespace app
