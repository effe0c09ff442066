#include "app/clock_report.h"

#include "app/program_state.h"
#include "mc146818/registers.h"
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

// The chip's registers of one report line, in the order they are read, each
// into the slot whose number, a single real, counts up from 1. Listed rather
// than counted, so no real arithmetic is left to run.
struct RegisterLine {
  const TextView& label;
  Text* slots;
  std::uint8_t registers[3];
  std::uint8_t largest;
  const TextView& wrong;
};

const RegisterLine kDateRegisters = {
    "  [DATE] "_text,
    date_slots,
    {mc146818::kYear, mc146818::kMonth, mc146818::kDayOfMonth},
    kLargestDateByte,
    "Wrong RTC Date("_text,
};
const RegisterLine kTimeRegisters = {
    "  [TIME] "_text,
    time_slots,
    {mc146818::kHours, mc146818::kMinutes, mc146818::kSeconds},
    kLargestTimeByte,
    "Wrong RTC Time("_text,
};
constexpr float kSlotNumbers[3] = {1, 2, 3};

// The message's last part, the rule line and the end.
[[noreturn]] void end_check() {
  put_line(") !!"_text);
  put_line(rule_line());
  runtime::end_program(runtime::kExitCheckFailed);
}

// One register into its slot, and the check of its byte.
void read_slot(const RegisterLine& line, const float& slot, std::uint8_t index) {
  Text& entry = line.slots[runtime::round_to_int16(slot)];
  const std::uint8_t byte = rtc::read_register(index);
  entry = HEX2(byte);
  // The text read back ("&H" + it, hex_value, round_to_int16) is the byte for all 256 values.
  if (byte > line.largest) {
    put_text(line.wrong);
    put_number(static_cast<std::int16_t>(index));
    put_text(": "_text);
    put_text(entry);
    end_check();
  }
}

void read_registers(const RegisterLine& line) {
  put_text(line.label);
  put_text("RTC: "_text);
  for (int i = 0; i < 3; ++i) read_slot(line, kSlotNumbers[i], line.registers[i]);
}

constexpr const TextView* kDosDate[] = {&date_slots[2].view(), &"-"_text, &date_slots[3].view(),
                                        &"-"_text, &date_slots[0].view()};

// The argument's length decides the DOS year: none, a mode letter alone, or
// the letter, any one character and four year characters.
void judge_argument() {
  const std::int16_t length = runtime::text_length(arg_text);
  if (length > 1 && length != 6) {
    put_text("Wrong expression("_text);
    put_number(length);
    end_check();
  }
  // Slot 0 takes the year first, the last four characters of the argument or
  // of "2023", and then the date text formed around it.
  date_slots[0] = runtime::right_part(length == 6 ? arg_text.view() : "2023"_text, 4);
  date_slots[0] = runtime::concat_texts(kDosDate);
  if (length == 6) arg_text = runtime::left_part(arg_text, 1);
}

// The chip's year register is shown after the century "19".
constexpr const TextView* kShownDate[] = {&date_slots[2].view(), &"-"_text,
                                          &date_slots[3].view(), &"-19"_text,
                                          &date_slots[1].view(), &"   "_text};
constexpr const TextView* kDosTime[] = {&time_slots[1].view(), &":"_text, &time_slots[2].view(),
                                        &":"_text, &time_slots[3].view()};
constexpr const TextView* kShownTime[] = {&time_slots[1].view(), &":"_text,
                                          &time_slots[2].view(), &":"_text,
                                          &time_slots[3].view(), &"     "_text};

// The chip's side of a line, then DOS's, whose clock is read only now.
void show_line(const TextView* const (&shown)[6], bool date) {
  put_text(runtime::concat_texts(shown));
  put_text("DOS: "_text);
  put_line(date ? runtime::get_date_text() : runtime::get_time_text());
}

void date_line() {
  read_registers(kDateRegisters);
  judge_argument();
  show_line(kShownDate, true);
}

void time_line() {
  read_registers(kTimeRegisters);
  time_slots[0] = runtime::concat_texts(kDosTime);
  show_line(kShownTime, false);
}

}  // namespace

Text HEX2(std::uint8_t byte) {
  Text digits = runtime::hex_text(byte);
  if (runtime::text_length(digits) == 1) return runtime::concat_text("0"_text, digits);
  return digits;
}

void clock_report() {
  rtc::take_reading();
  date_line();
  time_line();
  put_line(rule_line());
}

}  // namespace app
