#include "app/driver.h"

#include "app/arguments.h"
#include "app/clock_copies.h"
#include "app/clock_report.h"
#include "app/program_state.h"
#include "runtime/console.h"
#include "runtime/program.h"

namespace app {
namespace {

using runtime::literal;
using runtime::put_line;

void banner() {
  put_line(rule_line());
  put_line(literal("      Quorvane Ver 1.0a"));
  put_line(literal("           Battery clock utility"));
  put_line(literal("         (MC146818 Address E0h/E1h)"));
  put_line(rule_line());
}

}  // namespace

void program_driver() {
  arg_text = trim_left(trim_right(upper_case(command_tail())));
  put_line(literal(""));
  put_line(literal(""));
  banner();
  for (;;) {
    clock_report();
    runtime::Text mode = arg_text;
    if (runtime::same_text(mode, literal("R"))) {
      SETDOS(date_slots[0], time_slots[0]);
    } else if (runtime::same_text(mode, literal("S"))) {
      SETRTC();
    } else {
      runtime::end_program();
    }
    put_line(rule_line());
    arg_text = runtime::Text();
  }
}

}  // namespace app
