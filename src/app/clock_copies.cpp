#include "app/clock_copies.h"

#include "mc146818/registers.h"
#include "rtc/clock_chip.h"
#include "runtime/clock_text.h"
#include "runtime/console.h"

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
constexpr int kFieldCount = sizeof kChipFields / sizeof kChipFields[0];
constexpr int kDateFields = 3;

}  // namespace

std::uint8_t packed_bcd(std::uint8_t tens, std::uint8_t units) {
  return static_cast<std::uint8_t>((tens - '0') << 4 | (units - '0'));
}

void SETDOS(const TextView& date_text, const TextView& time_text) {
  runtime::put_text("  Set Date & Time to DOS"_text);
  runtime::set_date_text(date_text);
  runtime::put_text("."_text);
  runtime::set_time_text(time_text);
  runtime::put_text("."_text);
  runtime::put_line(".Done!"_text);
}

void SETRTC() {
  // Every byte is formed before the first write, so the chip gets the DOS
  // time as it was read, seconds last.
  const Text date = runtime::get_date_text();
  const Text time = runtime::get_time_text();
  const TextView* const clocks[] = {&"90"_text, &date.view(), &time.view()};
  std::uint8_t bytes[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    const ChipField& field = kChipFields[i];
    const std::uint8_t* digits = clocks[field.clock]->bytes + field.position - 1;
    // "&H" + the digits through hex_value and round_to_int16 give this byte for every digit pair.
    bytes[i] = packed_bcd(digits[0], digits[1]);
  }

  runtime::put_text("  Set Date & Time to RTC."_text);
  rtc::stop_updates();
  for (int i = 0; i < kFieldCount; ++i) {
    if (i == kDateFields) runtime::put_text("."_text);
    rtc::write_register(kChipFields[i].index, bytes[i]);
  }
  rtc::resume_updates();
  runtime::put_line(".Done!"_text);
}

}  // namespace app
