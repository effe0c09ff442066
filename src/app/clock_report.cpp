#include "app/clock_report.h"

#include "app/join.h"
#include "app/program_state.h"
#include "rtc/clock_chip.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"
#include "runtime/conversions.h"
#include "runtime/program.h"

namespace app {

using namespace runtime::literals;
namespace {

using runtime::put_line;
using runtime::put_number;
using runtime::put_text;
using runtime::Text;
using runtime::TextView;

constexpr double kLargestDateRegister = 153;  // 99h
constexpr double kLargestTimeRegister = 96;   // 60h passes, 61h does not

// Enters the register's two-digit text in a slot and tells whether its value
// stays within `largest`.
bool read_slot(Text* slots, float slot, float r, double largest) {
  Text& entry = slots[runtime::round_to_int16(slot)];
  entry = rtc::HEX2(rtc::read_register(r));
  return runtime::hex_value(runtime::concat_text("&H"_text, entry)) <= largest;
}

[[noreturn]] void wrong_register(const TextView& message, float r, const TextView& value) {
  put_text(message);
  put_number(r);
  put_text(": "_text);
  put_text(value);
  put_line(") !!"_text);
  put_line(rule_line());
  runtime::end_program(runtime::kExitCheckFailed);
}

// The argument's length decides the DOS year: none, a mode letter alone, or
// the letter, any one character and four year characters.
void judge_argument() {
  const std::int16_t length = runtime::text_length(arg_text);
  if (length == 0 || length == 1) {
    date_slots[0] = join({date_slots[2], "-"_text, date_slots[3], "-"_text, "2023"_text});
  } else if (length == 6) {
    Text year = runtime::right_part(arg_text, 4);
    date_slots[0] = join({date_slots[2], "-"_text, date_slots[3], "-"_text, year});
    arg_text = runtime::left_part(arg_text, 1);
  } else {
    put_text("Wrong expression("_text);
    put_number(length);
    put_line(") !!"_text);
    put_line(rule_line());
    runtime::end_program(runtime::kExitCheckFailed);
  }
}

void date_line() {
  float slot = 0;
  put_text("  [DATE] "_text);
  put_text("RTC: "_text);
  for (float r = 9; r >= 7; r -= 1) {
    slot += 1;
    if (!read_slot(date_slots, slot, r, kLargestDateRegister)) {
      wrong_register("Wrong RTC Date("_text, r, date_slots[runtime::round_to_int16(slot)]);
    }
  }
  judge_argument();
  put_text(join({date_slots[2], "-"_text, date_slots[3], "-19"_text, date_slots[1], "   "_text}));
  put_text("DOS: "_text);
  put_line(runtime::get_date_text());
}

void time_line() {
  float slot = 0;
  put_text("  [TIME] "_text);
  put_text("RTC: "_text);
  for (float r = 4; r >= 0; r -= 2) {
    slot += 1;
    if (!read_slot(time_slots, slot, r, kLargestTimeRegister)) {
      wrong_register("Wrong RTC Time("_text, r, time_slots[runtime::round_to_int16(slot)]);
    }
  }
  time_slots[0] = join({time_slots[1], ":"_text, time_slots[2], ":"_text, time_slots[3]});
  put_text(join({time_slots[1], ":"_text, time_slots[2], ":"_text, time_slots[3], "     "_text}));
  put_text("DOS: "_text);
  put_line(runtime::get_time_text());
}

}  // namespace

void clock_report() {
  date_line();
  time_line();
  put_line(rule_line());
}

}  // namespace app
