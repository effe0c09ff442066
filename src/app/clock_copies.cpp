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

// "&H" before two decimal digits reads them as the packed-BCD byte.
Text bcd_source(const TextView& digits) {
  return runtime::concat_text("&H"_text, digits);
}

void write_from(float r, const TextView& source) {
  rtc::write_register(r, runtime::hex_value(source));
}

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
  Text date = runtime::get_date_text();
  Text year_source = bcd_source("90"_text);
  Text month_source = bcd_source(runtime::left_part(date, 2));
  Text day_source = bcd_source(runtime::middle_part(date, 4, 2));
  Text time = runtime::get_time_text();
  Text hour_source = bcd_source(runtime::left_part(time, 2));
  Text minute_source = bcd_source(runtime::middle_part(time, 4, 2));
  Text second_source = bcd_source(runtime::right_part(time, 2));

  runtime::put_text("  Set Date & Time to RTC."_text);
  rtc::stop_updates();
  write_from(rtc::kYear, year_source);
  write_from(rtc::kMonth, month_source);
  write_from(rtc::kDayOfMonth, day_source);
  runtime::put_text("."_text);
  write_from(rtc::kHours, hour_source);
  write_from(rtc::kMinutes, minute_source);
  write_from(rtc::kSeconds, second_source);
  rtc::resume_updates();
  runtime::put_line(".Done!"_text);
}

}  // namespace app
