#include "app/clock_copies.h"

#include "rtc/clock_chip.h"
#include "rtc/registers.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"
#include "runtime/conversions.h"

namespace app {

using namespace runtime::literals;
namespace {

using runtime::Text;
using runtime::TextView;

// "&H" before two decimal digits of a DOS text, from `position` on, reads
// them as the packed-BCD byte.
Text bcd_source(const TextView& text, std::int16_t position) {
  return runtime::concat_text("&H"_text, runtime::middle_part(text, position, 2));
}

// Three registers, each from its source text.
void write_registers(const float (&registers)[3], const Text* sources) {
  for (int i = 0; i < 3; ++i) rtc::write_register(registers[i], runtime::hex_value(sources[i]));
}

constexpr float kDateRegisters[3] = {rtc::kYear, rtc::kMonth, rtc::kDayOfMonth};
constexpr float kTimeRegisters[3] = {rtc::kHours, rtc::kMinutes, rtc::kSeconds};

}  // namespace

void SETDOS(const TextView& date_text, const TextView& time_text) {
  runtime::put_text("  Set Date & Time to DOS"_text);
  runtime::set_date_text(date_text);
  runtime::put_text("."_text);
  runtime::set_time_text(time_text);
  runtime::put_text("."_text);
  runtime::put_line(".Done!"_text);
}

void SETRTC() {
  // Every source text is taken before the first write, so the chip gets the
  // DOS time as it was read, seconds last.
  const Text date = runtime::get_date_text();
  const Text time = runtime::get_time_text();
  const Text sources[6] = {bcd_source("90"_text, 1), bcd_source(date, 1), bcd_source(date, 4),
                           bcd_source(time, 1),      bcd_source(time, 4), bcd_source(time, 7)};

  runtime::put_text("  Set Date & Time to RTC."_text);
  rtc::stop_updates();
  write_registers(kDateRegisters, sources);
  runtime::put_text("."_text);
  write_registers(kTimeRegisters, sources + 3);
  rtc::resume_updates();
  runtime::put_line(".Done!"_text);
}

}  // namespace app
