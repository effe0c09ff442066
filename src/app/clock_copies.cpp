#include "app/clock_copies.h"

#include "rtc/clock_chip.h"
#include "rtc/registers.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"
#include "runtime/conversions.h"

namespace app {
namespace {

using runtime::literal;
using runtime::Text;
using runtime::TextView;

// "&H" before two decimal digits reads them as the packed-BCD byte.
Text bcd_source(TextView digits) {
  return runtime::concat_text(literal("&H"), digits);
}

void write_from(float r, TextView source) {
  rtc::write_register(r, runtime::hex_value(source));
}

}  // namespace

void SETDOS(TextView date_text, TextView time_text) {
  runtime::put_text(literal("  Set Date & Time to DOS"));
  runtime::set_date_text(date_text);
  runtime::put_text(literal("."));
  runtime::set_time_text(time_text);
  runtime::put_text(literal("."));
  runtime::put_line(literal(".Done!"));
}

void SETRTC() {
  // Every source text is taken before the first write, so the chip gets the
  // DOS time as it was read, seconds last.
  Text date = runtime::get_date_text();
  Text year_source = bcd_source(literal("90"));
  Text month_source = bcd_source(runtime::left_part(date, 2));
  Text day_source = bcd_source(runtime::middle_part(date, 4, 2));
  Text time = runtime::get_time_text();
  Text hour_source = bcd_source(runtime::left_part(time, 2));
  Text minute_source = bcd_source(runtime::middle_part(time, 4, 2));
  Text second_source = bcd_source(runtime::right_part(time, 2));

  runtime::put_text(literal("  Set Date & Time to RTC."));
  rtc::stop_updates();
  write_from(rtc::kYear, year_source);
  write_from(rtc::kMonth, month_source);
  write_from(rtc::kDayOfMonth, day_source);
  runtime::put_text(literal("."));
  write_from(rtc::kHours, hour_source);
  write_from(rtc::kMinutes, minute_source);
  write_from(rtc::kSeconds, second_source);
  rtc::resume_updates();
  runtime::put_line(literal(".Done!"));
}

}  // namespace app
