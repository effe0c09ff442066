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

void banner() {
  put_line(rule_line());
  put_line("      Quorvane Ver 1.0a"_text);
  put_line("           Battery clock utility"_text);
  put_line("         (MC146818 Address E0h/E1h)"_text);
  put_line(rule_line());
}

}  // namespace

void program_driver() {
  arg_text = trim_left(trim_right(upper_case(command_tail())));
  put_line(""_text);
  put_line(""_text);
  banner();
  for (;;) {
    clock_report();
    runtime::Text mode = arg_text;
    if (runtime::same_text(mode, "R"_text)) {
      SETDOS(date_slots[0], time_slots[0]);
    } else if (runtime::same_text(mode, "S"_text)) {
      SETRTC();
    } else {
      runtime::end_program();
    }
    put_line(rule_line());
    arg_text = runtime::Text();
  }
}

}  // namespace app
