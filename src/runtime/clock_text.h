// The DOS date and time as text: 'MM-DD-YYYY' and 'HH:MM:SS'.
#pragma once

#include "platform/platform.h"
#include "runtime/text.h"

namespace runtime {

Text get_date_text();
Text get_time_text();
// Set the DOS clock from a text, or raise error 5 at the caller when the
// reading or DOS refuses it; nothing is changed then.
void set_date_text(const TextView& text);
void set_time_text(const TextView& text);

// The reading rules alone: false when the form is refused.
bool read_date_text(const TextView& text, platform::DosDate* date);
bool read_time_text(const TextView& text, platform::DosTime* time);

// The texts of given values, as get_date_text and get_time_text form them.
void form_date_text(const platform::DosDate& date, std::uint8_t out[10]);
void form_time_text(const platform::DosTime& time, std::uint8_t out[8]);

}  // namespace runtime
