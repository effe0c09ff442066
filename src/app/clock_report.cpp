#include "app/clock_report.h"

#include "app/program_state.h"
#include "mc146818/registers.h"
#include "rtc/clock_chip.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"
#include "runtime/program.h"

namespace app {

using namespace runtime::literals;
namespace {

using runtime::put_line;
using runtime::put_number;
using runtime::put_text;
using runtime::Text;
using runtime::TextView;

// A register of the chip and the slot that takes its HEX2 text.
struct RegisterSlot {
  std::uint8_t index;
  RegisterText& text;
};

// A register text as the text operations take it.
constexpr TextView text_of(const RegisterText& text) {
  return {text.digits, sizeof text.digits};
}

// The chip's side of one report line: its registers in the order they are
// read, and the largest byte that passes.
struct RegisterLine {
  const TextView& label;
  RegisterSlot registers[3];
  std::uint8_t largest;
  const TextView& wrong;
};

const RegisterLine kDateRegisters = {
    "  [DATE] "_text,
    {{mc146818::kYear, date_slots.year},
     {mc146818::kMonth, date_slots.month},
     {mc146818::kDayOfMonth, date_slots.day}},
    kLargestDateByte,
    "Wrong RTC Date("_text,
};
const RegisterLine kTimeRegisters = {
    "  [TIME] "_text,
    {{mc146818::kHours, time_slots.hours},
     {mc146818::kMinutes, time_slots.minutes},
     {mc146818::kSeconds, time_slots.seconds}},
    kLargestTimeByte,
    "Wrong RTC Time("_text,
};

// The message's last part, the rule line and the end.
[[noreturn]] void end_check() {
  put_line(") !!"_text);
  put_line(rule_line());
  runtime::end_program(runtime::kExitCheckFailed);
}

// One register into its slot, and the check of its byte.
void read_slot(const RegisterLine& line, const RegisterSlot& slot) {
  const std::uint8_t byte = rtc::read_register(slot.index);
  slot.text = HEX2(byte);
  // The text read back ("&H" + it, hex_value, round_to_int16) is the byte for all 256 values.
  if (byte > line.largest) {
    put_text(line.wrong);
    put_number(static_cast<std::int16_t>(slot.index));
    put_text(": "_text);
    put_text(text_of(slot.text));
    end_check();
  }
}

void read_registers(const RegisterLine& line) {
  put_text(line.label);
  put_text("RTC: "_text);
  for (const RegisterSlot& slot : line.registers) read_slot(line, slot);
}

// The slots' texts as the lines join them.
constexpr TextView kYear = text_of(date_slots.year);
constexpr TextView kMonth = text_of(date_slots.month);
constexpr TextView kDay = text_of(date_slots.day);
constexpr TextView kHours = text_of(time_slots.hours);
constexpr TextView kMinutes = text_of(time_slots.minutes);
constexpr TextView kSeconds = text_of(time_slots.seconds);

// The chip's year register is shown after the century "19".
constexpr const TextView* kShownDate[] = {&kMonth,     &"-"_text, &kDay,
                                          &"-19"_text, &kYear,    &"   "_text};
// The DOS date takes its year from the argument, never from the chip.
constexpr const TextView* kDosDate[] = {&kMonth, &"-"_text, &kDay, &"-"_text,
                                        &argument.year.view()};
constexpr const TextView* kDosTime[] = {&kHours, &":"_text, &kMinutes, &":"_text, &kSeconds};
constexpr const TextView* kShownTime[] = {&kHours,   &":"_text, &kMinutes,
                                          &":"_text, &kSeconds, &"     "_text};

// The chip's side of a line, then DOS's, whose clock is read only now.
void show_line(const TextView* const (&shown)[6], bool date) {
  put_text(runtime::concat_texts(shown));
  put_text("DOS: "_text);
  put_line(date ? runtime::get_date_text() : runtime::get_time_text());
}

// A wrong argument is told on the date line, after its registers.
void date_line() {
  read_registers(kDateRegisters);
  if (wrong_length(argument)) {
    put_text("Wrong expression("_text);
    put_number(argument.length);
    end_check();
  }
  show_line(kShownDate, true);
}

void time_line() {
  read_registers(kTimeRegisters);
  show_line(kShownTime, false);
}

}  // namespace

RegisterText HEX2(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // hex_text with "0" before a single digit gives these two for every byte.
  return {{static_cast<std::uint8_t>(kDigits[byte >> 4]),
           static_cast<std::uint8_t>(kDigits[byte & 0xF])}};
}

Text dos_date_text() {
  return runtime::concat_texts(kDosDate);
}

Text dos_time_text() {
  return runtime::concat_texts(kDosTime);
}

void clock_report() {
  rtc::take_reading();
  date_line();
  time_line();
  put_line(rule_line());
}

}  // namespace app
