#include "app/clock_copies.h"

#include "mc146818/registers.h"
#include "rtc/clock_chip.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"
#include "runtime/conversions.h"

namespace app {

using namespace runtime::literals;
namespace {

using runtime::Text;
using runtime::TextView;

// The registers in the order the chip is written, each with the text its
// two digits come from and where they stand there: the year is always "90",
// the month and day come from the DOS date, the hours, minutes and seconds
// from the DOS time.
enum Clock : std::uint8_t { kFixedYear, kDosDate, kDosTime };

struct ChipField {
  std::uint8_t index;
  Clock clock;
  std::int16_t position;
};

constexpr ChipField kChipFields[] = {
    {mc146818::kYear, kFixedYear, 1},     {mc146818::kMonth, kDosDate, 1},
    {mc146818::kDayOfMonth, kDosDate, 4}, {mc146818::kHours, kDosTime, 1},
    {mc146818::kMinutes, kDosTime, 4},    {mc146818::kSeconds, kDosTime, 7},
};
constexpr int kDateFields = 3;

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
  // DOS time as it was read, seconds last. "&H" before two decimal digits
  // reads them as the packed-BCD byte.
  const Text date = runtime::get_date_text();
  const Text time = runtime::get_time_text();
  const TextView* const clocks[] = {&"90"_text, &date.view(), &time.view()};
  Text sources[6];
  for (int i = 0; i < 6; ++i) {
    const ChipField& field = kChipFields[i];
    sources[i] = runtime::concat_text(
        "&H"_text, runtime::middle_part(*clocks[field.clock], field.position, 2));
  }

  runtime::put_text("  Set Date & Time to RTC."_text);
  rtc::stop_updates();
  for (int i = 0; i < 6; ++i) {
    if (i == kDateFields) runtime::put_text("."_text);
    rtc::write_register(kChipFields[i].index,
                        runtime::round_to_int16(runtime::hex_value(sources[i])));
  }
  rtc::resume_updates();
  runtime::put_line(".Done!"_text);
}

}  // namespace app
